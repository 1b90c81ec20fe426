#pragma once

#include "platform/PushService.h"

// Desktop has no push service: unsupported, never authorised, no token.
class DesktopPushService : public PushService
{
    Q_OBJECT

public:
    using PushService::PushService;

    bool isSupported() const override { return false; }
    void configure(const PushConfiguration &) override {}
    void setup() override {}
    Authorisation authorisationStatus() const override { return Authorisation::Unknown; }
    void registerForNotifications() override {}
};
