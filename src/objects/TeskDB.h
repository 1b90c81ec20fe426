#pragma once

#include "core/EventDispatcher.h"
#include "core/JsonText.h"
#include "network/AMFLoaderEvent.h"
#include "objects/CatalogueContext.h"
#include "objects/TeskCard.h"

#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class AMFLoader;
class BaseApplication;
class Row;
class TeskCard;
class TeskCollection;
class TeskSeries;
class TeskSet;
class TeskUser;
class TeskWorker;

// The catalogue store: every series, set, card and variant by id. It loads the series at start
// from "json/series.json" or the server, each set's cards on demand from "json/sets/<id>.json"
// or the server in batches, a card's prices when the card asks, keeps the files up to date
// through the background writer, and owns the collection store, whose changes it passes on.
// Whoever makes it hands it the user, the application object (its data), the client, the
// application's events and the writer; the records it builds share its context (this store,
// the picture caches and the counting switches).
class TeskDB : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString EVENT_SERIES_LOADING = QStringLiteral("series_loading");
    static inline const QString EVENT_SERIES_LOADED = QStringLiteral("series_loaded");
    static inline const QString EVENT_SERIES_LOAD_FAILED = QStringLiteral("series_load_fail");
    static inline const QString EVENT_SETS_LOADING = QStringLiteral("sets_loading");
    static inline const QString EVENT_SET_LOADED = QStringLiteral("set_loaded");
    static inline const QString EVENT_SET_LOAD_FAILED = QStringLiteral("set_load_fail");
    // Set ids an answer left without a result stop loading (the ids, as numbers, in the data).
    static inline const QString EVENT_SETS_RELEASED = QStringLiteral("sets_released");
    static inline const QString EVENT_PRICES_LOADING = QStringLiteral("prices_loading");
    static inline const QString EVENT_PRICES_LOADED = QStringLiteral("prices_loaded");
    static inline const QString EVENT_PRICES_LOAD_FAILED = QStringLiteral("prices_load_fail");
    static inline const QString EVENT_FULL_LOAD_START = QStringLiteral("full_load_start");
    static inline const QString EVENT_FULL_LOAD_COMPLETE = QStringLiteral("full_load_complete");
    static inline const QString EVENT_COLLECTION_UPDATED = QStringLiteral("event_collection_updated");
    // The application object's notice that the picture cache was switched off.
    static inline const QString CLEAR_CACHE = QStringLiteral("clear_cache");
    // The names the start-up code knows these by.
    static inline const QString &SERIES_LOADING = EVENT_SERIES_LOADING;
    static inline const QString &SERIES_LOADED = EVENT_SERIES_LOADED;
    static inline const QString &SERIES_LOAD_FAIL = EVENT_SERIES_LOAD_FAILED;

    static constexpr int LANGUAGE_ENGLISH = 1;
    static constexpr int LANGUAGE_JAPANESE = 2;

    static constexpr int SETS_PER_CALL = 10;
    // File ages (seconds) from which a file is also fetched again.
    static constexpr qint64 SERIES_FILE_MAX_AGE = 345600;
    static constexpr qint64 SET_FILE_MAX_AGE = 345600;
    static constexpr qint64 SET_FILE_MAX_AGE_BACKGROUND = 604800;
    static constexpr int WRITE_INTERVAL = 3500;

    // storageDir: the folder of the catalogue files, the picture caches' default folders and the
    // collection files.
    explicit TeskDB(const QString &storageDir, TeskUser *user = nullptr, BaseApplication *application = nullptr,
                    QObject *parent = nullptr);
    ~TeskDB() override;

    // The remote client, for this store and its collection. Fetches asked for before there is
    // one go out when it comes.
    void setClient(AMFLoader *client);
    // The application object's events: on "clear_cache" every record forgets its cached paths.
    void setEvents(EventDispatcher *events);
    // The background writer that "saveFile" messages go to (see setFileWriter).
    void setWriter(TeskWorker *worker);
    // The picture caches (folders under the storage directory unless changed) and their switch.
    void setCacheFolders(const QString &logos, const QString &cards);
    void setCacheEnabled(bool enabled) { m_context.setCacheEnabled(enabled); }
    // COLLECTION_INCLUDE_VARIANTS and COLLECTION_INCLUDE_SECRETS as every set counts them.
    void setCountingSwitches(bool includeVariants, bool includeSecrets);
    // What the records built here read beside their rows.
    const CatalogueContext *context() const { return &m_context; }

    // Unix seconds: the modification time of a fresh series file or the time of the last
    // series answer applied.
    double last_updated = 0;
    bool hasDoneFullLoad = false;

    // The first call starts the start load; later calls do nothing.
    void initialize();
    void refreshDatabase();
    // A copy of the English list for 1, of the Japanese list for any other value.
    QList<TeskSeries *> getSeries(double languageID) const;
    TeskCard *fetchCard(double cardID) const;
    // True while the set's id waits to be sent or is in flight.
    bool isSetLoading(double setID) const;
    // The set's cards built at once from its file, else an empty list and a fetch.
    QList<TeskCard *> fetchCardsForSet(double setID);
    // The set's cards built from its file on a later turn, one file after another; the
    // callback runs once they are built (never when the set has no usable file).
    void loadCardsForSet(double setID, std::function<void()> callback = {});
    void fetchPricesForCard(double cardID);
    void loadAllSets();
    // Forgets the catalogue, deletes the set files and fetches the series anew.
    void clearCache();
    void syncCollection(bool forceFromLocal = false);
    TeskCollection *collection() const { return m_collection.get(); }

    // The write tick's period (3500 ms unless changed).
    void setWriteInterval(int msecs) { m_writeTimer.setInterval(msecs); }
    bool isWriting() const { return m_writeTimer.isActive(); }
    // The delays between series retries: the first one, doubled after each failure up to max.
    void setSeriesRetryDelays(int firstMsecs, int maxMsecs);
    int nextSeriesRetryDelay() const { return m_retryDelay; }
    // The pause of the series retry that waits now, -1 when none waits.
    int scheduledSeriesRetry() const { return m_seriesRetryTimer.isActive() ? m_seriesRetryTimer.interval() : -1; }
    // A series retry that waits for its pause goes out now (the application became active again).
    void retrySeriesNow();
    // Memory held but not in use divided by memory in use; writes wait while it is 0.5 or more.
    // There is no such figure here, so by default nothing waits.
    void setMemoryProbe(std::function<double()> probe) { m_memoryProbe = std::move(probe); }
    // Where "saveFile" messages go: the writer of setWriter unless changed (none: nowhere); false
    // when not taken.
    void setFileWriter(std::function<bool(const QVariantMap &)> writer) { m_fileWriter = std::move(writer); }
    // What the "Mirabind.fetchSets" call's callback does with the call's outcome.
    void onSetsAnswer(const AMFLoaderEventPtr &event);

