/*
 * Drives AMFLoader against a loopback HTTP server that plays the gateway, and checks what callers
 * and listeners get to see. A server handler decodes a request into a Call, builds a reply with
 * envelope() and answer(), and writes it with sendAmf(), or keeps the responder to reply later.
 * Outcomes puts callback and listener deliveries into one ordered log, so a test waits for the log
 * to reach a size and then compares its text. That order is part of what is checked: results and
 * time-outs reach the callback first, errors and faults the listeners first. Tests whose gateway
 * replies install the handler before they make a call.
 */
#include "network/AMFLoader.h"
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSize>
#include <QSslCertificate>
#include <QTcpServer>

using testsupport::waitFor;

namespace {

// One call as the gateway saw it.
struct Call
{
    // Kept whole, so that tests can also check the version, the headers and the target.
    AmfPacket packet;
    // Taken from the "id" member of the "request" header; stays empty if the packet has no such
    // header.
    QString id;
    // The address a reply has to be sent to, such as "/1"; answer() derives its target from it.
    QString responseUri;
    // Body of the first message: the list of arguments, in the order the caller gave them.
    AmfValue arguments;
};

// Uses EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
// functions. After a failed read the test is marked as failed, and decoding goes on with whatever
// value the result holds.
Call decode(const LoopbackHttpServer::Request &request)
{
    Call call;
    const auto read = AmfReader::readPacket(request.body);
    EXPECT_TRUE(read.ok()) << read.error.toStdString();
    call.packet = read.value;
    for (const AmfHeader &header : call.packet.headers) {
        if (header.name == "request")
            call.id = header.value.value(u"id").toString();
    }
    // Guards the index below: a packet without messages leaves responseUri and arguments at their
    // defaults.
    if (!call.packet.messages.empty()) {
        call.responseUri = call.packet.messages[0].responseUri;
        call.arguments = call.packet.messages[0].body;
    }
    return call;
}

// Builds the gateway's usual answer body. With id "x" and status false it holds requestID "x",
// status false and the fixed members below; with an empty id it has no requestID member at all,
// which is how the tests make an answer that names no call.
AmfValue envelope(const QString &id, bool status = true)
{
    AmfValue::Members members;
    if (!id.isEmpty())
        members.push_back({"requestID", id});
    members.push_back({"status", status});
    // Comes back to the caller as serverTime, while the "params" member below becomes the event's
    // params.
    members.push_back({"curtime", 1700000000});
    members.push_back({"params", AmfValue::map({{"sets", AmfValue::List{1, 2}}})});
    // The same for every call, so even the answer to TeskUser.login says fetchSets of Mirabind.
    members.push_back({"method", "fetchSets"});
    members.push_back({"service", "Mirabind"});
    members.push_back({"errors", AmfValue::List{}});
    return AmfValue::map(std::move(members));
}

// Packs one message for the call's response URI. In AMF remoting the target's ending tells the
// outcome: for "/1" a result goes to "/1/onResult" and a fault to "/1/onStatus". The body has no
// say in this, so a fault may carry an ordinary envelope.
QByteArray answer(const Call &call, const AmfValue &body, bool fault = false)
{
    const QString target = fault ? AmfWriter::statusTarget(call.responseUri) : AmfWriter::resultTarget(call.responseUri);
    return AmfWriter::answerPacket({{target, "null", body}});
}

// Sends faults with HTTP status 200 as well: a fault is told by the message target, and another
// status would test the transport error path instead.
void sendAmf(const LoopbackHttpServer::Responder &responder, const QByteArray &packet)
{
    responder.send(200, "application/x-amf", packet);
}

// Logs, in order, the call's callback and the client's listeners.
struct Outcomes
{
    // Entries read "callback:<type>" or "listener:<type>". Each delivery appends to log and to
    // events, so the same index in both means the same delivery; clear them together.
    QStringList log;
    QList<AMFLoaderEventPtr> events;
    // Passed as the context object of the listeners. As a QObject it also makes Outcomes
    // non-copyable, which matters because the lambdas below hold a pointer to this object.
    QObject context;

