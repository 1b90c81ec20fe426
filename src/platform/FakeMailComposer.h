#pragma once

#include "platform/MailComposer.h"

#include <QList>

// Test double: records every mail it is given and answers as told.
class FakeMailComposer : public MailComposer
{
public:
    bool supported = true;
    bool canSend = true;
    bool composeResult = true;
    // What unopenedDraft() names after a compose().
    QString draftLeft;
    QList<MailMessage> composed;

    bool isSupported() const override { return supported; }
    bool canSendMail() const override { return canSend; }
    bool compose(const MailMessage &message) override
    {
        composed << message;
        return composeResult;
    }
    QString unopenedDraft() const override { return draftLeft; }
};
