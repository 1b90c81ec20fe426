#pragma once

#include <QList>
#include <QString>

#include <functional>

class QFileDevice;
class TeskCard;
class TeskDB;

// The catalogue's cache files in the storage folder: the series file, one file per set, their
// ages, and the set files read on later turns one after another. What a file holds is applied to
// the store's records; a set without a usable file, or with an old one, is fetched by the store.
class CatalogueFiles
{
public:
    static inline const QString SERIES_FILE = QStringLiteral("json/series.json");
    static inline const QString SETS_DIR = QStringLiteral("json/sets");

    CatalogueFiles(TeskDB &store, const QString &storageDir);

    // The file's path in the storage folder.
    QString path(const QString &fileName) const;
    // "json/sets/<id>.json".
    static QString setFileName(qint64 setID);
    // Seconds since the file was last written.
    static qint64 age(const QString &path);
    static qint64 age(const QFileDevice &file);

    // The set's cards built at once from its file, else an empty list and a fetch.
    QList<TeskCard *> readSet(qint64 setID);
    // The set's file read on a later turn, after those asked for before; the callback runs once
    // its cards are built (never when the set has no usable file).
    void loadSet(qint64 setID, std::function<void()> callback);
    // Forgets the reads still to come.
    void clearReads() { m_readQueue.clear(); }
    // Deletes every set file; the series file stays.
    void deleteSetFiles();

private:
    struct ReadEntry
    {
        qint64 setID = 0;
        std::function<void()> callback;
    };

    void startNextRead();
    void finishRead(const ReadEntry &entry);

    TeskDB &m_store;
    const QString m_storageDir;
    QList<ReadEntry> m_readQueue;
    bool m_reading = false;
};