    // Call this before making requests, or early events go unrecorded. The Outcomes object has to
    // outlive the loader's deliveries, since the listeners write into it.
    void listen(AMFLoader &loader)
    {
        // Listens to each outcome type separately, so an event sent out under two types would show
        // as two entries and break the exact log comparisons.
        for (const QString &type : {AMFLoaderEvent::ON_DATA_LOADED, AMFLoaderEvent::ON_DATA_ERROR,
                                    AMFLoaderEvent::ON_DATA_TIMEOUT, AMFLoaderEvent::ON_FAULT}) {
            loader.addEventListener(type, &context, [this](const Event &e) {
                log << "listener:" + e.type;
                events << AMFLoaderEvent::from(e);
            });
        }
    }

    // Gives a callback that writes to the same log as the listeners, which makes their relative
    // order visible. A call made with it adds two entries, one made by callMethod() only the
    // listener's.
    AMFLoaderRequest::Callback callback()
    {
        return [this](const AMFLoaderEventPtr &e) {
            log << "callback:" + e->type();
            events << e;
        };
    }
};

class AMFLoaderTest : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs against a server
    // that has no port.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // An empty url means the loopback server. The listeners are attached before the loader is
    // handed out, so no call can end unheard.
    std::unique_ptr<AMFLoader> makeLoader(const QString &url = {})
    {
        auto loader = std::make_unique<AMFLoader>(url.isEmpty() ? server.url() : url);
        outcomes.listen(*loader);
        return loader;
    }

    LoopbackHttpServer server;
    // Loaders are locals of the test bodies and therefore die before this member, which their
    // callbacks and listeners point to.
    Outcomes outcomes;
};

TEST_F(AMFLoaderTest, ResultRunsTheCallbackFirstThenTheListenersWithOneEvent)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    auto loader = makeLoader();
    const auto request = loader->makeRequest("Mirabind.fetchSets", {QVariantList{1, 2}}, outcomes.callback());
    // Waits for both deliveries, the callback's and the listener's; checking after the first would
    // make the order comparison depend on timing.
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataLoaded", "listener:onDataLoaded"}));
    // Compares the pointers: callback and listeners share one event object, so a change made by
    // the first receiver is seen by the next.
    EXPECT_EQ(outcomes.events[0], outcomes.events[1]);
    const AMFLoaderEventPtr &e = outcomes.events[0];
    EXPECT_TRUE(e->success);
    EXPECT_EQ(e->serverTime, 1700000000);
    EXPECT_EQ(e->requestID, request->requestID());
    EXPECT_EQ(e->serviceCalled, "Mirabind");
    EXPECT_EQ(e->methodCalled, "fetchSets");
    EXPECT_EQ(e->params.toMap().value("sets").toList(), (QVariantList{1, 2}));
    EXPECT_EQ(e->request(), request);
}

// A status of false changes only the success flag. The type stays onDataLoaded and the callback
// still runs first, so callers must look at success and cannot rely on the event type.
TEST_F(AMFLoaderTest, StatusFalseIsAnOrdinaryResult)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id, false)));
    });
    auto loader = makeLoader();
    loader->makeRequest("TeskUser.login", {"me", "secret"}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataLoaded", "listener:onDataLoaded"}));
    EXPECT_FALSE(outcomes.events[0]->success);
}

