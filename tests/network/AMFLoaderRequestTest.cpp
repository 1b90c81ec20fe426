/*
 * Checks how a request builds its id, runs its time-out and ends, and how an event turns a server
 * envelope into plain fields. A request ends here either when its timer runs out or when
 * setReturned hands it an event, and both ways run the callback given to the constructor. An event
 * reads its envelope when constructed, and a request attached later overrides the names read from
 * it. The timer tests need time to pass in the event loop, so they wait on a condition before
 * checking results.
 */
#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

TEST(AMFLoaderRequest, RequestIdVectors)
{
    // Equal inputs must give equal ids, so fixed text can be compared. The two ids have 43 and 42
    // characters: the length varies, which is why the next test accepts a range of lengths.
    EXPECT_EQ(AMFLoaderRequest::makeRequestID("Mirabind.fetchSets", 1700000000000, 1, 1234),
              "b4YfNX9LqK4JTBpecTJeSR4AD7AzTcHAgsePmWKge64");
    EXPECT_EQ(AMFLoaderRequest::makeRequestID("TeskUser.login", 1700000000000, 2, 9999),
              "Wgh2LpCqnXTvSxtCeZJ5sQX3P8D0y0m0GkpdKHFxiA");
}

TEST(AMFLoaderRequest, ConstructorSetsTimeMethodParamsAndAnId)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto request = std::make_shared<AMFLoaderRequest>("Mirabind.fetchSets", QVariantList{QVariantList{1, 2}});
    EXPECT_GE(request->requestTime(), before);
    EXPECT_LE(request->requestTime(), QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(request->method(), "Mirabind.fetchSets");
    // The single argument is itself a list, so the size is 1; a flattened list would give 2.
    EXPECT_EQ(request->params().size(), 1);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{1,43}$").match(request->requestID()).hasMatch());

    // The id is one of the ids of random numbers 1000 to 9999 for this time and count.
    bool found = false;
    // The random number cannot be read back from the request, so the loop tries up to 9000
    // candidates and stops at the first match. The search passes 1 as the count, so it fails if
    // the request was built with another count.
    for (int r = 1000; r <= 9999 && !found; ++r)
        found = AMFLoaderRequest::makeRequestID("Mirabind.fetchSets", request->requestTime(), 1, r) == request->requestID();
    EXPECT_TRUE(found);
}

struct EnvelopeCase
{
    const char *name;
    QVariantMap envelope;
    bool success;
    // NaN means that the envelope gave no usable time, which keeps that case apart from a real 0.
    double serverTime;
    QString errorString;
    QString service;
    QString method;
};

TEST(AMFLoaderEvent, ReadsTheEnvelope)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The edge cases differ in small ways: a null curtime reads as 0, while a missing one or the
    // text "soon" reads as NaN. The text "0" counts as true but the number 0 as false, and a
    // missing status means no success.
    const std::vector<EnvelopeCase> cases = {
        {"status 1 and a whole curtime",
         {{"requestID", "r1"}, {"status", 1}, {"curtime", 1700000000}, {"params", QVariantMap{{"sets", 1}}},
          {"method", "fetchSets"}, {"service", "Mirabind"}},
         true, 1700000000, "", "Mirabind", "fetchSets"},
        {"status false, no curtime", {{"status", false}}, false, nan, "", "", ""},
        {"status as the text 0 counts as true", {{"status", "0"}, {"curtime", "123"}}, true, 123, "", "", ""},
        {"status 0", {{"status", 0}, {"curtime", QVariant::fromValue(nullptr)}}, false, 0, "", "", ""},
        {"two errors", {{"errors", QVariantList{"first", "second"}}}, false, nan, "first second", "", ""},
        {"names inside params win over the envelope's",
         {{"params", QVariantMap{{"method", "syncCollection"}, {"service", "TeskUser"}}},
          {"method", "other"},
          {"service", "Other"}},
         false, nan, "", "TeskUser", "syncCollection"},
        {"curtime that is not a number", {{"curtime", "soon"}}, false, nan, "", "", ""},
    };
    for (const EnvelopeCase &c : cases) {
        SCOPED_TRACE(c.name);
        AMFLoaderEvent event(AMFLoaderEvent::ON_DATA_LOADED, c.envelope);
        EXPECT_EQ(event.success, c.success);
        // NaN never compares equal to itself, so it needs its own check.
        if (std::isnan(c.serverTime))
            EXPECT_TRUE(std::isnan(event.serverTime));
        else
            EXPECT_EQ(event.serverTime, c.serverTime);
        EXPECT_EQ(event.errorString, c.errorString);
        EXPECT_EQ(event.serviceCalled, c.service);
        EXPECT_EQ(event.methodCalled, c.method);
        // Both flags follow the event type and not the content, so they stay false even for the
        // case with two errors.
        EXPECT_FALSE(event.hasErrored);
        EXPECT_FALSE(event.hasExpired);
        EXPECT_EQ(event.response(), QVariant(c.envelope));
    }
}

