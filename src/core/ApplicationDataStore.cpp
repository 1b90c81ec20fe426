/*
 * Holds a JSON object in memory and mirrors it to one file. open() fixes the path and loads the
 * object, value() reads from memory, and setValue() changes memory and by default has flush()
 * write the whole object back. isFalsy() is applied on both the write and the read, so a falsy
 * value comes back as a null variant whether or not it was saved in between.
 */
#include "core/ApplicationDataStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <QStorageInfo>

#include <cmath>

void ApplicationDataStore::open(const QString &directory, const QString &name)
{
    m_path = QDir(directory).filePath(name + QStringLiteral(".json"));
    // Emptied before the read, so values of a store opened earlier don't show through when the
    // file is missing.
    m_data = {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("ApplicationDataStore: %s is unreadable (%s); starting empty", qPrintable(m_path),
                 qPrintable(error.errorString()));
        return;
    }
    m_data = doc.object();
}

// Lists and maps fall to the default and count as real values even when empty; so does the text
// "0".
bool ApplicationDataStore::isFalsy(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d == 0.0 || std::isnan(d);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong() == 0;
    default:
        return false;
    }
}

QVariant ApplicationDataStore::value(const QString &key) const
{
    const QVariant stored = m_data.value(key).toVariant();
    return isFalsy(stored) ? QVariant() : stored;
}

void ApplicationDataStore::setValue(const QString &key, const QVariant &value, bool flushNow)
{
    // NaN has no JSON form; it reads as null like every other falsy value.
    if (isFalsy(value))
        m_data.insert(key, QJsonValue::Null);
    else
        m_data.insert(key, QJsonValue::fromVariant(value));
    if (flushNow)
        flush();
}

bool ApplicationDataStore::flush()
{
    if (m_path.isEmpty())
        return false;
    // The directory has to exist before its free space can be asked.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Like the platform stores: ask for room before writing.
    const QStorageInfo storage(QFileInfo(m_path).absolutePath());
    // An unknown amount, reported as negative, does not block the save; 9999 free bytes do, 10000
    // do not.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 10000) {
        qWarning("ApplicationDataStore: not enough disk space to save %s", qPrintable(m_path));
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("ApplicationDataStore: cannot write %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
        return false;
    }
    file.write(QJsonDocument(m_data).toJson(QJsonDocument::Compact));
    // QSaveFile leaves the old file in place until commit() succeeds, and an earlier write error
    // makes commit() fail, so this one check covers both.
    if (!file.commit()) {
        qWarning("ApplicationDataStore: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
