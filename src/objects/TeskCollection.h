#pragma once

#include "core/EventDispatcher.h"
#include "network/AMFLoaderEvent.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class AMFLoader;
class BaseApplication;
class TeskDB;
class TeskUser;

// Which cards the user owns: the owned card ids (variant ids are ordinary card ids here), the
// ids of the sets that hold owned cards, and the ids added and removed since the server last
// confirmed them. Kept per user in "json/collection[.<user id>].json", written 650 ms after the
// last change; while signed in every burst of changes goes to the server then too. The
// catalogue store creates it, turns every owned-flag change of a card into addCard or
// removeCard, and reads hasCard for every card it builds. It follows the user it is given, keeps
// its sync time and caution in that application object's data and talks to the server through
// the client it is given (none: nothing is sent).
class TeskCollection : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString COLLECTION_UPDATED = QStringLiteral("event_collection_updated");
    static inline const QString COLLECTION_SYNCING = QStringLiteral("event_collection_syncing");
    static constexpr int WRITE_DELAY_MS = 650;
    static constexpr int SYNC_TIMEOUT_MS = 300000;

    // What the collection shows outside itself, wired by the application object; unset, nothing
    // is shown. The sign-in dialog of the caution opens only through showSignIn.
    struct Ui
    {
        // An alert with a title, a text and button labels (none: the single default button);
        // the answer gets the pressed label.
        std::function<void(const QString &title, const QString &text, const QStringList &buttons,
                           std::function<void(const QString &pressed)> answer)>
            showAlert;
        // Opens the sign-in dialog (ModalLogin through showModal).
        std::function<void()> showSignIn;
        // The whole-collection upload has its answer: loading overlay off, splash hidden.
        std::function<void()> syncEnded;
    };

    // The catalogue store it belongs to, whose series load it waits for.
    explicit TeskCollection(TeskDB *catalogue = nullptr, TeskUser *user = nullptr, BaseApplication *application = nullptr,
                            QObject *parent = nullptr);
    // Writes a change still waiting for its write, under the name of the collection it belongs to.
    ~TeskCollection() override;

    void setUi(Ui ui) { m_ui = std::move(ui); }
    void setClient(AMFLoader *client);
    // The storage folder the collection files live in; without one none is read or written.
    void setStorageDir(const QString &storageDir) { m_storageDir = storageDir; }
    // Where the device clock minus the server clock (seconds) is read when an update is sent; its
    // sync time is shifted by it. None: no shift.
    void setDeviceTimeDelta(std::function<double()> delta) { m_deviceTimeDelta = std::move(delta); }

    bool hasCard(double cardID) const;
    void addCard(double cardID);
    void removeCard(double cardID);
    bool hasCardFromSet(double setID) const;
    void addSetToCollection(double setID);
    void setCollectionData(const QVariantMap &storedData, bool writeToDisk = true);
    void clearCollection();
    void syncCollection(bool forceFromLocal = false);
    int numCardsInCollection() const { return int(m_cards.size()); }

    // The owned ids in the order they became owned.
    QList<qint64> cardIDs() const { return m_cards; }
    QList<qint64> setIDs() const { return m_setIDs; }
    QList<qint64> pendingAdded() const { return m_added; }
    QList<qint64> pendingRemoved() const { return m_removed; }
    double lastSynced() const { return m_lastSynced; }
    // The file the collection in memory belongs to (relative to the storage directory).
    QString fileName() const { return m_fileName; }
    bool isLoading() const { return m_loading; }

    // Tests: a shorter quiet time before the write.
    void setWriteDelay(int ms) { m_writeTimer.setInterval(ms); }
    // Tests: a shorter wait for the whole-collection upload.
    void setSyncTimeout(int ms) { m_syncTimeout = ms; }

signals:
    // The collection file now holds the collection as it was at this moment.
    void fileWritten();

private:
    void load();
    // The signed-in user's file is missing or unreadable: the next update starts from 0.
    void forgetLastSynced();
    void onUserDataUpdated();
    void clear(bool announce);
    void announce();
    void onWriteTimer();
    void sendUpdate();
    QString storagePath(const QString &fileName) const;
    void onUpdateAnswer(const AMFLoaderEventPtr &event, quint64 generation, double sentAt);
    void onSyncAnswer(const AMFLoaderEventPtr &event, quint64 generation, double sentAt);
    // Writes the collection file now; false when it could not be written.
    bool writeFile();
    void showAlert(const QString &title, const QString &text, const QStringList &buttons,
                   std::function<void(const QString &)> answer);
    void showCaution();
    void alert(const QString &titleKey, const QString &textKey);
    // Writes the file that holds an answer's cards, then stores the time its call was sent.
    void storeLastSynced(double sentAt);
    bool signedIn() const;
    QString fileNameForRecord() const;
    QVariant appData(const QString &key) const;
    void setAppData(const QString &key, const QVariant &value);

    QPointer<TeskDB> m_db;
    QPointer<TeskUser> m_user;
    QPointer<BaseApplication> m_appData;
    QPointer<AMFLoader> m_client;
    std::function<double()> m_deviceTimeDelta;
    double m_userID = 0;
    bool m_cautioned = false;
    QList<qint64> m_cards;
    QSet<qint64> m_owned;
    QList<qint64> m_setIDs;
    QList<qint64> m_added;
    QList<qint64> m_removed;
    QTimer m_writeTimer;
    double m_lastSynced = 0;
    bool m_blocking = false;

    QString m_storageDir;
    QString m_fileName;        // empty until the first load
    bool m_loading = false;    // the file is being read
    bool m_fileBlocked = false; // an unreadable file under m_fileName could not be moved aside
    bool m_legacyUnsaved = false; // the older stored collection is held only in the app data
    int m_syncTimeout = SYNC_TIMEOUT_MS;
    quint64 m_generation = 0;  // changes with every load, so late answers find their collection gone
    Ui m_ui;
};
