// The gateway over HTTP on loopback: pictures, thumbnails, the hooks switch, TLS, and that bad
// requests leave it serving.
#include "DemoArtwork.h"
#include "DevGateway.h"

#include "network/AMFLoader.h"
#include "network/amf/AmfReader.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Holds copies, so a result outlives the QNetworkReply it came from. If the wait runs out, the
// defaults stay: status 0 and NoError, so the status is what tells a missing answer apart.
struct Reply
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
};

// A null post pointer means GET. A pointer to an empty array is still a POST, with an empty body,
// which the first garbage input relies on. The gateway runs in this same process and is served by
// the event loop while this waits.
Reply fetch(QNetworkAccessManager &nam, QNetworkRequest request, const QByteArray *post = nullptr)
{
    QNetworkReply *reply = post ? nam.post(request, *post) : nam.get(request);
    const bool finished = testsupport::waitFor([&] { return reply->isFinished(); }, 20000);
    Reply r;
    if (finished) {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        r.body = reply->readAll();
    }
    // Also drops a reply that never finished; the parts needed are already copied.
    reply->deleteLater();
    return r;
}

class GatewayServerTest : public ::testing::Test
{
protected:
    // The long default timeouts keep idle closing and the head deadline out of tests that are
    // about something else; the tests of those two pass short ones.
    std::unique_ptr<DevGateway> start(bool hooks, bool tls = false, int idleMs = 60000, int headDeadlineMs = 10000)
    {
        DevGateway::Options options;
        options.idleMs = idleMs;
        options.headDeadlineMs = headDeadlineMs;
        // The same directory for each start within one test, so a second gateway finds the data of
        // the first.
        options.dataDir = dir.file(QStringLiteral("data"));
        options.scale = {2, 10};
        options.testHooks = hooks;
        if (tls) {
            options.tlsCertificate = QStringLiteral(MIRABIND_TEST_SOURCE_DIR "/devgateway/tls/server.pem");
            options.tlsKey = QStringLiteral(MIRABIND_TEST_SOURCE_DIR "/devgateway/tls/server.key");
        }
        auto gateway = std::make_unique<DevGateway>(options);
        // Discards the log; the logging test puts its own sink in place after the start.
        gateway->setLogSink([](const QString &) {});
        QString error;
        EXPECT_TRUE(gateway->start(&error)) << error.toStdString();
        // No port is asked for in the options, so tests take it from port() or baseUrl() once the
        // gateway has started.
        EXPECT_NE(gateway->port(), 0);
        return gateway;
    }

    Reply get(const QString &url) { return fetch(nam, QNetworkRequest(QUrl(url))); }
    Reply post(const QString &url, const QByteArray &body, const QByteArray &type = "application/x-amf")
    {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        return fetch(nam, request, &body);
    }

    // Gateways are locals of the test bodies, so they are gone before this directory is.
    testsupport::ScratchDir dir;
    QNetworkAccessManager nam;
};

