/*
 * Asks for push registration once the user has authorised it, then stores each token received and
 * sends it to the server through the stores' client.
 */
#include "shell/PushSetup.h"

#include "core/BaseApplication.h"
#include "network/AMFLoader.h"
#include "objects/TeskUser.h"
#include "ui/base/AppStores.h"
#include "platform/PlatformServices.h"
#include "platform/PushService.h"

#include <QDateTime>

PushSetup::PushSetup(BaseApplication &store)
    : m_store(store)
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
    // Stored before the client is looked up, so the token is kept even when there is nothing to
    // send it with.
    m_store.setApplicationData(NOTIFICATION_TOKEN, token);
    // Milliseconds become seconds with a fraction: 1500 is stored as 1.5.
    m_store.setApplicationData(NOTIFICATION_TOKEN_DATE, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    AMFLoader *client = m_stores ? m_stores->amfLoader() : nullptr;
    if (!client)
        return;
    TeskUser *user = m_stores->user();
    QVariantMap header = BaseApplication::appHeader(true, user ? user->sessionID() : QString());
    header.insert(NOTIFICATION_TOKEN, token);
    // Set before the call so that the call goes out under the header naming the token.
    client->addHeader(QStringLiteral("app"), header);
    client->callMethod(QStringLiteral("Mirabind.registerPushToken"), {token});
}
