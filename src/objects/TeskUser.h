#pragma once

#include "core/EventDispatcher.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

// The current user, signed in or not, for the whole run. The record is kept in the application
// data under "user" of the application object it is given; its session id is kept apart, in the
// secure store it is handed. Without an application object nothing is restored or stored.
class BaseApplication;
class SecureStore;

class TeskUser : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString EVENT_USER_DATA_UPDATED = QStringLiteral("user_data_updated");
    static inline const QString EVENT_AVATAR_UPDATED = QStringLiteral("user_avatar_updated");
    static inline const QString STORE_KEY = QStringLiteral("user");
    static inline const QString SESSION_SECRET_KEY = QStringLiteral("sessionid");

    // Where the session id is kept, as it is at the moment of asking; none keeps no session.
    using Secrets = std::function<SecureStore *()>;

    // Restores the stored record.
    explicit TeskUser(BaseApplication *appData = nullptr, Secrets secrets = {}, QObject *parent = nullptr);
    // Starts from a user row (stored too).
    explicit TeskUser(const QVariantMap &userData, BaseApplication *appData = nullptr, Secrets secrets = {},
                      QObject *parent = nullptr);

    void setUserData(const QVariantMap &userData, const QString &sessionid = {}, bool saveToDisk = true);
    void clearUserData(bool saveToDisk = true);
    void setAppleID(const QString &value);

    QString sessionID() const { return m_sessionID; }
    // Every assignment announces, also of the same id.
    void setSessionID(const QString &sessionID);

    bool loggedIn() const;

    // The stored form, without the session id.
    QVariantMap storedForm() const;

    double userid;
    QString username;
    QString email;
    QString avatar_url;
    double date_registered;
    bool is_confirmed = false;
    bool is_banned = false;
    bool can_change_username = false;
    QString fbuid;
    QString appleid;

private:
    void restore();
    void store();

    SecureStore *secrets() const { return m_secrets ? m_secrets() : nullptr; }

    QPointer<BaseApplication> m_appData;
    Secrets m_secrets;
    QString m_sessionID;
};
