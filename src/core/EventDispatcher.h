#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class EventDispatcher;

// One string event as it reaches a listener.
struct Event
{
    QString type;
    QVariant data;
    EventDispatcher *target = nullptr;
};

// String events on the objects that announce them ("cards_updated", "onDataLoaded" ...).
// Listeners run in order of priority (higher first), then in the order they were attached.
// Each listener is tied to a context object: once the context is destroyed the listener is
// dropped, never called. Listeners may add or remove listeners, or destroy the dispatcher,
// while an event is being dispatched.
class EventDispatcher : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const Event &)>;
    // A listener that needs nothing but its context.
    using ContextListener = void (*)(QObject *context, const Event &event);

    explicit EventDispatcher(QObject *parent = nullptr);
    ~EventDispatcher() override;

    void addEventListener(const QString &type, QObject *context, Listener listener, int priority = 0);
    // The same listener, kept inside the dispatcher without an allocation for as long as it is
    // the last one attached and nothing is dispatched: a record with one owner that listens
    // (a card and its set) costs no list. Order, removal and dispatch are as for any listener.
    void addEventListener(const QString &type, QObject *context, ContextListener listener, int priority = 0);
    // Removes every listener of that type tied to the context.
    void removeEventListener(const QString &type, const QObject *context);
    // Removes every listener tied to the context, whatever its type.
    void removeEventListeners(const QObject *context);
    bool hasEventListener(const QString &type) const;

    void dispatchEvent(const QString &type, const QVariant &data = {});

protected:
    // Runs at the start of every dispatch on this object, after the listeners to call are
    // chosen and before the first of them: an owner that must hear an event of each of many
    // objects first is told here instead of holding a listener on each.
    virtual void beforeListeners(const Event &event);

private:
    struct Entry
    {
        QString type;
        QPointer<QObject> context;
        Listener listener;
        int priority = 0;
        bool removed = false;
    };

    // The listener last attached through a ContextListener, until another is attached or its
    // type is dispatched; then it joins the list at the place it was attached at.
    struct Held
    {
        QString type;
        QPointer<QObject> context;
        ContextListener listener = nullptr;
        int priority = 0;
    };

    void insert(std::shared_ptr<Entry> entry);
    // Moves the held listener into the list.
    void release();
    void prune();

    std::vector<std::shared_ptr<Entry>> m_entries;
    Held m_held;
    int m_dispatchDepth = 0;
};