TEST_F(AMFLoaderTest, FaultNamingTheCallRunsTheListenersFirst)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        // Carries the id of the call it answers, which makes it an onDataError; the next test
        // shows that a fault without the right id becomes onFault.
        const AmfValue fault = AmfValue::map(
            {{"requestID", call.id}, {"errors", AmfValue::List{"Bad", "input"}}, {"faultCode", "AMFPHP_ERROR"}});
        sendAmf(responder, answer(call, fault, true));
    });
    auto loader = makeLoader();
    loader->makeRequest("Mirabind.fetchSets", {1}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"listener:onDataError", "callback:onDataError"}));
    EXPECT_EQ(outcomes.events[0], outcomes.events[1]);
    EXPECT_TRUE(outcomes.events[0]->hasErrored);
    // The entries of "errors" are joined with a space: "Bad" and "input" give "Bad input".
    EXPECT_EQ(outcomes.events[0]->errorString, "Bad input");
}

// One call travels per reply: an answer on it that names no call, or another call, ends the
// call of that reply at once as a fault; listeners hear "onFault" first, then the callback.
TEST_F(AMFLoaderTest, AnswerOnAReplyWithoutItsIdEndsThatCallAtOnceAsAFault)
{
    // The four rows cross fault or result with no id or a wrong id; all of them must end the same
    // way.
    struct Case
    {
        const char *name;
        bool fault;     // an onStatus fault, else an onResult envelope
        bool otherCall; // carries the id of another call in flight, else none
    };
    const Case cases[] = {
        {"stock fault without id", true, false},
        {"result without id", false, false},
        {"fault with another call's id", true, true},
        {"result with another call's id", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<Call, LoopbackHttpServer::Responder>> held;
        // Set anew in each round because it refers to that round's held list. It answers nothing,
        // so both calls are in flight when the first reply is written.
        server.setHandler([&](const auto &request, const auto &responder) { held.append({decode(request), responder}); });
        Outcomes seen;
        auto loader = std::make_unique<AMFLoader>(server.url());
        seen.listen(*loader);
        // Long enough to keep time-outs out of the log while the replies are held back.
        loader->setTimeout(60000);
        const auto first = loader->makeRequest("Mirabind.fetchSets", {1}, seen.callback());
        const auto second = loader->makeRequest("Mirabind.fetchPrices", {2}, seen.callback());
        ASSERT_TRUE(waitFor([&] { return held.size() == 2; }));
        // The two requests may arrive in either order, so the first call is found by its id. Its
        // index is 0 or 1, which makes 1 - firstAt the index of the other call.
        const int firstAt = held[0].first.id == first->requestID() ? 0 : 1;
        const Call &firstCall = held[firstAt].first;
        const QString id = c.otherCall ? second->requestID() : QString();
        // Picks the body by case. A fault without id has only faultCode and faultString, a fault
        // with one adds the other call's requestID, and a result uses envelope(), which drops
        // requestID when id is empty.
        const AmfValue body = c.fault ? (id.isEmpty() ? AmfValue::map({{"faultCode", "AMFPHP_RUNTIME_ERROR"}, {"faultString", "oops"}})
                                                      : AmfValue::map({{"requestID", id}, {"faultString", "oops"}}))
                                      : envelope(id);
        // Goes out on the first call's connection and response URI even when the body names the
        // second call. The reply it travels on decides which call ends, not the id inside.
        sendAmf(held[firstAt].second, answer(firstCall, body, c.fault));
        ASSERT_TRUE(waitFor([&] { return seen.log.size() == 2; }));
        EXPECT_EQ(seen.log, (QStringList{"listener:onFault", "callback:onFault"}));
        EXPECT_EQ(seen.events[0], seen.events[1]);
        EXPECT_EQ(seen.events[0]->request(), first);
        EXPECT_TRUE(seen.events[0]->hasErrored);
        // Here params holds the whole answer, so "method" can be read from it; on an ordinary
        // result params is only the envelope's "params" member.
        if (!c.fault) {
            EXPECT_EQ(seen.events[0]->params.toMap().value("method"), "fetchSets") << "the answer itself";
        }

        // The other call is untouched and ends by its own answer.
        const Call &secondCall = held[1 - firstAt].first;
        sendAmf(held[1 - firstAt].second, answer(secondCall, envelope(secondCall.id)));
        ASSERT_TRUE(waitFor([&] { return seen.log.size() == 4; }));
        // Skips the two entries of the first call. The second one ends as a plain result, callback
        // first, although its id appeared in the other answer.
        EXPECT_EQ(seen.log.mid(2), (QStringList{"callback:onDataLoaded", "listener:onDataLoaded"}));
        EXPECT_EQ(seen.events[2]->request(), second);
    }
}

TEST_F(AMFLoaderTest, LateAnswerAfterTheTimeOutIsDropped)
{
    QList<std::pair<Call, LoopbackHttpServer::Responder>> held;
    server.setHandler([&](const auto &request, const auto &responder) {
        const Call call = decode(request);
        if (call.packet.messages.at(0).targetUri == "Slow.call")
            held.append({call, responder});
        else
            sendAmf(responder, answer(call, envelope(call.id)));
    });
    auto loader = makeLoader();
    // Lets the held call expire quickly. The limit is raised again before the next call, which has
    // to be answered and not timed out.
    loader->setTimeout(300);
    loader->makeRequest("Slow.call", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    // A time-out reaches the callback before the listeners, like a result and unlike an error.
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataTimeout", "listener:onDataTimeout"}));
    EXPECT_TRUE(outcomes.events[0]->hasExpired);

    ASSERT_EQ(held.size(), 1);
    sendAmf(held[0].second, answer(held[0].first, envelope(held[0].first.id)));
    // A call answered after the late answer was written shows that the late one was read.
    loader->setTimeout(10000);
    loader->makeRequest("Mirabind.fetchSets", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 4; }));
    // Gives a stray event from the late answer a last chance to be logged before the exact
    // comparison.
    testsupport::processEvents();
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataTimeout", "listener:onDataTimeout", "callback:onDataLoaded",
                                         "listener:onDataLoaded"}));
    EXPECT_EQ(outcomes.events[2]->methodCalled, "fetchSets");
}

