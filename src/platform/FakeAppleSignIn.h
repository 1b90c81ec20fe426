#pragma once

#include "platform/AppleSignInService.h"

// Test double: records the scopes of each start and answers as the test scripts it.
class FakeAppleSignIn : public AppleSignInService
{
    Q_OBJECT

public:
    using AppleSignInService::AppleSignInService;

    bool supported = true;
    bool standIn = false;
    // What a start answers, later: a code, else an error text, else nothing.
    QString code;
    QString error;
    QList<QStringList> starts;

    bool isSupported() const override { return supported; }
    bool isDevelopmentStandIn() const override { return standIn; }
    void start(const QStringList &scopes) override;
};
