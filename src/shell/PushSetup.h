#pragma once

#include <QString>
#include <QVariantMap>

class AppStores;
class BaseApplication;

// Push notifications: once the user allows them the device registers, and each token it gets
// is kept with its date, named in the call header and sent to the server.
class PushSetup
{
public:
    static inline const QString NOTIFICATION_TOKEN = QStringLiteral("notification_token");
    static inline const QString NOTIFICATION_TOKEN_DATE = QStringLiteral("notification_token_date");

    explicit PushSetup(BaseApplication &store);

    // The client the token goes through and the user whose session the header names.
    void setStores(AppStores *stores) { m_stores = stores; }

    void onPushRegistrationChanged();
    void onPushTokenReceived(const QString &token);

private:
    BaseApplication &m_store;
    AppStores *m_stores = nullptr;
};