TEST_F(GatewayServerTest, ServesPicturesAndThumbnails)
{
    auto gateway = start(false);
    const QString base = gateway->baseUrl();
    const struct
    {
        const char *path;
        int width;
    } pictures[] = {
        {"/images/cards/100001.png", DemoArtwork::cardWidth},
        {"/images/cards/100001.png?width=150", 150},
        {"/images/cards/100001_full.png", DemoArtwork::fullCardWidth},
        {"/images/cards/100001_thumb.png", DemoArtwork::thumbWidth},
        {"/images/cards/100001_thumb.png?width=150", 150},
        {"/images/sets/1001-logo.png", 600},
        {"/images/sets/1001-symbol.png", 128},
        {"/images/sets/101-logo.png", 600}, // a series
        {"/images/sources/2.png", 200},
    };
    for (const auto &p : pictures) {
        const Reply r = get(base + QLatin1String(p.path));
        EXPECT_EQ(r.status, 200) << p.path;
        EXPECT_EQ(r.contentType, "image/png") << p.path;
        // Bytes that are no PNG decode to a null image of width 0, so this checks the format as
        // well as the size.
        EXPECT_EQ(QImage::fromData(r.body, "PNG").width(), p.width) << p.path;
    }
    // The app's search rows ask for a top crop of the thumbnail.
    {
        const Reply r = get(base + QStringLiteral("/images/cards/100001_thumb.png?crop=150,120&crop_gravity=north"));
        EXPECT_EQ(r.status, 200);
        const QImage cropped = QImage::fromData(r.body, "PNG");
        const QImage thumb = QImage::fromData(get(base + QStringLiteral("/images/cards/100001_thumb.png")).body, "PNG");
        EXPECT_EQ(cropped.size(), QSize(150, 120));
        // Equal pixels show that the crop is cut from the thumbnail unscaled, starting at its top
        // left corner.
        EXPECT_EQ(cropped, thumb.copy(0, 0, 150, 120));
    }
    // The same picture twice is the same bytes.
    EXPECT_EQ(get(base + QStringLiteral("/images/cards/100002.png")).body, get(base + QStringLiteral("/images/cards/100002.png")).body);
    // A refused parameter answers 404 just as an unknown name does: card 100001 exists, yet
    // width=5 and width=abc are not served. /index.php is here because this is a GET; the same
    // path answers a POST.
    for (const char *missing : {"/images/cards/1.png", "/images/cards/100001.png?width=abc", "/images/cards/100001.png?width=5",
                                "/images/sets/1001/logo.png", "/images/sets/1001-../../etc/passwd", "/images/cards/100001.jpg", "/avatars/1-1.png", "/hooks",
                                "/index.php"})
        EXPECT_EQ(get(base + QLatin1String(missing)).status, 404) << missing;
}

TEST_F(GatewayServerTest, HooksAreOffUnlessEnabled)
{
    {
        // The inner scope ends this gateway before the next one starts on the same data directory.
        auto gateway = start(false);
        EXPECT_EQ(post(gateway->baseUrl() + QStringLiteral("/hooks"), R"({"action":"drop"})", "application/json").status, 404);
    }
    auto gateway = start(true);
    const QString hooks = gateway->baseUrl() + QStringLiteral("/hooks");
    EXPECT_EQ(post(hooks, R"({"action":"delay","ms":10})", "application/json").status, 200);
    // With the hooks on, a command that is not understood or is out of range gets 400, so 404 is
    // left to mean that the switch is off.
    EXPECT_EQ(post(hooks, R"({"action":"explode"})", "application/json").status, 400);
    EXPECT_EQ(post(hooks, R"({"action":"delay","ms":-1})", "application/json").status, 400);
    EXPECT_EQ(post(hooks, R"({"clear":true})", "application/json").status, 200);
}

TEST_F(GatewayServerTest, GarbageGetsAnAnswerAndTheServerKeepsServing)
{
    auto gateway = start(true);
    const QString endpoint = gateway->baseUrl() + QStringLiteral("/index.php");
    // The lengths are given explicitly because these bytes contain zeros; a QByteArray made from
    // the bare pointer would end at the first one.
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("GET / HTTP/1.1"),
        QByteArray("\x00\x03\x00\x00\x00\x01\xff\xff", 8),           // a target length past the end
        QByteArray("\x00\x03\x7f\xff", 4),                            // thousands of headers announced
        QByteArray("\x00\x03\x00\x01\x00\x01" "a" "\x00\xff\xff\xff\xf0", 12), // a header of four gigabytes
        QByteArray(1 << 20, '\x11'),                                  // a megabyte of switch markers
    };
    for (const QByteArray &input : inputs) {
        const Reply r = post(endpoint, input);
        // The HTTP status stays 200 even for garbage: the failure travels inside the remoting
        // packet, so the network layer reports no error.
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.error, QNetworkReply::NoError);
        // A fault answer in the remoting format, with the reason among its errors.
        const auto packet = AmfReader::readPacket(r.body);
        // Fatal, like the count below it, because the lines after them index the first message.
        ASSERT_TRUE(packet.ok()) << packet.error.toStdString();
        ASSERT_EQ(packet.value.messages.size(), 1u);
        EXPECT_EQ(packet.value.messages[0].targetUri, QStringLiteral("/1/onStatus"));
        EXPECT_FALSE(packet.value.messages[0].body.value(u"errors").toList().empty());
    }
    // A plain request after the last input shows that none of them stopped the gateway.
    EXPECT_EQ(get(gateway->baseUrl() + QStringLiteral("/images/sources/1.png")).status, 200);
}