// One reply and the error text it must produce. With status 200 an unreadable body gives "Invalid
// route to AMFPHP"; with 404 or 500 the text is "Error connecting to host", whatever the body
// says.
struct BadBodyCase
{
    const char *name;
    int status;
    QByteArray contentType;
    QByteArray body;
    QString errorString;
};

TEST_F(AMFLoaderTest, UnreadableAnswersFailTheirCall)
{
    const std::vector<BadBodyCase> cases = {
        {"an HTML page", 200, "text/html", "<html><body>Warning: include()</body></html>", "Invalid route to AMFPHP"},
        {"an empty body", 200, "application/x-amf", "", "Invalid route to AMFPHP"},
        {"a server error page", 500, "text/html", "<html>Internal Server Error</html>", "Error connecting to host"},
        {"a page not found", 404, "text/html", "<html>Not Found</html>", "Error connecting to host"},
    };
    for (const BadBodyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share the fixture's Outcomes, and each waits for exactly two entries, so
        // leftovers from the round before would satisfy the wait at once.
        outcomes.log.clear();
        outcomes.events.clear();
        server.setHandler([&](const auto &, const auto &responder) { responder.send(c.status, c.contentType, c.body); });
        auto loader = makeLoader();
        const auto request = loader->makeRequest("Mirabind.fetchSets", {7}, outcomes.callback());
        ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
        EXPECT_EQ(outcomes.log, (QStringList{"listener:onDataError", "callback:onDataError"}));
        EXPECT_EQ(outcomes.events[0]->errorString, c.errorString);
        // On this kind of failure params holds the arguments of the call itself, here the 7, since
        // no answer could be read.
        EXPECT_EQ(outcomes.events[0]->params.toList(), QVariantList{7});
        EXPECT_EQ(outcomes.events[0]->request(), request);
        // After an unreadable answer the loader no longer counts as connected.
        EXPECT_FALSE(loader->isConnected());
    }
}

