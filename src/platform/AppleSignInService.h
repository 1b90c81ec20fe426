#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Sign in with Apple: one sign-in at a time, answered by authorized (the credential's
// authorization code) or failed (a text for the user). Notices always come later, never
// inside start().
class AppleSignInService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    // A development stand-in is offered on any platform; the real service only on iOS.
    virtual bool isDevelopmentStandIn() const { return false; }
    virtual void start(const QStringList &scopes) = 0;

    // Where the sign-in buttons show.
    bool offered(bool isiOS) const { return isSupported() && (isiOS || isDevelopmentStandIn()); }

signals:
    void authorized(const QString &authorizationCode);
    void failed(const QString &errorText);
};