TEST(AMFLoaderEvent, AttachedRequestNamesWin)
{
    const QVariantMap envelope{{"requestID", "server"},
                               {"params", QVariantMap{{"method", "syncCollection"}, {"service", "TeskUser"},
                                                      {"message", "hello"}}}};
    AMFLoaderEvent event(AMFLoaderEvent::ON_DATA_LOADED, envelope);
    EXPECT_EQ(event.requestID, "server");
    EXPECT_EQ(event.message, "hello");
    const auto request = std::make_shared<AMFLoaderRequest>("Mirabind.fetchSets");
    // The request's id replaces "server", and its name is split at the dot into service "Mirabind"
    // and method "fetchSets", although params named others.
    event.setRequest(request);
    EXPECT_EQ(event.requestID, request->requestID());
    EXPECT_EQ(event.serviceCalled, "Mirabind");
    EXPECT_EQ(event.methodCalled, "fetchSets");

    AMFLoaderEvent single(AMFLoaderEvent::ON_DATA_LOADED, envelope);
    // A name without a dot replaces the method alone; the service read from the envelope stays.
    single.setRequest(std::make_shared<AMFLoaderRequest>("ping"));
    EXPECT_EQ(single.methodCalled, "ping");
    EXPECT_EQ(single.serviceCalled, "TeskUser");
}

TEST(AMFLoaderEvent, TypesSetTheFlags)
{
    EXPECT_TRUE(AMFLoaderEvent(AMFLoaderEvent::ON_DATA_TIMEOUT).hasExpired);
    EXPECT_TRUE(AMFLoaderEvent(AMFLoaderEvent::ON_DATA_ERROR).hasErrored);
    EXPECT_TRUE(AMFLoaderEvent(AMFLoaderEvent::ON_FAULT).hasErrored);
    EXPECT_FALSE(AMFLoaderEvent(AMFLoaderEvent::ON_DATA_LOADED).hasErrored);
    const AMFLoaderEvent empty(AMFLoaderEvent::ON_DATA_ERROR);
    EXPECT_TRUE(empty.errors.isEmpty());
    EXPECT_TRUE(std::isnan(empty.serverTime));
}