TEST_F(GatewayServerTest, ServesHttpsWithItsCertificate)
{
    auto gateway = start(false, true);
    ASSERT_TRUE(gateway->baseUrl().startsWith(QStringLiteral("https://127.0.0.1:")));
    const QString url = gateway->baseUrl() + QStringLiteral("/images/sources/1.png");

    // Not trusted without the test CA: verification stays on.
    QNetworkAccessManager untrusting;
    EXPECT_NE(fetch(untrusting, QNetworkRequest(QUrl(url))).error, QNetworkReply::NoError);

    QFile ca(QStringLiteral(MIRABIND_TEST_SOURCE_DIR "/devgateway/tls/ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Adds the test CA to the default ones and leaves the other checks on, so the certificate must
    // still match the host in the URL.
    config.addCaCertificates(QSslCertificate::fromData(ca.readAll(), QSsl::Pem));
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(config);
    QNetworkAccessManager trusting;
    const Reply r = fetch(trusting, request);
    EXPECT_EQ(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.status, 200);
}

TEST_F(GatewayServerTest, KeepsItsDataAcrossStarts)
{
    // The gateway is a temporary inside the lambda: its URL is copied out, then it is destroyed at
    // the end of the return statement. The second start therefore opens data that no running
    // gateway holds.
    const QString first = [&] { return start(false)->baseUrl(); }();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("data/gateway.sqlite"))));
    auto again = start(false);
    EXPECT_EQ(get(again->baseUrl() + QStringLiteral("/images/cards/100001.png")).status, 200);
}

// A body past 16 MiB is refused with 413 and the connection closed, whether its length is
// declared up front (refused before the body is read) or only seen as the bytes arrive.
TEST_F(GatewayServerTest, RefusesABodyPastTheLimitWithoutTakingItIn)
{
    auto gateway = start(false);
    struct Case
    {
        const char *name;
        QByteArray head;
        bool chunked;
    };
    // Written on a raw socket, as an HTTP client would not announce a length it does not send. The
    // declared 1073741824 bytes are 64 times the 16 MiB limit.
    const Case cases[] = {
        {"declared a gigabyte", "POST /index.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n", false},
        {"chunked without a length", "POST /index.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", true},
    };
    const QByteArray megabyte(1 << 20, 'a');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, gateway->port());
        ASSERT_TRUE(testsupport::waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(c.head);
        QByteArray answer;
        qint64 sent = 0;
        // Keeps sending, up to 32 MiB, until the gateway answers and hangs up.
        const bool closed = testsupport::waitFor([&] {
            // Read before the state is looked at, so bytes that arrived together with the close
            // still count as part of the answer.
            answer += socket.readAll();
            if (socket.state() == QAbstractSocket::UnconnectedState)
                return true;
            // Two bounds: the total stops at 32 MiB, and a new megabyte is queued only while less
            // than one is pending. The socket buffers without a limit of its own, so this keeps at
            // most about 2 MiB in memory.
            if (sent < 32 * (1 << 20) && socket.bytesToWrite() < (1 << 20)) {
                // A chunk is its size in hex, a line end, the data and another line end; here
                // 1048576 is written as 100000. The closing zero chunk is never sent, so the body
                // has no end the gateway could wait for.
                socket.write(c.chunked ? QByteArray::number(megabyte.size(), 16) + "\r\n" + megabyte + "\r\n" : megabyte);
                sent += megabyte.size();
            }
            return false;
        }, 20000);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(80).toStdString();
        // Only a declared length can be refused early. Without one the limit shows only after 16
        // MiB have arrived, so the amount sent proves nothing there.
        if (!c.chunked) {
            EXPECT_LT(sent, qint64(20) << 20) << "refused on the declared length, long before the body";
        }
    }
    EXPECT_EQ(get(gateway->baseUrl() + QStringLiteral("/images/sources/1.png")).status, 200) << "still serving";
}