TEST_F(AMFLoaderTest, ConnectionRefusedFailsTheCall)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    // Listening without a port number makes the system choose a free one. Closing the probe leaves
    // that port with no listener, so a connection to it is refused.
    probe.close();
    auto loader = makeLoader(url);
    loader->makeRequest("Mirabind.fetchSeries", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"listener:onDataError", "callback:onDataError"}));
    EXPECT_EQ(outcomes.events[0]->errorString, "Error connecting to host");
}

TEST_F(AMFLoaderTest, GatewayAddressMustBeHttpsUnlessLoopback)
{
    // index.php is appended to the address without doubling a trailing slash ("/api/" gives
    // "/api/index.php"), and an address that already ends in it is left as it is.
    EXPECT_EQ(AMFLoader::endpointFor("https://gateway.example").toString(), "https://gateway.example/index.php");
    EXPECT_EQ(AMFLoader::endpointFor("https://gateway.example/api/").toString(),
              "https://gateway.example/api/index.php");
    EXPECT_EQ(AMFLoader::endpointFor("http://127.0.0.1:8080").toString(), "http://127.0.0.1:8080/index.php");
    EXPECT_EQ(AMFLoader::endpointFor("http://localhost/index.php").toString(), "http://localhost/index.php");
    EXPECT_EQ(AMFLoader::endpointFor("http://[::1]:81").toString(), "http://[::1]:81/index.php");
    // An empty URL means the address is refused. Plain http passes only for a loopback host, and
    // another scheme such as ftp fails even there.
    EXPECT_TRUE(AMFLoader::endpointFor("http://gateway.example").isEmpty());
    EXPECT_TRUE(AMFLoader::endpointFor("ftp://127.0.0.1").isEmpty());
    EXPECT_TRUE(AMFLoader::endpointFor("not a url").isEmpty());

    // Building a loader with a refused address does not fail; its calls do, through the same
    // events and error text as a host that cannot be reached.
    auto loader = makeLoader("http://gateway.example");
    loader->makeRequest("Mirabind.fetchSeries", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"listener:onDataError", "callback:onDataError"}));
    EXPECT_EQ(outcomes.events[0]->errorString, "Error connecting to host");
}

TEST_F(AMFLoaderTest, HeadersAndCallOnTheWire)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    auto loader = makeLoader();
    loader->addHeader("app", QVariantMap{{"id", "2"}, {"version", "3.1.0"}});
    loader->addHeader("deviceID", "device-1");
    // Setting a header again replaces its value but keeps its place: the packet below has request,
    // app, deviceID, with sessionid inside app.
    loader->addHeader("app", QVariantMap{{"id", "2"}, {"version", "3.1.0"}, {"sessionid", "s"}});
    const auto first = loader->callMethod("Mirabind.fetchSets", {QVariantList{3, 4}, "en"});
    // callMethod() takes no callback, so each call adds one entry. Waiting here before the second
    // call fixes the order of server.requests.
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 1; }));
    const auto second = loader->callMethod("Mirabind.fetchSeries", {});
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));

    ASSERT_EQ(server.requests.size(), 2);
    const LoopbackHttpServer::Request &http = server.requests[0];
    EXPECT_EQ(http.method, "POST");
    EXPECT_EQ(http.path, "/index.php");
    EXPECT_EQ(http.header("Content-Type"), "application/x-amf");

    const Call call = decode(http);
    EXPECT_EQ(call.packet.version, 3);
    ASSERT_EQ(call.packet.headers.size(), 3u);
    EXPECT_EQ(call.packet.headers[0].name, "request");
    EXPECT_TRUE(call.packet.headers[0].value == AmfValue::map({{"id", first->requestID()}}));
    EXPECT_EQ(call.packet.headers[1].name, "app");
    EXPECT_EQ(call.packet.headers[1].value.toVariant(),
              QVariant(QVariantMap{{"id", "2"}, {"version", "3.1.0"}, {"sessionid", "s"}}));
    EXPECT_EQ(call.packet.headers[2].name, "deviceID");
    EXPECT_EQ(call.packet.headers[2].value.toString(), "device-1");
    for (const AmfHeader &header : call.packet.headers)
        EXPECT_FALSE(header.mustUnderstand);
    ASSERT_EQ(call.packet.messages.size(), 1u);
    EXPECT_EQ(call.packet.messages[0].targetUri, "Mirabind.fetchSets");
    // Calls are numbered per connection: this one gets "/1", and the next, on the same connection,
    // "/2".
    EXPECT_EQ(call.responseUri, "/1");
    EXPECT_EQ(call.arguments.toVariant(), QVariant(QVariantList{QVariantList{3, 4}, "en"}));

    const Call next = decode(server.requests[1]);
    EXPECT_EQ(next.id, second->requestID());
    EXPECT_EQ(next.responseUri, "/2");
    // A call without arguments still sends a list, an empty one, rather than null.
    EXPECT_TRUE(next.arguments == AmfValue(AmfValue::List{}));
}