TEST(AMFLoaderRequest, TimeOutCallsBackFirstThenDispatches)
{
    QStringList log;
    AMFLoaderEventPtr seen;
    const QVariantList args{QVariantList{4, 5}};
    const auto request = std::make_shared<AMFLoaderRequest>("Mirabind.fetchSets", args,
                                                            [&](const AMFLoaderEventPtr &e) {
                                                                log << "callback";
                                                                seen = e;
                                                            });
    QObject context;
    request->addEventListener(AMFLoaderRequest::TIMED_OUT, &context, [&](const Event &) { log << "timed_out"; });
    request->setTimeout(20);
    ASSERT_TRUE(testsupport::waitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (QStringList{"callback", "timed_out"}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->type(), AMFLoaderEvent::ON_DATA_TIMEOUT);
    EXPECT_TRUE(seen->hasExpired);
    EXPECT_FALSE(seen->success);
    EXPECT_TRUE(std::isnan(seen->serverTime));
    // No server answer exists after a time-out, so the event's params carry the arguments of the
    // call itself.
    EXPECT_EQ(seen->params.toList(), args);
    EXPECT_EQ(seen->requestID, request->requestID());
    EXPECT_EQ(seen->methodCalled, "fetchSets");
    EXPECT_EQ(seen->request(), request);
}

TEST(AMFLoaderRequest, ZeroStopsAndReturnedStopsTheTimer)
{
    int timeouts = 0;
    const auto stopped = std::make_shared<AMFLoaderRequest>("A.b");
    const auto returned = std::make_shared<AMFLoaderRequest>("A.b", QVariantList{},
                                                             [&](const AMFLoaderEventPtr &) { ++timeouts; });
    const auto control = std::make_shared<AMFLoaderRequest>("A.b");
    QObject context;
    // The listeners share one counter with the callback of the returned request, so any unwanted
    // time-out shows up as a count above the expected one.
    for (const auto &r : {stopped, returned, control})
        r->addEventListener(AMFLoaderRequest::TIMED_OUT, &context, [&](const Event &) { ++timeouts; });
    stopped->setTimeout(10);
    returned->setTimeout(10);
    // The control runs longest, 50 ms against 10 ms, so when it fires the other two delays have
    // already passed and their silence means something.
    control->setTimeout(50);
    stopped->setTimeout(0);
    returned->setReturned(std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED));
    EXPECT_EQ(timeouts, 1); // the callback of the returned call
    ASSERT_TRUE(testsupport::waitFor([&] { return timeouts == 2; }));
    testsupport::processEvents();
    EXPECT_EQ(timeouts, 2); // only the control timed out
}

TEST(AMFLoaderRequest, LaterArmingKeepsTheFirstDelay)
{
    const auto request = std::make_shared<AMFLoaderRequest>("A.b");
    bool timedOut = false;
    QObject context;
    request->addEventListener(AMFLoaderRequest::TIMED_OUT, &context, [&](const Event &) { timedOut = true; });
    QElapsedTimer clock;
    clock.start();
    request->setTimeout(30);
    // If the second call re-armed the timer, the 60000 ms delay would outlast the 5000 ms wait and
    // the test would fail. A delay of 0 is different: it stops the timer.
    request->setTimeout(60000);
    ASSERT_TRUE(testsupport::waitFor([&] { return timedOut; }, 5000));
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace

namespace {

TEST(AMFLoaderRequest, ATimeOutNeverEndsACallEarly)
{
    // A coarse timer may fire up to 5% early, which these lengths would show.
    const int timeouts[] = {400, 700, 1000};
    std::vector<std::shared_ptr<AMFLoaderRequest>> requests;
    // The value -1 marks a request that has not ended, and it also fails the final comparison if a
    // shorter one never fires.
    std::vector<qint64> endedAfter(std::size(timeouts), -1);
    QObject context;
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < std::size(timeouts); ++i) {
        requests.push_back(std::make_shared<AMFLoaderRequest>("A.b"));
        // The index is captured by value because the loop variable has moved on by the time a
        // listener runs.
        requests.back()->addEventListener(AMFLoaderRequest::TIMED_OUT, &context,
                                          [&, i](const Event &) { endedAfter[i] = clock.elapsed(); });
        requests.back()->setTimeout(timeouts[i]);
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return endedAfter.back() >= 0; }));
    for (size_t i = 0; i < std::size(timeouts); ++i)
        EXPECT_GE(endedAfter[i], timeouts[i]) << timeouts[i];
}

} // namespace
