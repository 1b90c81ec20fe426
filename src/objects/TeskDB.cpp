/*
 * Holds the card catalogue in memory and keeps it in step with the server and with JSON files on
 * disk. The series list comes first, since a set result is accepted only for a set already known
 * from that list. Set data then arrives from a file or from batched calls, and both routes end in
 * applySetRows, which updates known card objects in place and takes their owned flags from the
 * collection. Server results are announced through events and queued for a timed write. Failed
 * series loads are retried on a timer, and series and set calls wait until setClient supplies a
 * client.
 */
#include "objects/TeskDB.h"

#include "core/JsonText.h"
#include "network/AMFLoader.h"
#include "network/Loose.h"
#include "objects/Row.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "utils/LocaleLang.h"
#include "utils/Numbers.h"
#include "workers/TeskWorker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const QString kSeriesFile = QStringLiteral("json/series.json");
const QString kSetsDir = QStringLiteral("json/sets");

// A null event counts as a failure too, so a caller may read event->params once this has returned
// false.
bool failed(const AMFLoaderEventPtr &event)
{
    return !event || event->hasErrored || event->hasExpired;
}

double nowSeconds()
{
    return Numbers::round(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

// An empty result can mean an empty file or one that did not open; only *ok tells them apart.
QByteArray readWholeFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

bool isList(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantList;
}

// The results of a set answer: its "sets", else its one "set". A list in the answer's tree stays
// a tree; anything else reads as its Qt form always has.
std::vector<AnswerValue> setResults(const AnswerValue &params)
{
    std::vector<AnswerValue> results;
    // An answer without "sets" still gives exactly one entry, so the caller's loop runs once and
    // can report it if it is unusable.
    const AmfValue *tree = params.tree();
    if (tree && !tree->contains(u"sets")) {
        results.emplace_back(tree->value(u"set"));
        return results;
    }
    if (tree && tree->value(u"sets").isList()) {
        const AmfValue sets = tree->value(u"sets");
        results.reserve(sets.toList().size());
        for (const AmfValue &result : sets.toList())
            results.emplace_back(result);
        return results;
    }
    const QVariantMap map = params.toMap();
    const QVariantList list = map.contains(QStringLiteral("sets")) ? map.value(QStringLiteral("sets")).toList()
                                                                   : QVariantList{map.value(QStringLiteral("set"))};
    results.reserve(size_t(list.size()));
    for (const QVariant &result : list)
        results.emplace_back(result);
    return results;
}
} // namespace

TeskDB::TeskDB(const QString &storageDir, TeskUser *user, BaseApplication *application, QObject *parent)
    : EventDispatcher(parent)
    , m_storageDir(storageDir)
{
    m_context.database = this;
    setCacheFolders(storagePath(QStringLiteral("cache/logos")), storagePath(QStringLiteral("cache/cards")));
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setInterval(0);
    connect(&m_sendTimer, &QTimer::timeout, this, &TeskDB::sendBatch);
    // Unlike the other two timers this one repeats: it ticks until onWriteTick finds the queue
    // empty and stops it.
    m_writeTimer.setInterval(WRITE_INTERVAL);
    m_writeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_writeTimer, &QTimer::timeout, this, &TeskDB::onWriteTick);
    m_seriesRetryTimer.setSingleShot(true);
    m_seriesRetryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_seriesRetryTimer, &QTimer::timeout, this, &TeskDB::refreshDatabase);
    // The first listener of this event: the retry is planned before anyone else hears of the failure.
    addEventListener(EVENT_SERIES_LOAD_FAILED, this, [this](const Event &) { onSeriesLoadFail(); });

    m_collection = std::make_unique<TeskCollection>(this, user, application);
    m_collection->setStorageDir(storageDir);
    m_collection->addEventListener(TeskCollection::COLLECTION_UPDATED, this,
                                   [this](const Event &) { dispatchEvent(EVENT_COLLECTION_UPDATED); });
}