TEST_F(AMFLoaderTest, CallMethodSendsAnUnencodableArgumentAsUndefined)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    auto loader = makeLoader();
    // QSize has no AMF form. Its slot is sent as undefined instead of being left out, so the
    // arguments keep their positions, and the call still goes through.
    const auto request = loader->callMethod("Mirabind.registerPushToken", {"token", QVariant::fromValue(QSize(1, 2))});
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 1; }));
    EXPECT_EQ(outcomes.log, QStringList{"listener:onDataLoaded"});
    const Call call = decode(server.requests.at(0));
    ASSERT_EQ(call.arguments.toList().size(), 2u);
    EXPECT_TRUE(call.arguments.toList()[1].isUndefined());
    // The request object keeps both arguments it was given, whatever was put on the wire.
    EXPECT_EQ(request->params().size(), 2);
}

TEST_F(AMFLoaderTest, FailureEndsOnlyTheCallWhoseReplyFailed)
{
    QList<std::pair<Call, LoopbackHttpServer::Responder>> held;
    server.setHandler([&](const auto &request, const auto &responder) {
        const Call call = decode(request);
        if (call.packet.messages.at(0).targetUri == "Broken.call")
            responder.send(200, "text/html", "<html/>");
        else
            held.append({call, responder});
    });
    auto loader = makeLoader();
    QStringList firstLog;
    // Uses its own log for the callback, while the loader's listeners still report this call to
    // outcomes. That keeps outcomes at two entries until the held answer is sent.
    const auto first = loader->makeRequest("Mirabind.fetchSets", {}, [&](const AMFLoaderEventPtr &e) {
        firstLog << e->type();
    });
    // The first request has to be with the server before the broken one is made, otherwise the
    // failure might not meet a call in flight.
    ASSERT_TRUE(waitFor([&] { return held.size() == 1; }));
    const auto broken = loader->makeRequest("Broken.call", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.events[0]->request(), broken);

    // The earlier call is unaffected and still gets its own answer.
    sendAmf(held[0].second, answer(held[0].first, envelope(held[0].first.id)));
    ASSERT_TRUE(waitFor([&] { return firstLog.size() == 1; }));
    EXPECT_EQ(firstLog, QStringList{"onDataLoaded"});
    EXPECT_EQ(outcomes.log.last(), "listener:onDataLoaded");
    EXPECT_EQ(outcomes.events.last()->request(), first);
}

