#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A file sent with a mail: its bytes, the name it goes under and its MIME type.
struct MailAttachment
{
    QString name;
    QString mimeType;
    QByteArray data;
};

// A mail for the platform's composer: one plain-text body, copy and blind-copy lists, attachments.
struct MailMessage
{
    QString to;
    QString subject;
    QString body;
    QStringList cc = {};
    QStringList bcc = {};
    QList<MailAttachment> attachments = {};
};

// The platform's mail composer. The composer takes over once compose() returns true; what the
// user does with the mail there is not reported back.
class MailComposer
{
public:
    virtual ~MailComposer() = default;

    virtual bool isSupported() const = 0;
    virtual bool canSendMail() const = 0;
    // False when nothing could take the mail. A draft written that no program opened counts as
    // taken; unopenedDraft() then names its file.
    virtual bool compose(const MailMessage &message) = 0;
    // The draft file of the last compose() that the user still has to open; empty when a
    // program took the mail.
    virtual QString unopenedDraft() const { return {}; }
};
