#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class AMFLoader;
class BaseApplication;

// Push notifications: once the user allows them the device registers, and each token it gets
// is kept with its date, named in the call header and sent to the server.
class PushSetup
{
public:
    static inline const QString NOTIFICATION_TOKEN = QStringLiteral("notification_token");
    static inline const QString NOTIFICATION_TOKEN_DATE = QStringLiteral("notification_token_date");

    struct Hooks
    {
        std::function<AMFLoader *()> client;
        // The "app" header for the current session.
        std::function<QVariantMap()> appHeader;
    };

    PushSetup(BaseApplication &store, Hooks hooks);

    void onPushRegistrationChanged();
    void onPushTokenReceived(const QString &token);

private:
    BaseApplication &m_store;
    Hooks m_hooks;
};
