#pragma once

#include "platform/MailComposer.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

// The desktop's composer: the mail is written as a standard draft (.eml, MIME-encoded) into the
// storage folder and handed to the desktop's handler for that file type. The written draft is
// the composed mail, also when no handler opened it.
class DesktopMailComposer : public MailComposer
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    // The opener is QDesktopServices::openUrl unless given.
    explicit DesktopMailComposer(const QString &storageDir, Opener opener = {});

    bool isSupported() const override { return true; }
    bool canSendMail() const override { return true; }
    bool compose(const MailMessage &message) override;
    QString unopenedDraft() const override { return m_unopened; }

    // The file of the last compose() that wrote one.
    QString lastFile() const { return m_lastFile; }

    // The draft as bytes: headers with encoded words, a quoted-printable UTF-8 body, CRLF line
    // ends throughout; with attachments a multipart/mixed draft whose parts are separated by
    // `boundary` (the composer picks a fresh one when it is empty).
    static QByteArray emlText(const MailMessage &message, const QByteArray &boundary = {});
    // A header value: as it is when it is printable ASCII, else one RFC 2047 "B" encoded word.
    static QByteArray encodeHeader(const QString &value);
    // RFC 2045 quoted-printable of UTF-8 text; "\n", "\r\n" and "\r" become CRLF line breaks.
    static QByteArray quotedPrintable(const QString &text);
    // A MIME header parameter: name="value" when the value is printable ASCII without quotes or
    // backslashes, else the RFC 2231 form name*=UTF-8''percent-encoded.
    static QByteArray headerParameter(const QByteArray &name, const QString &value);

private:
    QString m_dir;
    Opener m_opener;
    QString m_lastFile;
    QString m_unopened;
};
