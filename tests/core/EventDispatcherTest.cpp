#include "core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Recorder
{
    QStringList calls;
    EventDispatcher::Listener record(const QString &name)
    {
        return [this, name](const Event &) { calls << name; };
    }
};

TEST(EventDispatcher, CallsListenersByPriorityThenInAttachOrder)
{
    EventDispatcher d;
    QObject ctx;
    Recorder r;
    d.addEventListener("e", &ctx, r.record("a"));
    d.addEventListener("e", &ctx, r.record("b"));
    d.addEventListener("e", &ctx, r.record("high"), 10);
    d.addEventListener("e", &ctx, r.record("c"));
    d.addEventListener("e", &ctx, r.record("low"), -1);
    d.addEventListener("other", &ctx, r.record("other"));
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, (QStringList{"high", "a", "b", "c", "low"}));
}

TEST(EventDispatcher, PassesTypePayloadAndTarget)
{
    EventDispatcher d;
    QObject ctx;
    Event seen;
    d.addEventListener("cards_updated", &ctx, [&](const Event &e) { seen = e; });
    d.dispatchEvent("cards_updated", 42);
    EXPECT_EQ(seen.type, "cards_updated");
    EXPECT_EQ(seen.data.toInt(), 42);
    EXPECT_EQ(seen.target, &d);
}

TEST(EventDispatcher, DestroyedContextIsNeverCalled)
{
    EventDispatcher d;
    Recorder r;
    auto ctx = std::make_unique<QObject>();
    QObject keep;
    d.addEventListener("e", ctx.get(), r.record("gone"));
    d.addEventListener("e", &keep, r.record("kept"));
    ctx.reset();
    EXPECT_TRUE(d.hasEventListener("e"));
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, QStringList{"kept"});
}

TEST(EventDispatcher, RemovalByTypeAndByContext)
{
    EventDispatcher d;
    QObject a, b;
    Recorder r;
    d.addEventListener("x", &a, r.record("ax"));
    d.addEventListener("y", &a, r.record("ay"));
    d.addEventListener("x", &b, r.record("bx"));
    d.removeEventListener("x", &a);
    d.dispatchEvent("x");
    d.dispatchEvent("y");
    EXPECT_EQ(r.calls, (QStringList{"bx", "ay"}));
    d.removeEventListeners(&a);
    EXPECT_FALSE(d.hasEventListener("y"));
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsSkippedAndAddedOneWaits)
{
    EventDispatcher d;
    QObject a, b, c;
    Recorder r;
    d.addEventListener("e", &a, [&](const Event &) {
        r.calls << "a";
        d.removeEventListener("e", &b);
        d.addEventListener("e", &c, r.record("added"));
    });
    d.addEventListener("e", &b, r.record("b"));
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, QStringList{"a"});
    r.calls.clear();
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, (QStringList{"a", "added"}));
}

TEST(EventDispatcher, ListenerRemovingItselfStillFinishes)
{
    EventDispatcher d;
    QObject a;
    int calls = 0;
    QString captured = "alive";
    d.addEventListener("e", &a, [&, captured](const Event &) {
        d.removeEventListeners(&a);
        ++calls;
        EXPECT_EQ(captured, "alive"); // the closure outlives its own removal
    });
    d.dispatchEvent("e");
    d.dispatchEvent("e");
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, DispatcherDestroyedByListenerStopsTheDispatch)
{
    auto *d = new EventDispatcher;
    QObject ctx;
    Recorder r;
    d->addEventListener("e", &ctx, [&](const Event &) {
        r.calls << "first";
        delete d;
    });
    d->addEventListener("e", &ctx, r.record("second"));
    d->dispatchEvent("e");
    EXPECT_EQ(r.calls, QStringList{"first"});
}

TEST(EventDispatcher, NestedDispatchKeepsOrder)
{
    EventDispatcher d;
    QObject ctx;
    Recorder r;
    d.addEventListener("outer", &ctx, [&](const Event &) {
        r.calls << "outer1";
        d.dispatchEvent("inner");
    });
    d.addEventListener("outer", &ctx, r.record("outer2"));
    d.addEventListener("inner", &ctx, r.record("inner"));
    d.dispatchEvent("outer");
    EXPECT_EQ(r.calls, (QStringList{"outer1", "inner", "outer2"}));
}

} // namespace
