/*
 * Checks how a mail becomes an .eml draft, from the encoding of single values up to a whole
 * message read back from disk. The static encoders are called directly with small tables. The
 * tests that write drafts give a composer a scratch folder and a lambda that takes the place of
 * opening the file, so what was opened and what was written can be compared. The attachment tests
 * parse the produced text again with parseEntity and parameter, so they check what a reader would
 * get and not just the raw bytes.
 */
#include "platform/DesktopMailComposer.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

TEST(MailComposer, QuotedPrintableKeepsTextReadableAndEncodesTheRest)
{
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
    // The katakana row shows the byte-wise rule: U+30AB is E3 82 AB in UTF-8, so one character
    // becomes three escapes. A tab passes as it is inside a line, while a space right before a
    // break becomes =20.
    for (const auto &c : cases)
        EXPECT_EQ(DesktopMailComposer::quotedPrintable(c.text), c.encoded) << c.what;

    // A long line is broken softly so that no line is longer than 76.
    const QByteArray longLine = DesktopMailComposer::quotedPrintable(QString(200, QLatin1Char('X')));
    // Splitting at the line feed leaves the carriage return on the piece, so a full line of 76
    // characters counts as 77 here.
    for (const QByteArray &line : longLine.split('\n'))
        EXPECT_LE(line.size(), 77);
    // A soft break is an equals sign followed by CRLF. Taking them all out must give back the 200
    // characters, so the breaks add nothing to the text. The replace works on a copy because it
    // changes its array in place.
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
    // The prefix =?UTF-8?B? is 10 characters and the closing ?= is 2, so the Base64 text starts at
    // 10 and is 12 shorter than the whole. Decoding gives the full input: the line break is
    // carried in encoded form, not dropped.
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
    // The first field, the recipient, is left empty here; the draft must still be written, with an
    // empty To header.
    ASSERT_TRUE(composer.compose({QString(), QStringLiteral("[Mirabind] QUELM Codes"), QStringLiteral("Line one\n\nAB=C")}));
    // Has to stop the test on failure, because first() below needs a non-empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), composer.lastFile());
    EXPECT_TRUE(composer.lastFile().startsWith(dir.path()));
    EXPECT_TRUE(composer.lastFile().endsWith(QLatin1String(".eml")));

    QFile file(composer.lastFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray eml = file.readAll();
    const qsizetype split = eml.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    // The two extra bytes keep the CRLF of the last header. After the split at line feeds that
    // header ends in a carriage return like the others, which is why the expected strings below
    // end in one.
    const QList<QByteArray> headers = eml.left(split + 2).split('\n');
    EXPECT_TRUE(headers.contains("To: \r"));
    EXPECT_TRUE(headers.contains("Subject: [Mirabind] QUELM Codes\r"));
    EXPECT_TRUE(headers.contains("Content-Type: text/plain; charset=UTF-8\r"));
    EXPECT_TRUE(headers.contains("Content-Transfer-Encoding: quoted-printable\r"));
    // The 4 skips the blank line's CRLF CRLF. The body comes out with a closing CRLF that the
    // given text did not have.
    EXPECT_EQ(eml.mid(split + 4), "Line one\r\n\r\nAB=3DC\r\n");
}

TEST(MailComposer, ADraftNothingOpensIsStillComposedAndNamedUntilTheNextMail)
{
    testsupport::ScratchDir dir;
    // Captured by reference, so setting it later changes the answer of the opener the composer
    // already holds.
    bool opens = false;
    DesktopMailComposer composer(dir.path(), [&](const QUrl &) { return opens; });
    // compose() returns true although the opener returned false: its result tells whether the
    // draft was made, and unopenedDraft() tells whether a program took it.
    ASSERT_TRUE(composer.compose({QString(), QStringLiteral("s"), QStringLiteral("b")}));
    EXPECT_EQ(composer.unopenedDraft(), composer.lastFile());
    EXPECT_TRUE(QFileInfo(composer.unopenedDraft()).isFile());

    opens = true;
    ASSERT_TRUE(composer.compose({QString(), QStringLiteral("s2"), QStringLiteral("b2")}));
    EXPECT_EQ(composer.unopenedDraft(), QString()) << "a program has this one";
}

TEST(MailComposer, ADraftThatCannotBeWrittenIsAFailure)
{
    testsupport::ScratchDir dir;
    // A file where the drafts' folder should be.
    QFile blocker(dir.file("mail"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    int opens = 0;
    // Counts its calls and would report success, so a false from compose() has to come from the
    // failed write and not from the opener.
    DesktopMailComposer composer(dir.path(), [&](const QUrl &) { return ++opens > 0; });
    EXPECT_FALSE(composer.compose({QString(), QStringLiteral("s"), QStringLiteral("b")}));
    EXPECT_EQ(composer.unopenedDraft(), QString());
    EXPECT_EQ(opens, 0);
}

namespace {

// One MIME entity read back: its headers by lower-cased name, and its body.
struct Entity
{
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Splits at the first blank line and reads one header per line, without joining folded lines. It
// returns a value, so it can use only the EXPECT checks, which record a failure and go on. A
// header name that occurs twice keeps its last value.
Entity parseEntity(const QByteArray &text)
{
    Entity entity;
    const qsizetype split = text.indexOf("\r\n\r\n");
    EXPECT_GE(split, 0) << text.constData();
    for (const QByteArray &line : text.left(split).split('\n')) {
        // The cut at the blank line takes away the last header's CRLF, so that line has no
        // carriage return to drop while the others do.
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        EXPECT_FALSE(trimmed.contains('\r')) << "a bare CR in a header";
        const qsizetype colon = trimmed.indexOf(':');
        EXPECT_GT(colon, 0) << "not a header line: " << trimmed.constData();
        entity.headers.insert(trimmed.left(colon).toLower(), trimmed.mid(colon + 1).trimmed());
    }
    entity.body = text.mid(split + 4);
    return entity;
}

// The value of a header parameter, in either its quoted or its RFC 2231 form.
QString parameter(const QByteArray &header, const QByteArray &name)
{
    // The split does not look at quotes, so a quoted value with a semicolon in it would be cut
    // there. The percent-encoded form has no such limit, since it writes a semicolon as %3B.
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (piece.startsWith(name + "=\""))
            return QString::fromUtf8(piece.mid(name.size() + 2).chopped(1));
        // The marker after the name, *=UTF-8'', is 9 characters long; the rest is percent-encoded
        // UTF-8.
        if (piece.startsWith(name + "*=UTF-8''"))
            return QString::fromUtf8(QByteArray::fromPercentEncoding(piece.mid(name.size() + 9)));
    }
    return {};
}

} // namespace

TEST(MailComposer, AttachmentsMakeAMultipartDraftThatReadsBack)
{
    // Holds all 256 byte values, NUL and invalid UTF-8 among them, then 300 more. These 556 bytes
    // make 744 Base64 characters, enough to need several lines.
    QByteArray log;
    for (int i = 0; i < 256; ++i)
        log += char(i);
    log += QByteArray(300, 'x');
    const MailMessage message{QStringLiteral("support@example.org"), QStringLiteral("Mirabind Debug Log"),
                              QStringLiteral("\n\nPlatform: iOS\nVersion: 1.2"),
                              {QStringLiteral("a@example.org"), QStringLiteral("b@example.org")},
                              {QStringLiteral("c@example.org")},
                              {{QStringLiteral("mirabind.log.txt"), QStringLiteral("text/plain"), log},
                               {QStringLiteral("empty.bin"), QStringLiteral("application/octet-stream"), {}}}};

    testsupport::ScratchDir dir;
    DesktopMailComposer composer(dir.path(), [](const QUrl &) { return true; });
    ASSERT_TRUE(composer.compose(message));
    QFile file(composer.lastFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Entity mail = parseEntity(file.readAll());

    EXPECT_EQ(mail.headers.value("to"), "support@example.org");
    EXPECT_EQ(mail.headers.value("cc"), "a@example.org, b@example.org");
    EXPECT_EQ(mail.headers.value("bcc"), "c@example.org");
    EXPECT_EQ(mail.headers.value("mime-version"), "1.0");
    const QByteArray type = mail.headers.value("content-type");
    ASSERT_TRUE(type.startsWith("multipart/mixed;")) << type.constData();
    const QByteArray boundary = parameter(type, "boundary").toLatin1();
    ASSERT_FALSE(boundary.isEmpty());

    // Preamble, the parts, then the closing delimiter with nothing but a line end after it.
    QList<QByteArray> pieces;
    const QByteArray delimiter = "\r\n--" + boundary;
    // A delimiter includes the line end before it. The added CRLF lets the first one match even
    // when the body starts with it.
    QByteArray rest = "\r\n" + mail.body;
    for (qsizetype at = rest.indexOf(delimiter); at >= 0; at = rest.indexOf(delimiter)) {
        pieces << rest.left(at);
        rest = rest.mid(at + delimiter.size());
    }
    ASSERT_TRUE(rest.startsWith("--\r\n")) << "no closing delimiter";
    ASSERT_EQ(pieces.size(), 4); // preamble, text, two attachments
    std::vector<Entity> parts;
    // Piece 0 is the preamble. Each later piece starts with the CRLF that ends its delimiter line,
    // which is cut off before parsing.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces.at(i).startsWith("\r\n"));
        parts.push_back(parseEntity(pieces.at(i).mid(2)));
    }

    EXPECT_EQ(parts[0].headers.value("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[0].headers.value("content-transfer-encoding"), "quoted-printable");
    // The line end before a delimiter belongs to the delimiter.
    EXPECT_EQ(parts[0].body, "\r\n\r\nPlatform: iOS\r\nVersion: 1.2");

    const struct
    {
        const char *type;
        const char *name;
        QByteArray data;
    } expected[] = {{"text/plain", "mirabind.log.txt", log}, {"application/octet-stream", "empty.bin", {}}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Part 0 is the text, so attachment i is part i + 1.
        const Entity &part = parts[i + 1];
        SCOPED_TRACE(expected[i].name);
        EXPECT_TRUE(part.headers.value("content-type").startsWith(QByteArray(expected[i].type) + ";"));
        EXPECT_EQ(parameter(part.headers.value("content-type"), "name"), expected[i].name);
        EXPECT_TRUE(part.headers.value("content-disposition").startsWith("attachment;"));
        EXPECT_EQ(parameter(part.headers.value("content-disposition"), "filename"), expected[i].name);
        EXPECT_EQ(part.headers.value("content-transfer-encoding"), "base64");
        for (const QByteArray &line : part.body.split('\n'))
            EXPECT_LE(line.size(), 77);
        EXPECT_EQ(QByteArray::fromBase64(QByteArray(part.body).replace("\r\n", "")), expected[i].data);
    }
}

TEST(MailComposer, OutsideTextCannotAddHeadersOrParts)
{
    const QString evilName = QStringLiteral("log\".txt\r\nBcc: spy@example.org\r\n\r\n--x\\カ;");
    const MailMessage message{QStringLiteral("a@example.org"), QStringLiteral("s"), QStringLiteral("b"),
                              {QStringLiteral("x@example.org\r\nBcc: spy@example.org")},
                              {},
                              {{evilName, QStringLiteral("text/plain\r\nX-Evil: 1"), "data"}}};
    // A fixed boundary makes the delimiters countable. The file name holds a header break, a blank
    // line and two dashes, none of which may add to the count of 3.
    const QByteArray eml = DesktopMailComposer::emlText(message, "=_fixed");
    for (const QByteArray &line : eml.split('\n')) {
        EXPECT_FALSE(line.startsWith("Bcc:")) << line.constData();
        EXPECT_FALSE(line.startsWith("X-Evil")) << line.constData();
    }
    const qsizetype delimiters = eml.count("--=_fixed");
    EXPECT_EQ(delimiters, 3); // text, attachment, closing

    const qsizetype at = eml.indexOf("--=_fixed\r\nContent-Type: application");
    ASSERT_GT(at, 0) << "a broken type is sent as plain bytes";
    // The delimiter line is 11 characters: two dashes, the 7 of the boundary and CRLF. The rest of
    // the message lands in the body, which is not looked at; the name must come back complete.
    const Entity part = parseEntity(eml.mid(at + 11));
    EXPECT_EQ(parameter(part.headers.value("content-type"), "name"), evilName);
    EXPECT_EQ(parameter(part.headers.value("content-disposition"), "filename"), evilName);

    // A plain ASCII name stays in quotes. A quote, a backslash or a non-ASCII character in the
    // value switches it to the percent-encoded form.
    const struct
    {
        QString value;
        QByteArray encoded;
    } parameters[] = {
        {QStringLiteral("mirabind.log.txt"), "filename=\"mirabind.log.txt\""},
        {QStringLiteral("a \"b\".txt"), "filename*=UTF-8''a%20%22b%22.txt"},
        {QStringLiteral("a\\b"), "filename*=UTF-8''a%5Cb"},
        {QStringLiteral("カ"), "filename*=UTF-8''%E3%82%AB"},
    };
    for (const auto &p : parameters)
        EXPECT_EQ(DesktopMailComposer::headerParameter("filename", p.value), p.encoded) << qPrintable(p.value);
}