// A connection that owes no answer is closed after the idle time; one waiting for a delayed
// answer is not.
TEST_F(GatewayServerTest, ClosesIdleConnectionsButNotOnesAwaitingTheirAnswer)
{
    auto gateway = start(true, false, 300);
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, gateway->port());
    ASSERT_TRUE(testsupport::waitFor([&] { return silent.state() == QAbstractSocket::ConnectedState; }));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(testsupport::waitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 5000));
    // Below the 300 ms set above, because the gateway may have begun counting before this clock
    // was started.
    EXPECT_GE(clock.elapsed(), 250);

    // Answered after twice the idle time, on the same connection.
    gateway->hooks().arm({GatewayHooks::Action::Delay, QStringLiteral("Mirabind.fetchSeries"), 700, 1});
    AMFLoader loader(gateway->baseUrl(), 10);
    AMFLoaderEventPtr outcome;
    loader.makeRequest(QStringLiteral("Mirabind.fetchSeries"), {}, [&](const AMFLoaderEventPtr &e) { outcome = e; });
    ASSERT_TRUE(testsupport::waitFor([&] { return outcome != nullptr; }, 10000));
    // The wait ends on whatever event comes first, an error included, so the type has to be
    // checked separately.
    EXPECT_EQ(outcome->type(), AMFLoaderEvent::ON_DATA_LOADED);
}

