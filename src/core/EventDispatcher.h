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

    explicit EventDispatcher(QObject *parent = nullptr);
    ~EventDispatcher() override;

    void addEventListener(const QString &type, QObject *context, Listener listener, int priority = 0);
    // Removes every listener of that type tied to the context.
    void removeEventListener(const QString &type, const QObject *context);
    // Removes every listener tied to the context, whatever its type.
    void removeEventListeners(const QObject *context);
    bool hasEventListener(const QString &type) const;

    void dispatchEvent(const QString &type, const QVariant &data = {});

private:
    struct Entry
    {
        QString type;
        QPointer<QObject> context;
        Listener listener;
        int priority = 0;
        bool removed = false;
    };

    void prune();

    std::vector<std::shared_ptr<Entry>> m_entries;
    int m_dispatchDepth = 0;
};