// Defined here, where TeskCollection is a complete type, because the unique_ptr needs that to
// delete it.
TeskDB::~TeskDB() = default;

void TeskDB::setClient(AMFLoader *client)
{
    m_client = client;
    m_collection->setClient(client);
    if (!m_client)
        return;
    // The steps are moved out before they run, because a step may call clientReady again and
    // append to m_waitingForClient, which would break a loop over the live list. With a null
    // client they stay queued for the next one.
    const auto steps = std::move(m_waitingForClient);
    m_waitingForClient.clear();
    for (const auto &step : steps)
        step();
}

void TeskDB::setEvents(EventDispatcher *events)
{
    // The old dispatcher is let go first, so passing the same one twice does not leave two
    // listeners. The event only makes the context forget its cached paths; it does not run
    // clearCache.
    if (m_events)
        m_events->removeEventListener(CLEAR_CACHE, this);
    m_events = events;
    if (m_events)
        m_events->addEventListener(CLEAR_CACHE, this, [this](const Event &) { m_context.forgetCachedPaths(); });
}

void TeskDB::setWriter(TeskWorker *worker)
{
    // The guarded pointer lets the worker be destroyed before this store: the writer then returns
    // false and the message is dropped.
    m_fileWriter = [worker = QPointer<TeskWorker>(worker)](const QVariantMap &message) {
        return worker && worker->send(message);
    };
}

void TeskDB::setCacheFolders(const QString &logos, const QString &cards)
{
    m_context.logos.folder = logos;
    m_context.cards.folder = cards;
}

void TeskDB::setCountingSwitches(bool includeVariants, bool includeSecrets)
{
    m_context.setCounting(includeVariants, includeSecrets);
}

void TeskDB::setSeriesRetryDelays(int firstMsecs, int maxMsecs)
{
    // The current pause is reset along with the first one, so the new delays apply from the next
    // failure on.
    m_retryFirst = m_retryDelay = firstMsecs;
    m_retryMax = maxMsecs;
}

// On false the caller must return at once: its retry has been stored and setClient will run the
// whole step again.
bool TeskDB::clientReady(std::function<void()> retry)
{
    if (m_client)
        return true;
    m_waitingForClient.push_back(std::move(retry));
    return false;
}

QString TeskDB::storagePath(const QString &fileName) const
{
    return QDir(m_storageDir).filePath(fileName);
}

QString TeskDB::setFileName(qint64 setID)
{
    return kSetsDir + u'/' + Numbers::toText(double(setID)) + QStringLiteral(".json");
}

qint64 TeskDB::fileAge(const QString &path)
{
    QFile file(path);
    // The open file is preferred for its UTC time; the path's own time is used only when the file
    // can't be opened.
    if (file.open(QIODevice::ReadOnly))
        return fileAge(file);
    return qint64(nowSeconds()) - QFileInfo(path).lastModified().toSecsSinceEpoch();
}

qint64 TeskDB::fileAge(const QFileDevice &file)
{
    // An open file's time comes in UTC: no conversion through the local time zone per file.
    return qint64(nowSeconds()) - file.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

// ---- series

void TeskDB::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    startLoad();
}

void TeskDB::startLoad()
{
    dispatchEvent(EVENT_SERIES_LOADING);
    const QString path = storagePath(kSeriesFile);
    const QFileInfo info(path);
    if (!info.isFile()) {
        // The fetch of refreshDatabase, without announcing "series_loading" a second time.
        sendSeriesFetch();
        return;
    }
    // An outdated file is read all the same, so the old catalogue can be shown while the fetch
    // runs. last_updated is set only for a file that is still fresh, since it tells how current
    // the list is.
    if (fileAge(path) >= SERIES_FILE_MAX_AGE) {
        sendSeriesFetch();
    } else {
        last_updated = Numbers::round(double(info.lastModified().toMSecsSinceEpoch()) / 1000.0);
    }
    // Read on the next turn of the event loop, so initialize returns before the loaded or failed
    // event is sent.
    QTimer::singleShot(0, this, &TeskDB::readSeriesFile);
}

