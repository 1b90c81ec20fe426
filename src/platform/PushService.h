#pragma once

#include "core/EventDispatcher.h"

#include <QList>
#include <QString>

struct NotificationChannel
{
    QString id;
    QString name; // shown in the device's notification settings
};

// What the app asks of the push service: FCM, shown also while the app is in front, one channel.
struct PushConfiguration
{
    QString serviceType = QStringLiteral("fcm");
    bool showInForeground = true;
    QList<NotificationChannel> channels{{QStringLiteral("updates"), QStringLiteral("Mirabind Updates")}};
};

// Push notifications: configuration, the user's authorisation and the registration token.
// Notices are events on the service: AUTHORISATION_CHANGED (no data), REGISTRATION_SUCCEEDED
// and REGISTRATION_CHANGED (data: the token text).
class PushService : public EventDispatcher
{
    Q_OBJECT

public:
    enum class Authorisation { NotDetermined, Authorised, Denied, Provisional, Unknown };
    Q_ENUM(Authorisation)

    static inline const QString AUTHORISATION_CHANGED = QStringLiteral("authorisation:changed");
    static inline const QString REGISTRATION_SUCCEEDED = QStringLiteral("registration:succeeded");
    static inline const QString REGISTRATION_CHANGED = QStringLiteral("registration:changed");

    explicit PushService(QObject *parent = nullptr);

    virtual bool isSupported() const = 0;
    virtual void configure(const PushConfiguration &configuration) = 0;
    // Starts the service with the configuration given last.
    virtual void setup() = 0;
    virtual Authorisation authorisationStatus() const = 0;
    // Asks the platform for a token; the answer comes as a registration notice.
    virtual void registerForNotifications() = 0;
};
