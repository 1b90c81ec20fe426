/*
 * Pins down how the dispatcher orders, delivers and drops listeners, also when a listener changes
 * the list or destroys the dispatcher in the middle of a dispatch. Most tests attach listeners
 * that append a name to a list, dispatch, and compare the list. Each listener is tied to a context
 * object, which is the key for removing it and whose destruction ends it. The last test plays one
 * script with two kinds of listener and expects the same calls from both.
 */
#include "core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Recorder
{
    QStringList calls;
    // The closure has its own copy of the name but only a pointer to this recorder, so the
    // recorder must outlive any dispatch that reaches it.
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
    // Attached after "high" but called after "b": a missing priority ranks between 10 and -1, and
    // equal priorities keep the order of attaching.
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
    // Filled by copy inside the listener, so the event can be checked after the dispatch has
    // returned.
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
    // The listener of the living context remains, so losing one context must not clear the whole
    // type.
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
    // Both type and context must match. The listener of b on "x" and that of a on "y" survive,
    // which gives "bx" and then "ay".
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
        // b has not been called yet in this dispatch and must now be passed over, while the
        // listener attached next has to wait for the following dispatch. The first list is
        // therefore just "a".
        d.removeEventListener("e", &b);
        d.addEventListener("e", &c, r.record("added"));
    });
    d.addEventListener("e", &b, r.record("b"));
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, QStringList{"a"});
    r.calls.clear();
    // The first listener attaches for c again during this pass, and "added" must still be heard
    // just once.
    d.dispatchEvent("e");
    EXPECT_EQ(r.calls, (QStringList{"a", "added"}));
}

TEST(EventDispatcher, ListenerRemovingItselfStillFinishes)
{
    EventDispatcher d;
    QObject a;
    int calls = 0;
    QString captured = "alive";
    // The string is captured by value and so lives inside the closure. Reading it after the
    // removal shows that the closure has not been destroyed while it runs.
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
    // A raw pointer, because the listener deletes the dispatcher. After that the dispatch may not
    // touch its own members, and "second" must not be called.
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
        // The inner dispatch runs to its end before this listener returns, so "inner" lands
        // between the two outer names.
        d.dispatchEvent("inner");
    });
    d.addEventListener("outer", &ctx, r.record("outer2"));
    d.addEventListener("inner", &ctx, r.record("inner"));
    d.dispatchEvent("outer");
    EXPECT_EQ(r.calls, (QStringList{"outer1", "inner", "outer2"}));
}

// Contexts that record their name when a context-only listener calls them.
struct Named : QObject
{
    Named(QString name, QStringList *calls)
        : name(std::move(name))
        , calls(calls)
    {
    }
    QString name;
    QStringList *calls;
    // A plain function with no captures, which gets its object through the context argument. The
    // cast is unchecked, so it may be attached with a Named as context and nothing else.
    static void heard(QObject *context, const Event &event)
    {
        auto *self = static_cast<Named *>(context);
        *self->calls << self->name + ":" + event.type;
    }
};

// A context-only listener is kept in place while it is the last one, yet is ordered, removed,
// dropped with its context and dispatched exactly as a listener in the list: the same steps
// done with either kind give the same calls.
TEST(EventDispatcher, ContextListenersBehaveAsListedOnes)
{
    // The flag picks the overload: a function pointer with its context, or a closure that makes
    // the same call. All other steps are shared, so a difference in the result comes from the kind
    // of listener.
    auto run = [](bool inPlace) {
        QStringList calls;
        EventDispatcher d;
        Named a("a", &calls), b("b", &calls), c("c", &calls), high("high", &calls), low("low", &calls);
        auto gone = std::make_unique<Named>("gone", &calls);
        auto add = [&](const QString &type, Named *context, int priority = 0) {
            if (inPlace)
                d.addEventListener(type, context, &Named::heard, priority);
            else
                d.addEventListener(type, context, [context](const Event &e) { Named::heard(context, e); }, priority);
        };
        add("e", &a);
        d.dispatchEvent("other");
        calls << QString("has e: %1").arg(d.hasEventListener("e"));
        d.dispatchEvent("e");
        add("e", &b, -1);
        add("e", &c);
        // The next dispatch gives high (5), then a and c (both 0, in attach order), then b (-1),
        // although b was attached before c.
        add("e", &high, 5);
        d.dispatchEvent("e");
        d.removeEventListener("e", &high);
        add("e", &low, -2);
        // low listens to "e" and not to "other", so this removes nothing, and "low:e" still ends
        // the next dispatch.
        d.removeEventListener("other", &low);
        d.dispatchEvent("e");
        d.removeEventListener("e", &low);
        d.removeEventListeners(&c);
        add("e", gone.get());
        // Destroyed between attaching and dispatching, so "gone:e" must never show up in the list.
        gone.reset();
        calls << QString("has f: %1").arg(d.hasEventListener("f"));
        d.dispatchEvent("e");
        // Removed while an event is being dispatched: not called; attached then: waits.
        d.addEventListener("e", &a, [&](const Event &) {
            calls << "removing";
            d.removeEventListener("e", &b);
            add("e", &c);
        });
        // b is still attached from earlier and is now added once more. The single removal inside
        // the listener must silence it fully, as no "b:e" follows "removing".
        add("e", &b, -1);
        d.dispatchEvent("e");
        d.dispatchEvent("e");
        return calls;
    };
    const QStringList inPlace = run(true);
    EXPECT_EQ(inPlace, run(false));
    // Comparing the two runs alone would let a mistake shared by both kinds pass, so the calls are
    // also written out.
    EXPECT_EQ(inPlace, (QStringList{"has e: 1", "a:e",
                                    "high:e", "a:e", "c:e", "b:e",
                                    "a:e", "c:e", "b:e", "low:e",
                                    "has f: 0", "a:e", "b:e",
                                    "a:e", "removing",
                                    "a:e", "removing", "c:e"}));
}

} // namespace
