#pragma once

#include "platform/AppleSignInService.h"

// No Apple sign-in on the desktop, unless the development setting "dev_apple_signin" names an
// Apple user: then every sign-in succeeds at once with the development gateway's code for that
// user ("dev-apple:<name>").
class DesktopAppleSignIn : public AppleSignInService
{
    Q_OBJECT

public:
    // An empty name: unsupported.
    explicit DesktopAppleSignIn(const QString &developmentUser, QObject *parent = nullptr);

    bool isSupported() const override { return !m_user.isEmpty(); }
    bool isDevelopmentStandIn() const override { return isSupported(); }
    void start(const QStringList &scopes) override;

    static QString developmentCode(const QString &user);

private:
    QString m_user;
};
