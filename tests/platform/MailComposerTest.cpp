/*
 * Checks how a mail draft is encoded, written to disk and handed to an opener. The two static
 * encoders are tried alone first, then compose runs them together and the resulting .eml file is
 * read back byte by byte. The opener is a callback, so no mail program is started, and its return
 * value decides whether compose succeeds.
 */
#include "platform/DesktopMailComposer.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(MailComposer, QuotedPrintableKeepsTextReadableAndEncodesTheRest)
{
    // Text is turned into UTF-8 before it is escaped, so one katakana letter becomes three =XX
    // groups. A space at the end of a line is escaped because mail transport may strip it, while a
    // tab inside a line stays as it is.
    const struct
    {
        const char *what;
        QString text;
        QByteArray encoded;
    } cases[] = {
        {"plain codes pass through", QStringLiteral("ABC-123"), "ABC-123"},
        {"line breaks become CRLF", QStringLiteral("A\nB\r\nC\rD"), "A\r\nB\r\nC\r\nD"},
        {"an equals sign is encoded", QStringLiteral("a=b"), "a=3Db"},
        {"UTF-8 bytes are encoded", QStringLiteral("カ"), "=E3=82=AB"},
        {"a space before a break is kept", QStringLiteral("A \nB"), "A=20\r\nB"},
        {"control characters are encoded", QStringLiteral("A\tB\x01"), "A\tB=01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopMailComposer::quotedPrintable(c.text), c.encoded) << c.what;

    // A long line is broken softly so that no line is longer than 76.
    const QByteArray longLine = DesktopMailComposer::quotedPrintable(QString(200, QLatin1Char('X')));
    // Splitting at the line feed leaves the carriage return on each piece, so 76 characters show
    // up here as 77.
    for (const QByteArray &line : longLine.split('\n'))
        EXPECT_LE(line.size(), 77);
    // Taking out the soft breaks must restore the text exactly, which shows that none of the 200
    // characters was lost or doubled.
    EXPECT_EQ(QByteArray(longLine).replace("=\r\n", ""), QByteArray(200, 'X'));
}

TEST(MailComposer, HeadersCannotBeBrokenOutOf)
{
    EXPECT_EQ(DesktopMailComposer::encodeHeader(QStringLiteral("[Mirabind] QUELM Codes")), "[Mirabind] QUELM Codes");
    // A line break in a header value would start a header of its own.
    const QByteArray injected = DesktopMailComposer::encodeHeader(QStringLiteral("x\r\nBcc: someone@example.org"));
    EXPECT_FALSE(injected.contains('\n'));
    EXPECT_FALSE(injected.contains('\r'));
    EXPECT_TRUE(injected.startsWith("=?UTF-8?B?"));
    // The encoded word has a ten-character prefix and ends in two characters, ?=, so the Base64
    // part is the size less 12, starting at 10.
    EXPECT_EQ(QByteArray::fromBase64(injected.mid(10, injected.size() - 12)), "x\r\nBcc: someone@example.org");
}

TEST(MailComposer, WritesADraftAndOpensIt)
{
    testsupport::ScratchDir dir;
    QList<QUrl> opened;
    DesktopMailComposer composer(dir.path(), [&](const QUrl &url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(composer.compose({QString(), QStringLiteral("[Mirabind] QUELM Codes"), QStringLiteral("Line one\n\nAB=C")}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), composer.lastFile());
    EXPECT_TRUE(composer.lastFile().startsWith(dir.path()));
    EXPECT_TRUE(composer.lastFile().endsWith(QLatin1String(".eml")));

    QFile file(composer.lastFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray eml = file.readAll();
    const qsizetype split = eml.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    // The two extra bytes keep the line end of the last header, so every header ends in a carriage
    // return after the split.
    const QList<QByteArray> headers = eml.left(split + 2).split('\n');
    EXPECT_TRUE(headers.contains("To: \r"));
    EXPECT_TRUE(headers.contains("Subject: [Mirabind] QUELM Codes\r"));
    EXPECT_TRUE(headers.contains("Content-Type: text/plain; charset=UTF-8\r"));
    EXPECT_TRUE(headers.contains("Content-Transfer-Encoding: quoted-printable\r"));
    // The body starts after the four bytes of the blank line. It gains a closing line break that
    // the given text did not have.
    EXPECT_EQ(eml.mid(split + 4), "Line one\r\n\r\nAB=3DC\r\n");
}

TEST(MailComposer, NothingToOpenTheDraftIsAFailure)
{
    testsupport::ScratchDir dir;
    DesktopMailComposer composer(dir.path(), [](const QUrl &) { return false; });
    EXPECT_FALSE(composer.compose({QString(), QStringLiteral("s"), QStringLiteral("b")}));
}
