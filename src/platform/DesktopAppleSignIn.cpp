/*
 * Answers start() with one queued signal: failed when no user name is configured, otherwise
 * authorized with a code made from that name.
 */
#include "platform/DesktopAppleSignIn.h"

#include <QMetaObject>

DesktopAppleSignIn::DesktopAppleSignIn(const QString &developmentUser, QObject *parent)
    : AppleSignInService(parent)
    , m_user(developmentUser)
{
}

QString DesktopAppleSignIn::developmentCode(const QString &user)
{
    return QStringLiteral("dev-apple:") + user;
}

void DesktopAppleSignIn::start(const QStringList &)
{
    if (!isSupported()) {
        QMetaObject::invokeMethod(this, [this] { emit failed(QStringLiteral("Sign in with Apple is not available on this device")); },
                                  Qt::QueuedConnection);
        return;
    }
    // The name "anna" gives "dev-apple:anna". A queued call is dropped if this object is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] { emit authorized(developmentCode(m_user)); }, Qt::QueuedConnection);
}
