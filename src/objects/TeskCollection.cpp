/*
 * Keeps the user's owned card ids in memory, in a JSON file chosen by who is signed in, and in
 * step with the server. load() picks the file and reads it on a later turn of the event loop;
 * setCollectionData() then fills the lists and marks the store's cards. addCard() and removeCard()
 * note an id as pending and restart a write timer, whose timeout sends the pending ids and writes
 * the file. Each load raises the generation, and a server answer that left under an older one is
 * not applied.
 */
#include "objects/TeskCollection.h"

#include "core/BaseApplication.h"
#include "network/AMFLoader.h"
#include "network/Loose.h"
#include "objects/StoreFile.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/PlatformFiles.h"
#include "utils/LocaleLang.h"
#include "utils/Numbers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace {

const QString kLastSynced = QStringLiteral("collection_last_synced");
const QString kCautioned = QStringLiteral("has_local_cautioned");
const QString kLegacyCollection = QStringLiteral("collection");
// A path below the storage directory, unlike the three application data keys above.
const QString kSignedOutFile = QStringLiteral("json/collection.json");

// Keeps the order and drops repeats as well as values that give no id key: [7, 9, 7] becomes 7, 9.
// A missing member reads as an empty list.
QList<qint64> idsOf(const QVariant &list)
{
    QList<qint64> ids;
    for (const QVariant &value : list.toList()) {
        qint64 key = 0;
        if (Loose::idKey(Loose::toNumber(value), &key) && !ids.contains(key))
            ids.append(key);
    }
    return ids;
}

// A double holds whole numbers exactly up to 2^53, so ids within that range come back unchanged.
QJsonArray toJson(const QList<qint64> &ids)
{
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(double(id));
    return array;
}

QVariantList toVariant(const QList<qint64> &ids)
{
    QVariantList list;
    for (const qint64 id : ids)
        list.append(double(id));
    return list;
}

double now()
{
    return double(QDateTime::currentSecsSinceEpoch());
}

// A null event counts as failed, so callers may read the event once this has returned false.
bool failed(const AMFLoaderEventPtr &event)
{
    return !event || event->hasErrored || event->hasExpired || !event->success;
}

} // namespace

TeskCollection::TeskCollection(TeskDB *catalogue, TeskUser *user, BaseApplication *application, QObject *parent)
    : EventDispatcher(parent)
    , m_db(catalogue)
    , m_user(user)
    , m_appData(application)
{
    const double stored = Loose::toNumber(appData(kLastSynced));
    // NaN and negative times become 0, the same value forgetLastSynced() sets.
    m_lastSynced = std::isnan(stored) ? 0 : std::max(0.0, stored);
    if (m_user) {
        const double id = m_user->userid;
        // In m_userID, 0 stands for nobody signed in; onUserDataUpdated() and writeFile() rely on
        // that.
        m_userID = std::isnan(id) || id < 0 ? 0 : id;
    }
    m_cautioned = Loose::truthy(appData(kCautioned));
    if (m_db) {
        // The first load waits for the series. The listener removes itself, so that a later series
        // load does not read the file again over changes in memory.
        m_db->addEventListener(TeskDB::EVENT_SERIES_LOADED, this, [this](const Event &) {
            m_db->removeEventListener(TeskDB::EVENT_SERIES_LOADED, this);
            load();
        });
    }
    // Starting a running timer begins its delay anew, so a burst of changes ends in one write
    // after the last of them.
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setTimerType(Qt::PreciseTimer);
    m_writeTimer.setInterval(WRITE_DELAY_MS);
    connect(&m_writeTimer, &QTimer::timeout, this, &TeskCollection::onWriteTimer);
    if (m_user) {
        // Below the usual priority: the call header names the new session before a load that
        // sends at once goes out.
        m_user->addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, this, [this](const Event &) { onUserDataUpdated(); },
                                 -1);
    }
}

