/*
 * Reads set files and hands their parsed documents to the store, which it also asks for a fetch
 * when a file is missing, old or not accepted. readSet() does this within the call. loadSet()
 * queues the set, and startNextRead() and finishRead() then call each other through a zero timer,
 * one file per turn. m_reading is true from the scheduling of a read until it begins, so two are
 * never scheduled at once.
 */
#include "objects/CatalogueFiles.h"

#include "core/JsonText.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "utils/Numbers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {
double nowSeconds()
{
    return Numbers::round(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}
} // namespace

CatalogueFiles::CatalogueFiles(TeskDB &store, const QString &storageDir)
    : m_store(store)
    , m_storageDir(storageDir)
{
}

QString CatalogueFiles::path(const QString &fileName) const
{
    return QDir(m_storageDir).filePath(fileName);
}

QString CatalogueFiles::setFileName(qint64 setID)
{
    return SETS_DIR + u'/' + Numbers::toText(double(setID)) + QStringLiteral(".json");
}

qint64 CatalogueFiles::age(const QString &path)
{
    // The time is taken from the open file where possible; a path that won't open is looked up by
    // name instead.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return age(file);
    return qint64(nowSeconds()) - QFileInfo(path).lastModified().toSecsSinceEpoch();
}

qint64 CatalogueFiles::age(const QFileDevice &file)
{
    // An open file's time comes in UTC: no conversion through the local time zone per file.
    return qint64(nowSeconds()) - file.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

QList<TeskCard *> CatalogueFiles::readSet(qint64 setID)
{
    // A folder, or a file that can't be read, is no set file.
    QFile file(path(setFileName(setID)));
    if (!file.open(QIODevice::ReadOnly)) {
        m_store.askForSet(setID);
        return {};
    }
    // An old file is still read below: the caller gets its cards now, and the fetch can bring
    // newer ones later.
    if (age(file) >= TeskDB::SET_FILE_MAX_AGE)
        m_store.askForSet(setID);
    const JsonText::Document document(file);
    file.close();
    TeskSet *set = nullptr;
    if (!m_store.applySetDocument(document, &set)) {
        m_store.askForSet(setID);
        return {};
    }
    return set->cards();
}

void CatalogueFiles::loadSet(qint64 setID, std::function<void()> callback)
{
    const QString file = path(setFileName(setID));
    if (!QFileInfo(file).isFile()) {
        m_store.askForSet(setID);
        return;
    }
    if (age(file) >= TeskDB::SET_FILE_MAX_AGE_BACKGROUND)
        m_store.askForSet(setID);
    // A set has one waiting entry at a time. An entry already taken off for reading doesn't count,
    // so asking again then queues another read.
    const bool waits = std::any_of(m_readQueue.cbegin(), m_readQueue.cend(),
                                   [setID](const ReadEntry &entry) { return entry.setID == setID; });
    if (!waits)
        m_readQueue.append({setID, std::move(callback)});
    startNextRead();
}

void CatalogueFiles::startNextRead()
{
    while (!m_reading && !m_readQueue.isEmpty()) {
        ReadEntry entry = m_readQueue.takeFirst();
        // Id 0 is dropped without a fetch or callback, and the loop moves on to the next entry.
        if (entry.setID == 0)
            continue;
        m_reading = true;
        // The store is the timer's context, so the read is dropped if the store is destroyed
        // first. The entry has left the queue by now, so clearReads() doesn't cancel it.
        QTimer::singleShot(0, &m_store, [this, entry = std::move(entry)] { finishRead(entry); });
    }
}

void CatalogueFiles::finishRead(const ReadEntry &entry)
{
    QFile file(path(setFileName(entry.setID)));
    // Cleared before the callback runs, because a callback may call loadSet(), which must be able
    // to schedule the next read. The call at the end then finds m_reading set and does nothing.
    m_reading = false;
    TeskSet *set = nullptr;
    bool applied = false;
    if (file.open(QIODevice::ReadOnly)) {
        const JsonText::Document document(file);
        file.close();
        applied = m_store.applySetDocument(document, &set);
    }
    if (!applied)
        m_store.askForSet(entry.setID);
    else if (entry.callback)
        entry.callback();
    startNextRead();
}

void CatalogueFiles::deleteSetFiles()
{
    QDir sets(path(SETS_DIR));
    if (!sets.exists())
        return;
    const QStringList files = sets.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &file : files)
        QFile::remove(sets.filePath(file));
}