void TeskDB::readSeriesFile()
{
    bool opened = false;
    const QByteArray text = readWholeFile(storagePath(kSeriesFile), &opened);
    // An empty file is treated like broken JSON. The failure event starts the retry timer, which
    // asks the server and does not read this file again.
    const JsonText::Parsed parsed = text.isEmpty() ? JsonText::Parsed{{}, QStringLiteral("empty")} : JsonText::parse(text);
    if (!parsed.ok() || !isList(parsed.value)) {
        dispatchEvent(EVENT_SERIES_LOAD_FAILED);
        return;
    }
    applySeriesList(parsed.value.toList());
}

void TeskDB::refreshDatabase()
{
    if (!clientReady([this] { refreshDatabase(); }))
        return;
    // A retry still pending is cancelled, or it would send a second fetch after this one.
    m_seriesRetryTimer.stop();
    dispatchEvent(EVENT_SERIES_LOADING);
    sendSeriesFetch();
}

void TeskDB::sendSeriesFetch()
{
    if (!clientReady([this] { sendSeriesFetch(); }))
        return;
    // The answer may come after this store is destroyed; the guarded pointer turns it into a no-op
    // then.
    const QPointer<TeskDB> self(this);
    m_client->makeRequest(QStringLiteral("Mirabind.fetchSeries"), {}, [self](const AMFLoaderEventPtr &event) {
        if (self)
            self->onSeriesAnswer(event);
    });
}

void TeskDB::onSeriesAnswer(const AMFLoaderEventPtr &event)
{
    if (failed(event)) {
        dispatchEvent(EVENT_SERIES_LOAD_FAILED);
        return;
    }
    const QVariant series = event->params.toMap().value(QStringLiteral("series"));
    if (!isList(series)) {
        dispatchEvent(EVENT_SERIES_LOAD_FAILED);
        return;
    }
    last_updated = nowSeconds();
    // The sorted rows are what gets stored, so the file has the same order as the lists in memory.
    // Listeners of the loaded event run before the write is queued.
    queueWrite(kSeriesFile, QVariant(applySeriesList(series.toList())));
}

void TeskDB::onSeriesLoadFail()
{
    // Retried with a growing pause, not at once: a failing server is not hammered.
    m_seriesRetryTimer.start(m_retryDelay);
    // The pause doubles after each failure up to the maximum. With delays set to 1000 and 5000 the
    // waits are 1000, 2000, 4000, 5000 and then 5000 each time.
    m_retryDelay = std::min(m_retryDelay * 2, m_retryMax);
}

void TeskDB::retrySeriesNow()
{
    // Does nothing unless a retry is pending, so calling it during a running fetch or after a
    // success sends no extra call.
    if (m_seriesRetryTimer.isActive())
        refreshDatabase();
}