void TeskCollection::setClient(AMFLoader *client)
{
    m_client = client;
}

QString TeskCollection::storagePath(const QString &fileName) const
{
    // Without a storage directory the path is empty, and load() finds no file there.
    return m_storageDir.isEmpty() ? QString() : QDir(m_storageDir).filePath(fileName);
}

QVariant TeskCollection::appData(const QString &key) const
{
    return m_appData ? m_appData->getApplicationData(key) : QVariant();
}

void TeskCollection::setAppData(const QString &key, const QVariant &value)
{
    if (m_appData)
        m_appData->setApplicationData(key, value);
}

TeskCollection::~TeskCollection()
{
    // A change still waiting for the timer would be lost with the object. It goes to the file
    // alone; its pending ids are stored there and can be sent after the next load.
    if (m_writeTimer.isActive() && !m_loading && !m_fileName.isEmpty())
        writeFile();
}

bool TeskCollection::signedIn() const
{
    return m_user && m_user->loggedIn();
}

QString TeskCollection::fileNameForRecord() const
{
    if (!signedIn())
        return kSignedOutFile;
    // A user with id 42 gets json/collection.42.json.
    return QStringLiteral("json/collection.%1.json").arg(Numbers::toText(m_user->userid));
}

bool TeskCollection::hasCard(double cardID) const
{
    qint64 key = 0;
    // m_owned answers lookups while m_cards keeps the same ids in order, so the two have to change
    // together.
    return Loose::idKey(cardID, &key) && m_owned.contains(key);
}

bool TeskCollection::hasCardFromSet(double setID) const
{
    qint64 key = 0;
    return Loose::idKey(setID, &key) && m_setIDs.contains(key);
}

void TeskCollection::announce()
{
    // While clearing, the removals the cards report are not announced: one notice comes after.
    if (!m_blocking)
        dispatchEvent(COLLECTION_UPDATED);
}

void TeskCollection::onUserDataUpdated()
{
    if (!m_user)
        return;
    const TeskUser &user = *m_user;
    // New data for the same user, such as a changed profile, must not reload the collection; only
    // a change of user does.
    if (user.loggedIn() && m_userID == user.userid)
        return;
    if (!user.loggedIn() && m_userID == 0)
        return;
    m_userID = std::isnan(user.userid) || user.userid < 0 ? 0 : user.userid;
    load();
}

void TeskCollection::load()
{
    // A change of the collection in memory still goes to the file it came from.
    if (m_writeTimer.isActive() && !m_loading && !m_fileName.isEmpty()) {
        // Must come before m_fileName changes below: writeFile() writes to whatever name is set,
        // which would put this collection into the next user's file.
        m_writeTimer.stop();
        writeFile();
    }
    m_writeTimer.stop();
    // Makes a read still queued, and server answers still travelling, outdated.
    ++m_generation;
    m_fileName = fileNameForRecord();
    m_fileBlocked = false;
    m_legacyUnsaved = false;
    const QString path = storagePath(m_fileName);

    if (QFileInfo::exists(path)) {
        // Until the read is done, memory still holds the previous collection. This flag keeps the
        // timer and the destructor from writing it to the new file.
        m_loading = true;
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, path, generation] {
            if (generation != m_generation)
                return; // another load has begun since
            m_loading = false;
            const StoreFile::ReadResult read = StoreFile::readJson(path, false);
            if (read.state == StoreFile::State::Read) {
                setCollectionData(read.document.object().toVariantMap(), false);
                return;
            }
            // After MovedAside the path is free and the empty collection may be written. After
            // Blocked the unreadable file is still there, and writeFile() refuses until another
            // load.
            m_fileBlocked = read.state == StoreFile::State::Blocked;
            forgetLastSynced();
            clearCollection();
        });
        return;
    }
    m_loading = false;
    forgetLastSynced();

    const QVariant legacy = appData(kLegacyCollection);
    // No file for this user yet: a collection kept under the older application data key is taken
    // over, if there is one.
    if (legacy.typeId() == QMetaType::QVariantMap) {
        // Into the file first, so that clearing the older key can never lose it. The emptied
        // key ({}) that a clear leaves behind has nothing to keep.
        const QVariantMap stored = legacy.toMap();
        // If this write fails, m_legacyUnsaved stops clear() from emptying the older key, which is
        // then the only stored copy, until writeFile() succeeds.
        if (!stored.value(QStringLiteral("cards")).toMap().isEmpty())
            m_legacyUnsaved = !StoreFile::writeJson(path, QJsonDocument(QJsonObject::fromVariantMap(stored)));
        setCollectionData(legacy.toMap(), false);
        return;
    }
    clear(true);
    // As after an unreadable file: the update that brings the server's collection goes out
    // with the write, not only at the next change.
    if (signedIn())
        m_writeTimer.start();
}

