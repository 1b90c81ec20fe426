#pragma once

#include <QString>

// A mail for the platform's composer: no attachments, one plain-text body.
struct MailMessage
{
    QString to;
    QString subject;
    QString body;
};

// The platform's mail composer. The composer takes over once compose() returns true; what the
// user does with the mail there is not reported back.
class MailComposer
{
public:
    virtual ~MailComposer() = default;

    virtual bool isSupported() const = 0;
    virtual bool canSendMail() const = 0;
    // False when nothing could take the mail.
    virtual bool compose(const MailMessage &message) = 0;
};