// Replaces both language lists with the given rows, newest first, and returns the rows in that
// order for the caller to store. It serves the disk file and the server answer alike, so it can
// run twice in one start.
QVariantList TeskDB::applySeriesList(QVariantList rows)
{
    m_english.clear();
    m_japanese.clear();
    auto latest = [](const QVariant &row) { return Loose::toNumber(row.toMap().value(QStringLiteral("date_latest"))); };
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariant &a, const QVariant &b) {
        const double x = latest(a);
        const double y = latest(b);
        // A date that is not a number sorts after every real one, and two such dates count as
        // equal. Comparing NaN directly would break the strict ordering std::stable_sort requires.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x > y;
    });

    qsizetype expectedCards = 0;
    for (const QVariant &row : std::as_const(rows)) {
        auto owned = std::make_unique<TeskSeries>(row.toMap(), &m_context);
        TeskSeries *series = owned.get();
        // Records of earlier lists stay in this list too, so series pointers handed out before a
        // reload do not dangle.
        m_seriesRecords.push_back(std::move(owned));
        qint64 key = 0;
        // A series without a usable id is still listed under its language, it just can't be found
        // by key. Whatever is not English goes to the second list.
        if (Loose::idKey(series->id, &key))
            putRecord(key, series);
        (series->language == LANGUAGE_ENGLISH ? m_english : m_japanese).append(series);
        for (TeskSet *set : series->sets()) {
            if (Loose::idKey(set->id, &key))
                putRecord(key, set);
            for (const double count : {set->card_count, set->secret_count, set->variant_count}) {
                // The bounds keep a bad count from turning into a huge reservation, and NaN fails
                // both comparisons. Counts of 100, 20 and NaN add 120.
                if (count > 0 && count < 100000)
                    expectedCards += qsizetype(count);
            }
        }
    }
    // The id tables get the room the series list announces at once, not by growing per set.
    m_cardPool.reserve(expectedCards);
    m_ownedCards.reserve(size_t(expectedCards));
    // Any list that was applied, from disk or server, ends the retry cycle: the next failure
    // starts again with the first pause.
    m_retryDelay = m_retryFirst;
    m_seriesRetryTimer.stop();
    dispatchEvent(EVENT_SERIES_LOADED);
    return rows;
}

void TeskDB::putRecord(qint64 key, TeskSet *record)
{
    // A new key gives a null slot. A different record already under this id is detached before it
    // is replaced, while putting the same record again changes nothing.
    TeskSet *&slot = m_sets[key];
    if (slot && slot != record)
        slot->detach();
    slot = record;
}

QList<TeskSeries *> TeskDB::getSeries(double languageID) const
{
    return languageID == LANGUAGE_ENGLISH ? m_english : m_japanese;
}

TeskCard *TeskDB::fetchCard(double cardID) const
{
    qint64 key = 0;
    if (!Loose::idKey(cardID, &key))
        return nullptr;
    const auto found = m_cardPool.constFind(CardKey{key});
    // A pooled card counts only if it was listed in the current generation. A card listed in
    // generation 3 is no longer found after clearCache raises it to 4, until a set result lists it
    // again.
    return found != m_cardPool.cend() && found->listed == m_catalogueGeneration ? found->card : nullptr;
}

// ---- set results

bool TeskDB::applySetResult(const AnswerValue &arrived, TeskSet **record)
{
    // Read from the answer's tree where it came as one; never turned into Qt values for that.
    if (const AmfValue *tree = arrived.tree()) {
        if (tree->isString())
            return applySetText(tree->toString().toUtf8(), record);
        return applySetRows(Row(*tree), record);
    }
    const QVariant &value = arrived.toVariant();
    if (value.metaType().id() == QMetaType::QString)
        return applySetText(value.toString().toUtf8(), record);
    return applySetRows(Row(value), record);
}

// The view must stay valid for the whole call; callers pass a temporary byte array that lives
// until it returns.
bool TeskDB::applySetText(QByteArrayView text, TeskSet **record, int depth)
{
    const JsonText::Document document(text);
    return applySetDocument(document, record, depth);
}

// The depth allows one unwrapping only: a string at the root is parsed once more at depth 1, and a
// string found there is refused, so nested strings can't recurse without end.
bool TeskDB::applySetDocument(const JsonText::Document &document, TeskSet **record, int depth)
{
    if (!document.ok())
        return false;
    // A result that arrived as JSON text is stored as a JSON string holding that text.
    if (document.root().isString())
        return depth == 0 && applySetText(document.root().toVariant().toString().toUtf8(), record, depth + 1);
    return applySetRows(Row(document.root()), record);
}