void TeskCollection::forgetLastSynced()
{
    // Without its file nothing the server sent is held here any more: the next update asks for
    // everything (an owned id that comes again changes nothing).
    if (!signedIn())
        return;
    m_lastSynced = 0;
    setAppData(kLastSynced, 0);
}

void TeskCollection::clear(bool announceIt)
{
    if (!m_cards.isEmpty()) {
        // Unmarking a card sends an event, and the removals reported back can change m_cards
        // during the loop, so it walks a copy.
        const QList<qint64> owned = m_cards;
        for (const qint64 id : owned) {
            if (TeskCard *card = m_db ? m_db->fetchCard(double(id)) : nullptr)
                card->setInCollection(false);
        }
        if (!m_legacyUnsaved)
            setAppData(kLegacyCollection, QVariantMap{});
    }
    // Emptied after the loop, so that removals noted during it do not stay pending: emptying the
    // collection here is not sent to the server as the removal of each card.
    m_cards.clear();
    m_owned.clear();
    m_setIDs.clear();
    m_added.clear();
    m_removed.clear();
    if (announceIt)
        announce();
}

void TeskCollection::setCollectionData(const QVariantMap &storedData, bool writeToDisk)
{
    // First of all, because it also empties the pending and set lists filled next.
    clear(false);
    m_added = idsOf(storedData.value(QStringLiteral("cardsAdded")));
    m_removed = idsOf(storedData.value(QStringLiteral("cardsRemoved")));
    if (storedData.contains(QStringLiteral("setIDs"))) {
        m_setIDs = idsOf(storedData.value(QStringLiteral("setIDs")));
        // Sets come before cards, so that the store can have their cards when fetchCard() asks for
        // them below.
        if (m_db) {
            for (const qint64 setID : std::as_const(m_setIDs))
                m_db->loadCardsForSet(double(setID));
        }
    }
    // Data without "cards" is not taken as a collection: the pending ids and set ids just read are
    // dropped again, and nothing is written or sent.
    if (!storedData.contains(QStringLiteral("cards"))) {
        clear(true);
        return;
    }
    // An empty "cards" may come as a list; only an object's keys are ids.
    const QVariantMap cards = storedData.value(QStringLiteral("cards")).toMap();
    for (auto it = cards.constBegin(); it != cards.constEnd(); ++it) {
        qint64 key = 0;
        if (!Loose::idKey(Loose::toNumber(it.key()), &key))
            continue;
        if (TeskCard *card = m_db ? m_db->fetchCard(double(key)) : nullptr)
            card->setInCollection(true);
        // Marking the card may already have entered the id by way of addCard(); a second entry
        // would leave a duplicate in m_cards.
        if (!m_owned.contains(key)) {
            m_owned.insert(key);
            m_cards.append(key);
        }
    }
    // With writeToDisk the update goes out when the timer fires, together with the write.
    // Otherwise the data came from storage, and ids left pending there are sent at once.
    if (writeToDisk)
        m_writeTimer.start();
    else if (signedIn())
        sendUpdate();
    announce();
}

