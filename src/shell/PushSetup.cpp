/*
 * Registers the device once notifications are authorised, and passes a received token to the
 * application's data, the call header and the server, in that order.
 */
#include "shell/PushSetup.h"

#include "core/BaseApplication.h"
#include "network/AMFLoader.h"
#include "platform/PlatformServices.h"
#include "platform/PushService.h"

#include <QDateTime>

PushSetup::PushSetup(BaseApplication &store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

void PushSetup::onPushRegistrationChanged()
{
    PushService &push = PlatformServices::push();
    if (push.authorisationStatus() == PushService::Authorisation::Authorised)
        push.registerForNotifications();
}

void PushSetup::onPushTokenReceived(const QString &token)
{
    if (token.isEmpty())
        return;
    m_store.setApplicationData(NOTIFICATION_TOKEN, token);
    // Milliseconds become seconds with a fraction: 1500 is stored as 1.5.
    m_store.setApplicationData(NOTIFICATION_TOKEN_DATE, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    QVariantMap header = m_hooks.appHeader();
    header.insert(NOTIFICATION_TOKEN, token);
    AMFLoader *client = m_hooks.client();
    // The header is set first, so that it is in place when the call is made.
    client->addHeader(QStringLiteral("app"), header);
    client->callMethod(QStringLiteral("Mirabind.registerPushToken"), {token});
}