// Returns false before anything is changed when the result is no object, its set id is unusable or
// the set is unknown. *record is written only on success.
bool TeskDB::applySetRows(const Row &result, TeskSet **record)
{
    if (!result.isObject())
        return false;
    const Row setRow = result.object(QLatin1StringView("set"));
    if (!setRow.isObject())
        return false;
    qint64 key = 0;
    if (!Loose::idKey(setRow.number(QLatin1StringView("setid")), &key))
        return false;
    TeskSet *set = m_sets.value(key);
    if (!set)
        return false;

    set->setData(setRow.toMap());

    QList<TeskCard *> cards;
    cards.reserve(result.count(QLatin1StringView("cards")));
    // Owned flags set while building come from the collection store, so they don't go back to it.
    m_buildingCards = true;
    // Cards go before variants, because each variant looks up its parent with fetchCard and finds
    // only what is already listed.
    result.forEach(QLatin1StringView("cards"), [&](const Row &row) {
        bool listed = false;
        TeskCard *card = obtainCard(TeskCard::readFields(row), nullptr, &listed);
        // A card updated in place still carries the variants of an earlier result; they are
        // attached anew below.
        card->clearVariants();
        card->setSet(set);
        card->setInCollection(m_collection->hasCard(card->id));
        // An existing record may have been listed in an older generation, so it is listed again
        // here; obtainCard has already listed a new one.
        if (!listed)
            listCard(card);
        cards.append(card);
    });
    result.forEach(QLatin1StringView("variants"), [&](const Row &row) {
        TeskCard::Fields fields = TeskCard::readFields(row);
        TeskCard *parentCard = fetchCard(fields.parentCard);
        // A variant whose parent is not in the catalogue is skipped, without failing the rest of
        // the set.
        if (!parentCard)
            return;
        bool listed = false;
        TeskCard *variant = obtainCard(std::move(fields), parentCard, &listed);
        variant->setInCollection(m_collection->hasCard(variant->id));
        if (!listed)
            listCard(variant);
        // A variant id that occurs twice in the result yields the same object, which must not be
        // attached twice. The cast holds because obtainCard returns only a TeskCardVariant when it
        // is given a parent.
        if (!parentCard->variants().contains(variant))
            parentCard->addVariant(static_cast<TeskCardVariant *>(variant));
    });
    m_buildingCards = false;

    set->setCards(cards);
    // Cards flagged as owned during the build did not pass through onCardOwnedChanged, so the set
    // has to be reported to the collection here.
    if (set->cards_have() > 0)
        m_collection->addSetToCollection(set->id);
    *record = set;
    return true;
}

// Finds or builds the object for one card row. *listed is true only if a new object was put in the
// pool; on false the caller lists it. A row without a usable id gets a new object each time, which
// fetchCard can't find.
TeskCard *TeskDB::obtainCard(TeskCard::Fields &&fields, TeskCard *parentCard, bool *listed)
{
    *listed = false;
    qint64 key = 0;
    const bool hasKey = Loose::idKey(fields.id, &key);
    // The pointer leads into the pool, so nothing may be added to or removed from m_cardPool until
    // its last use below. For a new id the lookup inserts an empty slot.
    PooledCard *slot = hasKey ? &m_cardPool[CardKey{key}] : nullptr;
    if (slot && slot->card) {
        TeskCard *known = slot->card;
        // If id 50 is known as a plain card and now arrives as a variant of card 7, the kinds
        // differ and a new object is built. A variant moving to another parent is handled the same
        // way.
        auto *variant = qobject_cast<TeskCardVariant *>(known);
        // The same kind of record (a variant of the same parent) is updated in place, so every
        // holder keeps the one object.
        if (parentCard ? variant && variant->parentCard() == parentCard : !variant) {
            known->setFields(std::move(fields));
            return known;
        }
    }
    std::unique_ptr<TeskCard> card = parentCard ? std::make_unique<TeskCardVariant>(parentCard, std::move(fields))
                                                : std::make_unique<TeskCard>(std::move(fields), &m_context);
    TeskCard *built = card.get();
    built->setStore(this);
    m_ownedCards.push_back(std::move(card));
    // A record of another kind under this id stays alive (and heard) for whoever holds it; the
    // catalogue lists the new one from now on.
    if (slot) {
        slot->card = built;
        slot->listed = m_catalogueGeneration;
        *listed = true;
    }
    return built;
}