private:
    friend class TeskCard;

    struct ReadEntry
    {
        qint64 setID = 0;
        std::function<void()> callback;
    };
    struct WriteEntry
    {
        QString fileName;
        // Turned into Qt values only when written.
        AnswerValue data;
    };

    void startLoad();
    void readSeriesFile();
    void sendSeriesFetch();
    void onSeriesAnswer(const AMFLoaderEventPtr &event);
    void onSeriesLoadFail();
    QVariantList applySeriesList(QVariantList rows);
    void putRecord(qint64 key, TeskSet *record);

    // A result as it arrived (an object, or its JSON text), or the text of a set file.
    bool applySetResult(const AnswerValue &arrived, TeskSet **record);
    bool applySetText(QByteArrayView text, TeskSet **record, int depth = 0);
    bool applySetDocument(const JsonText::Document &document, TeskSet **record, int depth = 0);
    bool applySetRows(const Row &result, TeskSet **record);
    // A new card is listed as it is made (nothing can hear it yet); *listed says so.
    TeskCard *obtainCard(TeskCard::Fields &&fields, TeskCard *parentCard, bool *listed);
    void listCard(TeskCard *card);
    void onCardOwnedChanged(TeskCard *card);

    void askForSet(qint64 setID);
    void sendBatch();

    void startNextRead();
    void finishRead(const ReadEntry &entry);

    void queueWrite(const QString &fileName, const AnswerValue &data);
    void onWriteTick();

    // True when there is a remote client; otherwise the step runs again once one is given.
    bool clientReady(std::function<void()> retry);
    static QString setFileName(qint64 setID);
    QString storagePath(const QString &fileName) const;
    static qint64 fileAge(const QString &path);
    static qint64 fileAge(const QFileDevice &file);

    // Declared first: it outlives every record that points at it.
    const QString m_storageDir;
    CatalogueContext m_context;
    QPointer<AMFLoader> m_client;
    QPointer<EventDispatcher> m_events;

    QHash<qint64, TeskSet *> m_sets;
    QList<TeskSeries *> m_english;
    QList<TeskSeries *> m_japanese;
    // Every series ever built; replaced ones stay alive for the views and cards that hold them.
    std::vector<std::unique_ptr<TeskSeries>> m_seriesRecords;
    // One card object per card id for the run, also across refetches and clearCache. The
    // catalogue's cards (those fetchCard finds) are the ones listed since the last clearCache:
    // one table serves both.
    struct PooledCard
    {
        TeskCard *card = nullptr;
        quint32 listed = 0;
    };
    // A set's card ids mostly run in a row: each run of 16 keeps to one stretch of the table, so
    // building a set touches few stretches instead of a random place per card; runs spread as
    // any seeded hash spreads them.
    struct CardKey
    {
        qint64 id;
        friend bool operator==(CardKey a, CardKey b) { return a.id == b.id; }
        friend size_t qHash(CardKey key, size_t seed) { return qHash(key.id >> 4, seed) ^ size_t(key.id & 15); }
    };
    QHash<CardKey, PooledCard> m_cardPool;
    quint32 m_catalogueGeneration = 1;
    // Every card ever built, those a record of another kind replaced in the pool included.
    std::vector<std::unique_ptr<TeskCard>> m_ownedCards;

    QList<qint64> m_waiting;
    QList<qint64> m_inFlight;
    // The set whose "set_loaded" is being announced: a listener reading it meanwhile, before its
    // file is written, does not ask for it again.
    qint64 m_announcing = 0;
    bool m_busy = false;
    QTimer m_sendTimer;

    QList<ReadEntry> m_readQueue;
    bool m_reading = false;
    QList<WriteEntry> m_writeQueue;
    QTimer m_writeTimer;
    std::function<double()> m_memoryProbe;
    std::function<bool(const QVariantMap &)> m_fileWriter;

    QTimer m_seriesRetryTimer;
    int m_retryFirst = 1000;
    int m_retryMax = 10000;
    int m_retryDelay = 1000;

    std::vector<std::function<void()>> m_waitingForClient;
    bool m_initialized = false;
    bool m_buildingCards = false;

    std::unique_ptr<TeskCollection> m_collection;
};