void TeskCollection::addCard(double cardID)
{
    qint64 key = 0;
    if (!Loose::idKey(cardID, &key))
        return;
    // Stopped while the lists change and started again at the end, so the delay counts from the
    // latest change.
    m_writeTimer.stop();
    if (!m_cautioned && !signedIn()) {
        // Remembered before the dialog opens, so the warning comes once, whichever button is
        // pressed.
        setAppData(kCautioned, true);
        m_cautioned = true;
        showCaution();
    }
    // Not tied to ownership: adding a card that is already owned still queues its id for the
    // server.
    if (!m_added.contains(key))
        m_added.append(key);
    if (!m_owned.contains(key)) {
        m_owned.insert(key);
        m_cards.append(key);
    }
    // An id waits in one pending list at most. Removing card 7 and adding it again before the
    // update sends 7 as added only.
    m_removed.removeAll(key);
    announce();
    m_writeTimer.start();
}

void TeskCollection::removeCard(double cardID)
{
    qint64 key = 0;
    if (!Loose::idKey(cardID, &key))
        return;
    m_writeTimer.stop();
    if (!m_removed.contains(key))
        m_removed.append(key);
    m_added.removeAll(key);
    // The lookup result spares the scan of m_cards when the id was not owned; the removal is
    // queued for the server either way.
    if (m_owned.remove(key))
        m_cards.removeAll(key);
    announce();
    m_writeTimer.start();
}

void TeskCollection::addSetToCollection(double setID)
{
    qint64 key = 0;
    if (!Loose::idKey(setID, &key) || m_setIDs.contains(key))
        return;
    // Set ids have no pending list; they are kept in the file and are not part of an update.
    m_setIDs.append(key);
    m_writeTimer.start();
    announce();
}

void TeskCollection::clearCollection()
{
    // Silences the notice of clear() itself too, so that listeners hear just the one below, when
    // everything is empty.
    m_blocking = true;
    clear(true);
    m_blocking = false;
    announce();
    m_writeTimer.start();
}

void TeskCollection::onWriteTimer()
{
    // Until the file has arrived the collection in memory is not this file's.
    if (m_loading || m_fileName.isEmpty())
        return;
    if (signedIn())
        sendUpdate();
    // Ids just sent are still written as pending. They leave the lists when an answer confirms
    // them, so if the program stops before that, they are sent again.
    writeFile();
}

// The pending lists are sent as they are and stay untouched. With a last sync time of 1000 and a
// device difference of 5, the server is given 1005.
void TeskCollection::sendUpdate()
{
    if (!m_client)
        return;
    // As the server expects it: plus, not minus, the device's difference.
    const double syncTime = Numbers::round(m_lastSynced + (m_deviceTimeDelta ? m_deviceTimeDelta() : 0));
    const quint64 generation = m_generation;
    // What the answer covers ends when the call leaves: a change made elsewhere while it travels
    // is asked for again next time.
    const double sentAt = now();
    // The answer may come after this object is gone, which the QPointer detects.
    m_client->makeRequest(
        QStringLiteral("TeskUser.updateCollection"), {toVariant(m_added), toVariant(m_removed), syncTime},
        [self = QPointer<TeskCollection>(this), generation, sentAt](const AMFLoaderEventPtr &event) {
            if (self)
                self->onUpdateAnswer(event, generation, sentAt);
        });
}