void TeskDB::listCard(TeskCard *card)
{
    qint64 key = 0;
    if (!Loose::idKey(card->id, &key))
        return;
    PooledCard &slot = m_cardPool[CardKey{key}];
    slot.card = card;
    slot.listed = m_catalogueGeneration;
}

void TeskDB::onCardOwnedChanged(TeskCard *card)
{
    // While a set is being built the flags come from the collection itself; passing them back
    // would record them as changes by the user.
    if (m_buildingCards)
        return;
    if (card->in_collection()) {
        m_collection->addCard(card->id);
        // Its set now holds an owned card: the overview counts it without waiting for the set's
        // data to come again.
        if (TeskSet *set = card->set())
            m_collection->addSetToCollection(set->id);
    } else
        m_collection->removeCard(card->id);
}

// ---- the fetch queue

bool TeskDB::isSetLoading(double setID) const
{
    qint64 key = 0;
    return Loose::idKey(setID, &key) && (m_waiting.contains(key) || m_inFlight.contains(key));
}

void TeskDB::askForSet(qint64 setID)
{
    // Listeners of EVENT_SET_LOADED often read the set at once, but its file is only queued for
    // writing. Without this check the missing or old file would trigger another fetch, whose
    // answer would be announced again, and so on.
    if (setID == m_announcing)
        return;
    if (!m_waiting.contains(setID) && !m_inFlight.contains(setID))
        m_waiting.append(setID);
    // Sent on the next turn, so that the ids asked for in one turn share batches.
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void TeskDB::sendBatch()
{
    // Only one call runs at a time. If SETS_PER_CALL were 10, 25 waiting ids would go out as 10,
    // 10 and 5, each batch sent when the one before has been answered.
    if (m_waiting.isEmpty() || m_busy)
        return;
    if (!clientReady([this] { sendBatch(); }))
        return;
    const qsizetype count = std::min<qsizetype>(m_waiting.size(), SETS_PER_CALL);
    m_inFlight = m_waiting.mid(0, count);
    m_waiting.remove(0, count);
    // Set before the event, so a listener already sees these ids as loading and can't queue them a
    // second time.
    m_busy = true;
    dispatchEvent(EVENT_SETS_LOADING);
    QVariantList ids;
    ids.reserve(m_inFlight.size());
    for (const qint64 id : std::as_const(m_inFlight))
        ids.append(id);
    const QPointer<TeskDB> self(this);
    m_client->makeRequest(QStringLiteral("Mirabind.fetchSets"), {QVariant(ids)}, [self](const AMFLoaderEventPtr &event) {
        if (self)
            self->onSetsAnswer(event);
    });
}

void TeskDB::onSetsAnswer(const AMFLoaderEventPtr &event)
{
    m_busy = false;
    if (failed(event)) {
        // A failed call puts its ids back in the queue but sends nothing itself, so a failing
        // server is not called in a loop. They go out once a later askForSet starts the send
        // timer.
        for (const qint64 id : std::as_const(m_inFlight)) {
            if (!m_waiting.contains(id))
                m_waiting.append(id);
        }
        m_inFlight.clear();
        dispatchEvent(EVENT_SET_LOAD_FAILED);
        return;
    }
    for (const AnswerValue &result : setResults(event->params)) {
        TeskSet *set = nullptr;
        qint64 key = 0;
        if (!applySetResult(result, &set) || !Loose::idKey(set->id, &key)) {
            // One bad result does not stop the others. Its id stays in m_inFlight and is released
            // after the loop.
            dispatchEvent(EVENT_SET_LOAD_FAILED, result.toVariant());
            continue;
        }
        // Listeners hear of the set once it no longer counts as loading.
        queueWrite(setFileName(key), result);
        m_inFlight.removeAll(key);
        m_waiting.removeAll(key);
        // The previous id is saved and restored, so an announcement made inside another one does
        // not lift the outer guard in askForSet.
        const qint64 announcing = std::exchange(m_announcing, key);
        dispatchEvent(EVENT_SET_LOADED, QVariantMap{{QStringLiteral("id"), set->id}});
        m_announcing = announcing;
    }
    // Ids the answer left without a usable result are released: a later read may ask again.
    // Whoever waits on them hears so.
    QVariantList released;
    // If 1, 2 and 3 were asked for and only 1 came back usable, 2 and 3 are released. They are not
    // queued again, unlike after a failed call.
    for (const qint64 id : std::as_const(m_inFlight)) {
        if (!m_waiting.contains(id))
            released << double(id);
    }
    m_inFlight.clear();
    if (!released.isEmpty())
        dispatchEvent(EVENT_SETS_RELEASED, released);
    if (!m_waiting.isEmpty())
        sendBatch();
}

// ---- set files

QList<TeskCard *> TeskDB::fetchCardsForSet(double setID)
{
    qint64 key = 0;
    if (!Loose::idKey(setID, &key))
        return {};
    // A folder, or a file that can't be read, is no set file.
    QFile file(storagePath(setFileName(key)));
    if (!file.open(QIODevice::ReadOnly)) {
        askForSet(key);
        return {};
    }
    // An old file is still applied and returned, and the fresh answer updates the same card
    // objects later. The age is taken while the file is open, as fileAge needs the open handle.
    if (fileAge(file) >= SET_FILE_MAX_AGE)
        askForSet(key);
    const JsonText::Document document(file);
    file.close();
    TeskSet *set = nullptr;
    if (!applySetDocument(document, &set)) {
        askForSet(key);
        return {};
    }
    return set->cards();
}

void TeskDB::loadCardsForSet(double setID, std::function<void()> callback)
{
    qint64 key = 0;
    if (!Loose::idKey(setID, &key))
        return;
    const QString path = storagePath(setFileName(key));
    // The callback runs only after a file was read and applied. When the set has to come from the
    // server, EVENT_SET_LOADED is the signal instead.
    if (!QFileInfo(path).isFile()) {
        askForSet(key);
        return;
    }
    if (fileAge(path) >= SET_FILE_MAX_AGE_BACKGROUND)
        askForSet(key);
    // A set is queued for reading only once, and the entry keeps the callback of its first
    // request.
    const bool waits = std::any_of(m_readQueue.cbegin(), m_readQueue.cend(),
                                   [key](const ReadEntry &entry) { return entry.setID == key; });
    if (!waits)
        m_readQueue.append({key, std::move(callback)});
    startNextRead();
}

void TeskDB::startNextRead()
{
    // One file is read per turn of the event loop, so a full load leaves room for other events in
    // between. The loop repeats only to skip entries with id 0.
    while (!m_reading && !m_readQueue.isEmpty()) {
        ReadEntry entry = m_readQueue.takeFirst();
        if (entry.setID == 0)
            continue;
        m_reading = true;
        QTimer::singleShot(0, this, [this, entry = std::move(entry)] { finishRead(entry); });
    }
}

void TeskDB::finishRead(const ReadEntry &entry)
{
    QFile file(storagePath(setFileName(entry.setID)));
    // Cleared before the callback runs, so a callback that asks for another set can start that
    // read itself; the call at the end then finds a read under way and does nothing.
    m_reading = false;
    TeskSet *set = nullptr;
    bool applied = false;
    if (file.open(QIODevice::ReadOnly)) {
        const JsonText::Document document(file);
        file.close();
        applied = applySetDocument(document, &set);
    }
    if (!applied)
        askForSet(entry.setID);
    else if (entry.callback)
        entry.callback();
    startNextRead();
}

// ---- writes

void TeskDB::queueWrite(const QString &fileName, const AnswerValue &data)
{
    m_writeQueue.append({fileName, data});
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

void TeskDB::onWriteTick()
{
    // One entry is taken per tick, so three queued files take three ticks and the fourth stops the
    // timer.
    if (m_writeQueue.isEmpty()) {
        m_writeTimer.stop();
        return;
    }
    // Under memory pressure the entry stays queued and the timer keeps running, so the write is
    // tried again at the next tick.
    if (m_memoryProbe && m_memoryProbe() >= 0.5)
        return;
    const WriteEntry entry = m_writeQueue.takeFirst();
    if (!entry.data.isValid() || entry.fileName.isEmpty())
        return;
    const QVariantMap message{
        {QStringLiteral("action"), QStringLiteral("saveFile")},
        {QStringLiteral("filename"), QDir::toNativeSeparators(storagePath(entry.fileName))},
        {QStringLiteral("filedata"), QString::fromUtf8(JsonText::serialize(entry.data.toVariant()))},
    };
    // A message the writer can't take is lost; the set is fetched again when next read.
    if (m_fileWriter)
        m_fileWriter(message);
}

// ---- prices, full load, cache, collection

void TeskDB::fetchPricesForCard(double cardID)
{
    // Without a client this fails at once instead of waiting for one, so the asking card is not
    // left pending.
    if (!m_client) {
        dispatchEvent(EVENT_PRICES_LOAD_FAILED, QVariantMap{{QStringLiteral("cardid"), cardID}});
        return;
    }
    const QPointer<TeskDB> self(this);
    m_client->makeRequest(QStringLiteral("Mirabind.fetchPrices"), {cardID}, [self, cardID](const AMFLoaderEventPtr &event) {
        if (!self)
            return;
        if (failed(event)) {
            self->dispatchEvent(EVENT_PRICES_LOAD_FAILED, QVariantMap{{QStringLiteral("cardid"), cardID}});
            return;
        }
        const QVariantMap params = event->params.toMap();
        const QVariant answeredID = params.value(QStringLiteral("cardid"));
        const double answered = Loose::toNumber(answeredID);
        // Without its card id the answer can't be placed, but the card that asked still waits.
        if (!Loose::truthy(answeredID) || std::isnan(answered)) {
            self->dispatchEvent(EVENT_PRICES_LOAD_FAILED, QVariantMap{{QStringLiteral("cardid"), cardID}});
            return;
        }
        // The card is looked up again by the answered id, so an answer for a card that clearCache
        // has since unlisted is ignored.
        TeskCard *card = self->fetchCard(answered);
        if (!card)
            return;
        QList<CardPrice> prices;
        const QVariantList rows = params.value(QStringLiteral("prices")).toList();
        prices.reserve(rows.size());
        for (const QVariant &row : rows)
            prices.append(CardPrice(row.toMap()));
        card->setPrices(prices);
    });
}

void TeskDB::loadAllSets()
{
    dispatchEvent(EVENT_FULL_LOAD_START);
    const QList<qint64> ids = m_sets.keys();
    for (const qint64 id : ids)
        loadCardsForSet(double(id));
    // loadCardsForSet only queues reads and fetches, so the event that follows means every set has
    // been asked for, not that its cards are there.
    hasDoneFullLoad = true;
    dispatchEvent(EVENT_FULL_LOAD_COMPLETE);
}

void TeskDB::clearCache()
{
    m_sets.clear();
    // Hides all pooled cards from fetchCard without destroying them. The objects stay owned here,
    // so pointers to them remain valid and obtainCard can reuse them.
    ++m_catalogueGeneration;
    m_english.clear();
    m_japanese.clear();
    m_readQueue.clear();
    m_waiting.clear();
    // Writes still waiting are dropped, or they would bring back set files deleted below. The
    // series file is left in place until the refresh replaces it.
    m_writeQueue.clear();
    m_writeTimer.stop();
    QDir sets(storagePath(kSetsDir));
    if (sets.exists()) {
        const QStringList files = sets.entryList({QStringLiteral("*.json")}, QDir::Files);
        for (const QString &file : files)
            QFile::remove(sets.filePath(file));
    }
    refreshDatabase();
}

void TeskDB::syncCollection(bool forceFromLocal)
{
    m_collection->syncCollection(forceFromLocal);
}
