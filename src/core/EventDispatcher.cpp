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
    auto entry = std::make_shared<Entry>(Entry{type, context, std::move(listener), priority, false});
    // Most dispatchers (a card) get a listener or two: room for both at the first.
    if (m_entries.empty())
        m_entries.reserve(2);
    // Keep the list sorted by priority; equal priorities keep the order of attachment.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), priority,
                                     [](int p, const std::shared_ptr<Entry> &e) { return p > e->priority; });
    m_entries.insert(at, std::move(entry));
}

void EventDispatcher::removeEventListener(const QString &type, const QObject *context)
{
    for (const auto &entry : m_entries) {
        if (entry->type == type && entry->context == context)
            entry->removed = true;
    }
    prune();
}

void EventDispatcher::removeEventListeners(const QObject *context)
{
    for (const auto &entry : m_entries) {
        if (entry->context == context)
            entry->removed = true;
    }
    prune();
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry> &e) {
        return !e->removed && e->context && e->type == type;
    });
}

void EventDispatcher::dispatchEvent(const QString &type, const QVariant &data)
{
    // Listeners attached during this dispatch wait for the next one.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto &entry : m_entries) {
        if (entry->type == type)
            snapshot.push_back(entry);
    }
    if (snapshot.empty())
        return;

    const QPointer<EventDispatcher> self(this);
    const Event event{type, data, this};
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

void EventDispatcher::prune()
{
    if (m_dispatchDepth > 0)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry> &e) { return e->removed || !e->context; }),
                    m_entries.end());
}