void TeskCollection::onUpdateAnswer(const AMFLoaderEventPtr &event, quint64 generation, double sentAt)
{
    // A failure keeps the pending ids for the next update; an answer for a collection that
    // has since been replaced (another user) is not applied to this one.
    if (failed(event) || generation != m_generation)
        return;
    const QVariantMap params = event->params.toMap();
    const QList<qint64> newlyAdded = idsOf(params.value(QStringLiteral("newlyAddedCards")));
    const QList<qint64> newlyRemoved = idsOf(params.value(QStringLiteral("newlyRemovedCards")));
    // A card the store has is marked, and its event reports the change; an id the store does not
    // know goes straight into the lists.
    for (const qint64 id : newlyAdded) {
        if (TeskCard *card = m_db ? m_db->fetchCard(double(id)) : nullptr)
            card->setInCollection(true);
        else
            addCard(double(id));
    }
    for (const qint64 id : newlyRemoved) {
        if (TeskCard *card = m_db ? m_db->fetchCard(double(id)) : nullptr)
            card->setInCollection(false);
        else
            removeCard(double(id));
    }
    // newlyAdded is taken out as well: applying id 7 from the server may have queued it through
    // addCard() as if the user had added it, and it would be sent back. Ids added while the call
    // travelled are not confirmed here and stay pending.
    for (const QList<qint64> &confirmed : {idsOf(params.value(QStringLiteral("cardsAdded"))), newlyAdded}) {
        for (const qint64 id : confirmed)
            m_added.removeAll(id);
    }
    for (const QList<qint64> &confirmed : {idsOf(params.value(QStringLiteral("cardsRemoved"))), newlyRemoved}) {
        for (const qint64 id : confirmed)
            m_removed.removeAll(id);
    }
    storeLastSynced(sentAt);
}

void TeskCollection::storeLastSynced(double sentAt)
{
    // The file first: a kill before it is written must leave the old time, so that the next
    // start asks for the answer's changes again.
    if (m_loading || m_fileName.isEmpty() || !writeFile())
        return;
    // Kept in the device's own time; sendUpdate() adds the difference when it sends it.
    m_lastSynced = sentAt;
    setAppData(kLastSynced, m_lastSynced);
}

bool TeskCollection::writeFile()
{
    // Returning false also keeps storeLastSynced() from moving the sync time forward.
    if (m_fileBlocked) {
        qWarning("TeskCollection: %s could not be moved aside; not writing over it", qPrintable(m_fileName));
        return false;
    }
    const double saved = now();
    // Rebuilt from the owned cards: a set stays listed while the store finds at least one owned
    // card that belongs to it.
    m_setIDs.clear();
    QJsonObject cards;
    for (const qint64 id : std::as_const(m_cards)) {
        // Stays 0 for a card the store does not know or that has no set. A NaN id is written as 0
        // too, since JSON has no NaN.
        double setID = 0;
        if (TeskCard *card = m_db ? m_db->fetchCard(double(id)) : nullptr) {
            if (TeskSet *set = card->set()) {
                setID = set->id;
                qint64 key = 0;
                if (Loose::idKey(setID, &key) && !m_setIDs.contains(key))
                    m_setIDs.append(key);
            }
        }
        cards.insert(QString::number(id), QJsonObject{{QStringLiteral("date"), saved},
                                                      {QStringLiteral("setid"), std::isnan(setID) ? 0 : setID},
                                                      {QStringLiteral("quantity"), 1},
                                                      {QStringLiteral("notes"), QString("")}});
    }
    const QJsonObject collection{{QStringLiteral("last_saved"), saved},
                                 {QStringLiteral("cards"), cards},
                                 {QStringLiteral("cardsAdded"), toJson(m_added)},
                                 {QStringLiteral("cardsRemoved"), toJson(m_removed)},
                                 {QStringLiteral("setIDs"), toJson(m_setIDs)}};
    const QString path = storagePath(m_fileName);
    if (!StoreFile::writeJson(path, QJsonDocument(collection)))
        return false;
    // The file now holds the collection, so clear() may empty the older key.
    m_legacyUnsaved = false;
    // The signed-out file stays in the backup. The mark is set after each write because the write
    // puts a new file in place of the old one.
    if (m_userID != 0)
        PlatformFiles::excludeFromBackup(path);
    emit fileWritten();
    return true;
}

