/*
 * Logs requests and sends notices only when the test asks: setup and registerForNotifications
 * leave the status alone and dispatch nothing.
 */
#include "platform/FakePushService.h"

void FakePushService::record(const QString &call)
{
    calls.append(call);
    if (recorder)
        recorder(QStringLiteral("push.") + call);
}

void FakePushService::setAuthorisation(Authorisation status)
{
    // Set before the notice, so a listener asking authorisationStatus() gets the new value.
    m_status = status;
    dispatchEvent(AUTHORISATION_CHANGED);
}

void FakePushService::deliverToken(const QString &token, bool changed)
{
    dispatchEvent(changed ? REGISTRATION_CHANGED : REGISTRATION_SUCCEEDED, token);
}

void FakePushService::configure(const PushConfiguration &c)
{
    configuration = c;
    QStringList channels;
    for (const NotificationChannel &channel : c.channels)
        channels.append(channel.id + QLatin1Char('/') + channel.name);
    // Channels a/News and b/Tips for service x in the foreground log as
    // "configure(x,foreground,a/News;b/Tips)".
    record(QStringLiteral("configure(%1,%2,%3)")
               .arg(c.serviceType, c.showInForeground ? QStringLiteral("foreground") : QStringLiteral("background"),
                    channels.join(QLatin1Char(';'))));
}

void FakePushService::setup()
{
    record(QStringLiteral("setup"));
}

void FakePushService::registerForNotifications()
{
    record(QStringLiteral("registerForNotifications"));
}