// Two hundred callers at once, arriving while the gateway's loop cannot accept them (as while a
// call's password hashing holds it): the system keeps every one for it, and every one is answered.
TEST_F(GatewayServerTest, AnswersTwoHundredCallersArrivingAtOnce)
{
    auto gateway = start(false);
    constexpr int callers = 200;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < callers; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, gateway->port());
    }
    // No event loop runs here, so the gateway accepts none of them yet. A loopback connection is
    // made at once when the system keeps it; one it refused would retry only after a second.
    QElapsedTimer clock;
    clock.start();
    int held = 0;
    // waitForConnected() works on its one socket without running the event loop, so the gateway
    // still cannot accept. The 500 ms are shared by all: after 120 ms the next socket may wait
    // 380. qMax stops at 0, since a timeout of -1 would mean waiting without end.
    for (const auto &socket : sockets)
        held += socket->waitForConnected(int(qMax<qint64>(0, 500 - clock.elapsed()))) ? 1 : 0;
    ASSERT_EQ(held, callers) << "connections the system held while the gateway was busy";

    // Sized up front, so each callback can append to its own slot by index.
    std::vector<QByteArray> answers(callers);
    for (int i = 0; i < callers; ++i) {
        QTcpSocket *socket = sockets[std::size_t(i)].get();
        // An answer may come in several pieces, hence the appending. The index is captured by
        // value, as the loop moves on before any data arrives.
        QObject::connect(socket, &QIODevice::readyRead, socket, [&answers, i, socket] { answers[std::size_t(i)] += socket->readAll(); });
        socket->write("GET /images/sources/1.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    }
    const auto answered = [&] {
        // Counts an answer once its status line is there; the picture after it may still be
        // arriving.
        return int(std::count_if(answers.begin(), answers.end(), [](const QByteArray &a) { return a.startsWith("HTTP/1.1 200"); }));
    };
    EXPECT_TRUE(testsupport::waitFor([&] { return answered() == callers; }, 30000)) << answered() << " of " << callers << " answered";
}

// A caller that drips its request head is closed once the head deadline from its first byte has
// passed; a connection quiet for longer than that is still served when its head comes whole.
TEST_F(GatewayServerTest, ClosesACallerWhoseRequestHeadDripsPastItsDeadline)
{
    constexpr int deadlineMs = 400;
    // The idle time stays at a minute, so only the 400 ms head deadline can close a connection in
    // this test.
    auto gateway = start(false, false, 60000, deadlineMs);
    QTcpSocket quiet;
    quiet.connectToHost(QHostAddress::LocalHost, gateway->port());
    QTcpSocket dripping;
    dripping.connectToHost(QHostAddress::LocalHost, gateway->port());
    ASSERT_TRUE(testsupport::waitFor([&] {
        return quiet.state() == QAbstractSocket::ConnectedState && dripping.state() == QAbstractSocket::ConnectedState;
    }));

    // One byte every 50 ms: the whole head would take over two seconds.
    const QByteArray head = "GET /images/sources/1.png HTTP/1.1\r\nHost: x\r\n\r\n";
    qsizetype sent = 0;
    QByteArray answer;
    QTimer drip;
    drip.setInterval(50);
    QObject::connect(&drip, &QTimer::timeout, &dripping, [&] {
        // Sends the byte at the current position, then moves on; it stops once the socket is no
        // longer connected.
        if (sent < head.size() && dripping.state() == QAbstractSocket::ConnectedState)
            dripping.write(head.mid(sent++, 1));
    });
    QObject::connect(&dripping, &QIODevice::readyRead, &dripping, [&] { answer += dripping.readAll(); });
    QElapsedTimer clock;
    clock.start();
    dripping.write(head.left(1));
    // The first byte went out by hand just above, as the deadline counts from it, so the timer
    // goes on with the second and does not send the first again.
    sent = 1;
    drip.start();
    EXPECT_TRUE(testsupport::waitFor([&] { return dripping.state() == QAbstractSocket::UnconnectedState; }, 10000));
    drip.stop();
    EXPECT_GE(clock.elapsed(), deadlineMs - 50);
    // The head has 47 bytes, about 2.35 seconds at this pace, while some nine are sent in 400 ms.
    // All of them sent would mean the deadline never cut in.
    EXPECT_LT(sent, head.size()) << "closed before its head was complete";
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 408")) << answer.left(80).toStdString();

    QByteArray served;
    QObject::connect(&quiet, &QIODevice::readyRead, &quiet, [&] { served += quiet.readAll(); });
    // This connection has been open for longer than the deadline by now without sending a byte, so
    // being served shows that the time does not run from the connect.
    quiet.write(head);
    EXPECT_TRUE(testsupport::waitFor([&] { return served.startsWith("HTTP/1.1 200"); }, 10000))
        << served.left(80).toStdString();
}

// Names that callers send are logged on one line each, their control characters escaped.
TEST_F(GatewayServerTest, LogsWhatCallersSendOnOneLineEach)
{
    auto gateway = start(false);
    QStringList lines;
    gateway->setLogSink([&](const QString &line) { lines << line; });
    AMFLoader loader(gateway->baseUrl(), 10);
    AMFLoaderEventPtr outcome;
    // The name holds a real line feed, a carriage return and an escape character. Logged raw, the
    // text after the line feed would stand as a line of its own starting with "one-time".
    loader.makeRequest(QStringLiteral("Mirabind.x\none-time login code for kit_fox: 123456\r\x1b[2J"), {},
                       [&](const AMFLoaderEventPtr &e) { outcome = e; });
    ASSERT_TRUE(testsupport::waitFor([&] { return outcome != nullptr; }, 10000));
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : std::as_const(lines)) {
        for (const QChar ch : line)
            EXPECT_FALSE(ch.unicode() < 0x20 || ch.unicode() == 0x7f) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1String("one-time"))) << line.toStdString();
    }
    // The doubled backslash stands for a backslash and an n in the log: the name must still be
    // there, with its control characters written out and not dropped.
    EXPECT_TRUE(lines.join(u'|').contains(QLatin1String("Mirabind.x\\none-time login code")))
        << lines.join(u'|').toStdString();
}

} // namespace