// Uploads the stored file, not the lists in memory. With forceFromLocal, that is the signed-out
// collection, which the server merges into the user's account.
void TeskCollection::syncCollection(bool forceFromLocal)
{
    if (!signedIn())
        return;
    const QString path = storagePath(forceFromLocal ? kSignedOutFile : fileNameForRecord());
    if (!QFileInfo::exists(path))
        return;
    // Taken before the turn ends, so a change of user before the upload also makes the answer
    // outdated.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, path, generation] {
        const StoreFile::ReadResult read = StoreFile::readJson(path, false);
        if (read.state != StoreFile::State::Read || !m_client)
            return;
        dispatchEvent(COLLECTION_SYNCING);
        AMFLoader *loader = m_client;
        // sendUpdate() uses the same loader, so the longer or shorter limit of this one call is
        // put back as soon as the request is made.
        const int previous = loader->timeout();
        loader->setTimeout(m_syncTimeout);
        const double sentAt = now();
        loader->makeRequest(QStringLiteral("TeskUser.syncCollection"), {read.document.object().toVariantMap()},
                            [self = QPointer<TeskCollection>(this), generation, sentAt](const AMFLoaderEventPtr &event) {
                                if (self)
                                    self->onSyncAnswer(event, generation, sentAt);
                            });
        loader->setTimeout(previous);
    });
}

void TeskCollection::onSyncAnswer(const AMFLoaderEventPtr &event, quint64 generation, double sentAt)
{
    // Before any check, so that the display of a running sync ends whatever the outcome.
    if (m_ui.syncEnded)
        m_ui.syncEnded();
    // Tested ahead of failed(), which counts an expired call as a failure too and would hide the
    // timeout message.
    if (event && event->hasExpired) {
        alert(QStringLiteral("collection.sync_timeout_title"), QStringLiteral("collection.sync_timeout_desc"));
        return;
    }
    // A failed call leaves an invalid value, which the type test below rejects together with an
    // answer lacking the collection.
    const QVariant updated = failed(event) ? QVariant() : event->params.toMap().value(QStringLiteral("updatedCollection"));
    // The merged collection belongs to the user who uploaded; after a switch it is not applied.
    if (updated.typeId() != QMetaType::QVariantMap || generation != m_generation) {
        alert(QStringLiteral("collection.sync_failed_title"), QStringLiteral("collection.sync_failed_desc"));
        return;
    }
    // Replaces everything, pending ids included, with what the server sent. storeLastSynced() then
    // writes at once instead of waiting for the timer just started.
    setCollectionData(updated.toMap(), true);
    storeLastSynced(sentAt);
    alert(QStringLiteral("collection.sync_done_title"), QStringLiteral("collection.sync_done_desc"));
}

void TeskCollection::showAlert(const QString &title, const QString &text, const QStringList &buttons,
                               std::function<void(const QString &)> answer)
{
    // With no handler wired nothing is shown, and the answer callback is never called.
    if (m_ui.showAlert)
        m_ui.showAlert(title, text, buttons, std::move(answer));
}

void TeskCollection::showCaution()
{
    // The pressed button is reported by its text, so the callback keeps this exact text to compare
    // with.
    const QString signIn = LocaleLang::localize(QStringLiteral("account.signin"));
    showAlert(LocaleLang::localize(QStringLiteral("carddetail.collection_local_warning_title")),
              LocaleLang::localize(QStringLiteral("carddetail.collection_local_warning_desc")),
              {LocaleLang::localize(QStringLiteral("carddetail.collection_local_affirmative")), signIn},
              [self = QPointer<TeskCollection>(this), signIn](const QString &pressed) {
                  // The sign-in dialog is opened by whoever wires showSignIn.
                  if (self && pressed == signIn && self->m_ui.showSignIn)
                      self->m_ui.showSignIn();
              });
}

void TeskCollection::alert(const QString &titleKey, const QString &textKey)
{
    showAlert(LocaleLang::localize(titleKey), LocaleLang::localize(textKey), {}, {});
}
