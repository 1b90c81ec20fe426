/*
 * Turns a mail into an .eml draft on disk. emlText() assembles headers, body and attachments as
 * bytes through static helpers that keep no state; compose() writes those bytes to a time-stamped
 * file and passes it to the opener. The result of compose() tells whether the file was written,
 * while an opener that refuses it shows only in unopenedDraft().
 */
#include "platform/DesktopMailComposer.h"

#include "core/StorageFiles.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

DesktopMailComposer::DesktopMailComposer(const QString &storageDir, Opener opener)
    : m_dir(QDir(storageDir).filePath(QStringLiteral("mail")))
    , m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QByteArray DesktopMailComposer::encodeHeader(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // CR and LF lie below 0x20, so a value with a line break is encoded and cannot begin a header
    // line of its own. Bytes of non-ASCII letters fail the range whether char is signed or not.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    // "=?" would read as the start of an encoded word.
    if (plain && !utf8.contains("=?"))
        return utf8;
    // For example "Café" is the bytes 43 61 66 C3 A9 and becomes =?UTF-8?B?Q2Fmw6k=?=.
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

QByteArray DesktopMailComposer::quotedPrintable(const QString &text)
{
    QString normalised = text;
    // The pair has to go first: replacing single CRs before it would turn each CRLF into two line
    // breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray utf8 = normalised.toUtf8();
    QByteArray out;
    int lineLength = 0;
    // A piece is one literal character or a whole three-character escape, so a soft break never
    // splits an escape. At 73 characters "=C3" would reach 76 and leave no room for the "=", so it
    // moves to the next line.
    const auto append = [&](const QByteArray &piece) {
        // Soft break: a line holds at most 76 characters, "=" included.
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += int(piece.size());
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = uchar(utf8.at(i));
        if (c == '\n') {
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        // The last byte counts as a line end too, because emlText() puts a CRLF right after the
        // body.
        const bool lineEnd = i + 1 == utf8.size() || utf8.at(i + 1) == '\n';
        // Spaces and tabs before a line break would be lost on the way.
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd);
        // Escapes always have two digits: a tab before a line break becomes =09, and "é" becomes
        // =C3=A9.
        if (literal)
            append(QByteArray(1, char(c)));
        else
            append("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

QByteArray DesktopMailComposer::headerParameter(const QByteArray &name, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // Quotes and backslashes would need escaping inside the quoted form, so they take the encoded
    // form as well.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (plain)
        return name + "=\"" + utf8 + '"';
    // "é.txt" gives name*=UTF-8''%C3%A9.txt. The listed characters may stay as they are; "'", "*"
    // and "%" are not among them, as they have a meaning in this syntax.
    return name + "*=UTF-8''" + utf8.toPercentEncoding("!#$&+-.^_`|~");
}

namespace {

QByteArray addressList(const QStringList &addresses)
{
    QByteArrayList encoded;
    for (const QString &address : addresses)
        encoded << DesktopMailComposer::encodeHeader(address);
    return encoded.join(", ");
}

// A type/subtype made of token characters only; anything else is sent as plain bytes.
QByteArray mimeType(const QString &type)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    return valid.match(type).hasMatch() ? type.toLatin1() : QByteArrayLiteral("application/octet-stream");
}

QByteArray base64Lines(const QByteArray &data)
{
    // 60 bytes give 80 characters, hence one line of 76 and one of 4. Empty data gives no line at
    // all.
    const QByteArray encoded = data.toBase64();
    QByteArrayList lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines << encoded.mid(i, 76);
    return lines.join("\r\n");
}

} // namespace

QByteArray DesktopMailComposer::emlText(const MailMessage &message, const QByteArray &boundary)
{
    QByteArray eml;
    eml += "To: " + encodeHeader(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        eml += "Cc: " + addressList(message.cc) + "\r\n";
    if (!message.bcc.isEmpty())
        eml += "Bcc: " + addressList(message.bcc) + "\r\n";
    eml += "Subject: " + encodeHeader(message.subject) + "\r\n";
    // Mail programs open a file marked unsent as a draft, ready to send.
    eml += "X-Unsent: 1\r\n";
    eml += "MIME-Version: 1.0\r\n";
    // These two lines serve as headers of the mail itself without attachments, and as headers of
    // the first part with them.
    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n";
    if (message.attachments.isEmpty()) {
        // textHeaders ends its own last line, so the extra CRLF forms the blank line that
        // separates headers from body.
        eml += textHeaders + "\r\n" + quotedPrintable(message.body) + "\r\n";
        return eml;
    }
    // "=_" never occurs in quoted-printable or base64 text, so no part can hold the boundary.
    const QByteArray separator = boundary.isEmpty()
        ? "=_part_" + QUuid::createUuid().toByteArray(QUuid::Id128)
        : boundary;
    eml += "Content-Type: multipart/mixed; boundary=\"" + separator + "\"\r\n\r\n";
    eml += "--" + separator + "\r\n" + textHeaders + "\r\n" + quotedPrintable(message.body) + "\r\n";
    for (const MailAttachment &attachment : message.attachments) {
        eml += "--" + separator + "\r\n";
        eml += "Content-Type: " + mimeType(attachment.mimeType) + "; " + headerParameter("name", attachment.name) + "\r\n";
        eml += "Content-Disposition: attachment; " + headerParameter("filename", attachment.name) + "\r\n";
        eml += "Content-Transfer-Encoding: base64\r\n\r\n";
        // The line end before a delimiter belongs to the delimiter, so an empty part still has one.
        eml += base64Lines(attachment.data) + "\r\n";
    }
    // The two hyphens after the separator mark the end of the last part.
    eml += "--" + separator + "--\r\n";
    return eml;
}

bool DesktopMailComposer::compose(const MailMessage &message)
{
    // Cleared before anything can fail, so an earlier mail's draft is not reported for this one.
    // m_lastFile, in contrast, keeps its value on failure.
    m_unopened.clear();
    if (!StorageFiles::makePath(m_dir)) {
        qWarning("DesktopMailComposer: cannot make %s", qPrintable(m_dir));
        return false;
    }
    // UTC with fixed-width fields makes the file names sort by time, unaffected by clock changes
    // for summer time.
    const QString name = QStringLiteral("mail-%1.eml").arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
    const QString path = QDir(m_dir).filePath(name);
    QSaveFile file(path);
    // The checks stop at the first failure, so commit() is not reached after a failed write.
    if (!StorageFiles::openForWriting(file) || file.write(emlText(message)) < 0 || !file.commit()) {
        qWarning("DesktopMailComposer: cannot write %s", qPrintable(path));
        return false;
    }
    m_lastFile = path;
    // A refusing opener is no failure: the draft exists, and its path is kept for the caller.
    if (!m_opener(QUrl::fromLocalFile(path)))
        m_unopened = path;
    return true;
}