TEST_F(AMFLoaderTest, TimeoutAppliesToCallsMadeAfterTheChange)
{
    // Never replies, so a call here can end only by its own time-out.
    server.setHandler([](const auto &, const auto &) {});
    auto loader = makeLoader();
    const int normal = loader->timeout();
    EXPECT_EQ(normal, 10000);
    loader->setTimeout(200);
    const auto quick = loader->makeRequest("TeskUser.syncCollection", {}, outcomes.callback());
    // Restoring the limit must not lengthen the call already made: quick keeps its 200 ms, slow
    // gets 10000 and is still pending when the log is compared.
    loader->setTimeout(normal);
    const auto slow = loader->makeRequest("Mirabind.fetchSets", {}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    testsupport::processEvents();
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataTimeout", "listener:onDataTimeout"}));
    EXPECT_EQ(outcomes.events[0]->request(), quick);
}

// A Qt message handler is a plain function pointer and cannot capture, so it finds its list
// through this global. Null means that nothing is kept.
QStringList *g_remoteLines = nullptr;

// While installed, it swallows messages of other categories instead of passing them to the
// previous handler. The category pointer can be null and is checked before it is compared.
void keepRemoteLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (g_remoteLines && context.category && QByteArray(context.category) == "mirabind.remote")
        *g_remoteLines << message;
}

// What the trace log gets: one line per call with its method, outcome and time, nothing it carried.
TEST_F(AMFLoaderTest, EachOutcomeIsLoggedOnceWithItsMethodAndTimeButNotWhatTheCallCarried)
{
    // One row per way a call can end, with the text its log line must carry between method and
    // time.
    const struct
    {
        const char *method;
        const char *outcome;
    } cases[] = {
        {"Test.answered", "answered"},
        {"Test.refused", "answered with status false"},
        {"Test.fault", "failed with a gateway fault"},
        {"Test.garbled", "failed: Invalid route to AMFPHP"},
        {"Test.silent", "timed out"},
    };
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        const QString method = call.packet.messages.at(0).targetUri;
        // Test.fault sends a status of false on the fault target and must be logged as a fault,
        // because the target decides. Test.silent matches no branch, gets no reply and ends by
        // time-out.
        if (method == "Test.answered")
            sendAmf(responder, answer(call, envelope(call.id)));
        else if (method == "Test.refused")
            sendAmf(responder, answer(call, envelope(call.id, false)));
        else if (method == "Test.fault")
            sendAmf(responder, answer(call, envelope(call.id, false), true));
        else if (method == "Test.garbled")
            responder.send(200, "text/html", "<html>secret-answer-text</html>");
    });
    QStringList lines;
    g_remoteLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(keepRemoteLines);
    auto loader = makeLoader();
    loader->setTimeout(300);
    for (const auto &c : cases)
        loader->makeRequest(c.method, {QStringLiteral("arg-secret-1"), QVariantMap{{"k", "arg-secret-2"}}}, outcomes.callback());
    // Kept in a variable and asserted only after the handler is restored: a failing ASSERT returns
    // at once and would leave the global pointing at a local list that is gone.
    const bool ended = waitFor([&] { return lines.size() >= int(std::size(cases)); });
    // A second line for a call would come by its time-out at the latest; wait past it.
    waitFor([&] { return lines.size() > int(std::size(cases)); }, 2 * 300 + 100);
    qInstallMessageHandler(previous);
    g_remoteLines = nullptr;
    ASSERT_TRUE(ended) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.size(), int(std::size(cases))) << lines.join('\n').toStdString();
    for (const auto &c : cases) {
        // Escaped and anchored, giving for instance "^Test\.answered answered after \d+ ms$".
        // Because " after" must follow the outcome, "answered" does not also match the line that
        // says "answered with status false".
        const QRegularExpression line(QStringLiteral("^%1 %2 after \\d+ ms$").arg(QRegularExpression::escape(c.method),
                                                                                 QRegularExpression::escape(c.outcome)));
        EXPECT_EQ(lines.filter(line).size(), 1) << c.method << ": " << lines.join('\n').toStdString();
    }
    // The arguments and the garbled page all contain "secret", so this one search covers both what
    // was sent and what came back.
    EXPECT_FALSE(lines.join('\n').contains("secret")) << lines.join('\n').toStdString();
}

