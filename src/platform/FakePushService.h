#pragma once

#include "platform/PushService.h"

#include <QStringList>

#include <functional>

// Test double: records configure, setup and registration requests; the test plays the
// platform's notices with setAuthorisation and deliverToken.
class FakePushService : public PushService
{
    Q_OBJECT

public:
    using PushService::PushService;

    bool supported = true;
    QStringList calls;
    std::function<void(const QString &)> recorder;
    PushConfiguration configuration;

    // Sets the status and announces AUTHORISATION_CHANGED.
    void setAuthorisation(Authorisation status);
    // Announces REGISTRATION_SUCCEEDED (or REGISTRATION_CHANGED) with the token.
    void deliverToken(const QString &token, bool changed = false);

    bool isSupported() const override { return supported; }
    void configure(const PushConfiguration &configuration) override;
    void setup() override;
    Authorisation authorisationStatus() const override { return m_status; }
    void registerForNotifications() override;

private:
    void record(const QString &call);

    Authorisation m_status = Authorisation::NotDetermined;
};
