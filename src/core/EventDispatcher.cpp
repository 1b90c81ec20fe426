#include "core/EventDispatcher.h"

#include <algorithm>

EventDispatcher::EventDispatcher(QObject *parent)
    : QObject(parent)
{
}

EventDispatcher::~EventDispatcher()
{
    // A dispatch in progress holds its own references to the entries; mark them so that
    // it stops calling listeners of a dispatcher that no longer exists.
    for (const auto &entry : m_entries)
        entry->removed = true;
}

void EventDispatcher::addEventListener(const QString &type, QObject *context, Listener listener, int priority)
{
    Q_ASSERT_X(context, "EventDispatcher::addEventListener", "every listener needs a context object");
    if (!context || !listener)
        return;
    release();
    insert(std::make_shared<Entry>(Entry{type, context, std::move(listener), priority, false}));
}

void EventDispatcher::addEventListener(const QString &type, QObject *context, ContextListener listener, int priority)
{
    Q_ASSERT_X(context, "EventDispatcher::addEventListener", "every listener needs a context object");
    if (!context || !listener)
        return;
    release();
    m_held = Held{type, context, listener, priority};
}

void EventDispatcher::insert(std::shared_ptr<Entry> entry)
{
    // Most dispatchers (a card) get a listener or two: room for both at the first.
    if (m_entries.empty())
        m_entries.reserve(2);
    // Keep the list sorted by priority; equal priorities keep the order of attachment.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry->priority,
                                     [](int p, const std::shared_ptr<Entry> &e) { return p > e->priority; });
    m_entries.insert(at, std::move(entry));
}

void EventDispatcher::release()
{
    if (!m_held.listener)
        return;
    Held held = std::move(m_held);
    m_held = Held();
    // A context already gone would be dropped from the list at once.
    if (QObject *context = held.context.data()) {
        const ContextListener listener = held.listener;
        insert(std::make_shared<Entry>(Entry{std::move(held.type), context,
                                             [listener, context](const Event &event) { listener(context, event); },
                                             held.priority, false}));
    }
}

void EventDispatcher::removeEventListener(const QString &type, const QObject *context)
{
    if (m_held.listener && m_held.context == context && m_held.type == type)
        m_held = Held();
    for (const auto &entry : m_entries) {
        if (entry->type == type && entry->context == context)
            entry->removed = true;
    }
    prune();
}

void EventDispatcher::removeEventListeners(const QObject *context)
{
    if (m_held.listener && m_held.context == context)
        m_held = Held();
    for (const auto &entry : m_entries) {
        if (entry->context == context)
            entry->removed = true;
    }
    prune();
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    if (m_held.listener && m_held.context && m_held.type == type)
        return true;
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry> &e) {
        return !e->removed && e->context && e->type == type;
    });
}

void EventDispatcher::dispatchEvent(const QString &type, const QVariant &data)
{
    if (m_held.listener && m_held.type == type)
        release();
    // Listeners attached during this dispatch wait for the next one.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto &entry : m_entries) {
        if (entry->type == type)
            snapshot.push_back(entry);
    }

    const Event event{type, data, this};
    if (snapshot.empty()) {
        beforeListeners(event);
        return;
    }
    const QPointer<EventDispatcher> self(this);
    beforeListeners(event);
    if (!self)
        return;
    ++m_dispatchDepth;
    for (const auto &entry : snapshot) {
        if (entry->removed || !entry->context)
            continue;
        // Copy: the listener may remove itself, which must not destroy the function it runs in.
        const Listener listener = entry->listener;
        listener(event);
        if (!self)
            return;
    }
    --m_dispatchDepth;
    prune();
}

void EventDispatcher::beforeListeners(const Event &)
{
}

void EventDispatcher::prune()
{
    if (m_dispatchDepth > 0)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry> &e) { return e->removed || !e->context; }),
                    m_entries.end());
}
