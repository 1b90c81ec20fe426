/*
 * Keeps the scanned codes in memory and mirrors them to a JSON file. Loading fills the list, sets
 * m_loaded and then, if a legacy database lies in the folder, queues its import; until m_loaded is
 * set, save only restarts the timer. Later changes to the list or to a code go through
 * requestSave, so a burst of them ends in one write of the whole list. The codes are QObject
 * children of the store, which owns them.
 */
#include "objects/QRStore.h"

#include "objects/QRCode.h"
#include "objects/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Accepts numbers, numeric text and booleans: " 1000 " gives 1000. Empty or other text gives NaN
// rather than 0, so it is not taken for a real date.
double numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? d : kNaN;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return kNaN;
}

} // namespace

QRStore::QRStore(const QString &storageDir, QObject *parent)
    : EventDispatcher(parent)
    , m_storageDir(storageDir)
    , m_path(QDir(storageDir).filePath(FILE_NAME))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SAVE_DELAY_MS);
    // A coarse timer may fire up to 5% early; the write comes a whole second after the last change.
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_saveTimer, &QTimer::timeout, this, &QRStore::save);
    load();
}

QRStore::~QRStore()
{
    // An active timer means a change that has not been written yet.
    if (m_saveTimer.isActive())
        save();
}

void QRStore::load()
{
    // Without a file the empty list is ready before the constructor returns.
    if (!QFileInfo::exists(m_path)) {
        buildFrom({});
        return;
    }
    // The file arrives on a later turn, as a read in the background would.
    QTimer::singleShot(0, this, [this] {
        const StoreFile::ReadResult read = StoreFile::readJson(m_path, true);
        // Stays set for the life of the store, so save keeps refusing to write over the file.
        m_fileBlocked = read.state == StoreFile::State::Blocked;
        buildFrom(read.document.array());
    });
}

void QRStore::buildFrom(const QJsonArray &array)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &value : array) {
        if (value.isObject())
            rows.append(value.toObject());
    }
    // Newest first; rows without a usable date go last, in file order.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        // Dates 10, none, 20 come out as 20, 10, none. Two undated rows compare as equal, and the
        // stable sort then keeps their file order.
        const double da = numberOf(a.value(QStringLiteral("date_scanned")));
        const double db = numberOf(b.value(QStringLiteral("date_scanned")));
        if (std::isnan(da))
            return false;
        return std::isnan(db) || da > db;
    });
    for (const QJsonObject &row : rows) {
        // NaN makes QRCode take the current time, so an undated row is listed last but dated now.
        // Building a code announces nothing, so loading schedules no save.
        const QJsonValue date = row.value(QStringLiteral("date_scanned"));
        m_codes.append(makeCode(row.value(QStringLiteral("code")).toString(),
                                date.isUndefined() ? kNaN : numberOf(date),
                                row.value(QStringLiteral("selected")).toBool()));
    }
    m_loaded = true;
    if (QFileInfo::exists(QDir(m_storageDir).filePath(LEGACY_FILE_NAME)))
        QTimer::singleShot(0, this, &QRStore::importLegacyFile);
    dispatchEvent(EVENT_CODES_LOADED);
    // A change made before the file arrived waited for it.
    if (m_saveTimer.isActive())
        m_saveTimer.start();
}

void QRStore::importLegacyFile()
{
    const QDir storage(m_storageDir);
    const QString legacyPath = storage.filePath(LEGACY_FILE_NAME);
    // The unique name avoids replacing another connection. The inner block destroys the query and
    // the database handle before removeDatabase, which needs the connection to be out of use.
    const QString connection = QStringLiteral("qrcodes-import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList codes;
    bool complete = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(legacyPath);
        // Read-only: a missing or damaged file is never created or changed by the import.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT id, code, emailed, selected, date_scanned FROM scanned_codes "
                                          "ORDER BY emailed ASC, date_scanned DESC"))) {
                while (query.next()) {
                    const QVariant code = query.value(1);
                    if (!code.isNull() && !code.toString().isEmpty())
                        codes.append(code.toString());
                }
                // next() also returns false on a read error, so leaving the loop does not by
                // itself prove that the rows were all read.
                complete = query.lastError().type() == QSqlError::NoError;
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!complete)
        return; // the file stays for the next start

    // Only the text is carried over: addCode gives each code the current time and skips those
    // already listed, so a repeated import adds no duplicates.
    for (const QString &code : std::as_const(codes))
        addCode(code);
    // The older file goes only once its codes are on disk in the new one.
    m_saveTimer.stop();
    // Saves at once instead of waiting for the timer addCode started, because the result decides
    // whether the legacy file may be moved.
    if (!save())
        return;
    const QString backup = storage.filePath(LEGACY_BACKUP_NAME);
    // QFile::rename does not overwrite, so an earlier backup has to go first.
    QFile::remove(backup);
    if (!QFile::rename(legacyPath, backup))
        qWarning("QRStore: cannot rename %s", qPrintable(legacyPath));
}

QRCode *QRStore::makeCode(const QString &code, double date, bool selected)
{
    auto *qrCode = new QRCode(code, date, selected, this);
    // Every code is built here, so a new date or choice on any of them reaches the file without
    // the caller asking for a save.
    qrCode->addEventListener(QRCode::EVENT_CHANGE, this, [this](const Event &) { requestSave(); });
    return qrCode;
}

QList<QRCode *> QRStore::selectedCodes() const
{
    QList<QRCode *> selected;
    for (QRCode *code : m_codes) {
        if (code->selected())
            selected.append(code);
    }
    return selected;
}

bool QRStore::addCode(const QString &code)
{
    const QString upper = code.toUpper();
    for (const QRCode *existing : std::as_const(m_codes)) {
        // Stored codes are in upper case, so "ab1" matches "AB1". Empty codes are left out of the
        // duplicate test.
        if (!existing->code().isEmpty() && existing->code() == upper)
            return false;
    }
    m_codes.prepend(makeCode(upper, kNaN, false));
    requestSave();
    dispatchEvent(EVENT_CODES_CHANGED);
    return true;
}

void QRStore::removeCode(const QString &code)
{
    for (qsizetype i = 0; i < m_codes.size(); ++i) {
        // The match is exact, so pass the text as code() returns it, in upper case.
        if (m_codes.at(i)->code() == code) {
            QRCode *removed = m_codes.takeAt(i);
            // Once detached, a late change to the code no longer schedules a save. deleteLater
            // keeps the object valid for listeners of the event below that still hold its pointer.
            removed->removeEventListeners(this);
            removed->deleteLater();
            dispatchEvent(EVENT_CODES_CHANGED);
            break;
        }
    }
    requestSave();
}

void QRStore::requestSave()
{
    // Starting an active timer begins the delay again: changes at 0 and 600 ms give one write,
    // SAVE_DELAY_MS after the second.
    m_saveTimer.start();
}

bool QRStore::save()
{
    if (!m_loaded) {
        // Never written before the file was read: it may hold codes not yet in the list.
        m_saveTimer.start();
        return false;
    }
    if (m_fileBlocked) {
        qWarning("QRStore: %s could not be moved aside; not writing over it", qPrintable(m_path));
        return false;
    }
    QJsonArray array;
    for (const QRCode *code : std::as_const(m_codes)) {
        array.append(QJsonObject{{QStringLiteral("code"), code->code()},
                                 {QStringLiteral("date_scanned"), code->date()},
                                 {QStringLiteral("selected"), code->selected()}});
    }
    if (!StoreFile::writeJson(m_path, QJsonDocument(array)))
        return false;
    emit fileWritten();
    return true;
}