TEST_F(AMFLoaderTest, IdleCloserClosesTheConnectionAndTheNextCallOpensANewOne)
{
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    auto loader = makeLoader();
    // Leaves time to see the connection still open right after the answer, before the idle closer
    // acts.
    loader->setIdleInterval(300);
    loader->callMethod("Mirabind.fetchSeries", {});
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 1; }));
    EXPECT_TRUE(loader->isConnected());
    EXPECT_EQ(server.connectionsClosed, 0);
    ASSERT_TRUE(waitFor([&] { return server.connectionsClosed == 1; }));
    EXPECT_FALSE(loader->isConnected());

    loader->callMethod("Mirabind.fetchSeries", {});
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    // Counts the first connection and one new one, so the second call did not reuse the closed
    // connection.
    EXPECT_EQ(server.connectionsOpened, 2);
    // A fresh connection numbers its calls from 1 again.
    EXPECT_EQ(decode(server.requests.at(1)).responseUri, "/1");
}

TEST_F(AMFLoaderTest, IdleCloserWaitsForPendingCalls)
{
    QList<std::pair<Call, LoopbackHttpServer::Responder>> held;
    server.setHandler([&](const auto &request, const auto &responder) { held.append({decode(request), responder}); });
    auto loader = makeLoader();
    // Far shorter than the 400 ms watched below, so the idle time runs out several times while the
    // answer is held back.
    loader->setIdleInterval(100);
    loader->callMethod("Mirabind.fetchSeries", {});
    ASSERT_TRUE(waitFor([&] { return held.size() == 1; }));
    // Several idle periods pass while the call is pending.
    ASSERT_FALSE(waitFor([&] { return !loader->isConnected(); }, 400));
    sendAmf(held[0].second, answer(held[0].first, envelope(held[0].first.id)));
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 1; }));
    // Once the answer has ended the call, the idle closer may act, and the connection goes without
    // another call.
    ASSERT_TRUE(waitFor([&] { return !loader->isConnected(); }));
}

// Adds the test CA to the default configuration, so the usual authorities stay in place. The path
// is built by joining string literals, so MIRABIND_TEST_SOURCE_DIR must be defined as one.
QSslConfiguration trustingTestCa()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QStringLiteral(MIRABIND_TEST_SOURCE_DIR "/support/certs/test-ca.pem"));
    return config;
}

// Sets up its own server because the fixture's speaks plain HTTP. The loader keeps its default TLS
// configuration, which lacks the test CA, so the handshake fails and the call ends as an ordinary
// connection error.
TEST(AMFLoaderTls, UntrustedCertificateFailsTheCall)
{
    LoopbackHttpServer server(LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(server.listen());
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    Outcomes outcomes;
    AMFLoader loader(server.url());
    outcomes.listen(loader);
    loader.makeRequest("TeskUser.login", {"me", "secret"}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"listener:onDataError", "callback:onDataError"}));
    EXPECT_EQ(outcomes.events[0]->errorString, "Error connecting to host");
    // No request got through: the login arguments were not delivered to a server whose certificate
    // failed the check.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST(AMFLoaderTls, TrustedTestCaConnects)
{
    LoopbackHttpServer server(LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(server.listen());
    server.setHandler([](const auto &request, const auto &responder) {
        const Call call = decode(request);
        sendAmf(responder, answer(call, envelope(call.id)));
    });
    Outcomes outcomes;
    AMFLoader loader(server.url());
    // Set before the first call, so it is in place when the connection is opened. It is the only
    // difference in setup from the test above, which ties the success to the added CA.
    loader.setSslConfiguration(trustingTestCa());
    outcomes.listen(loader);
    loader.makeRequest("TeskUser.login", {"me", "secret"}, outcomes.callback());
    ASSERT_TRUE(waitFor([&] { return outcomes.log.size() == 2; }));
    EXPECT_EQ(outcomes.log, (QStringList{"callback:onDataLoaded", "listener:onDataLoaded"}));
}

} // namespace
