#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <functional>

// Tells its owner when a record it holds as a plain value (a QVariant with a QObject pointer) is
// destroyed, so that a model or row drops it before anyone reads it: the catalogue releases the
// records a newer series list replaced.
class RecordWatch
{
public:
    // No connection outlives `owner`.
    RecordWatch(QObject *owner, std::function<void(QObject *gone)> onGone);
    ~RecordWatch();
    RecordWatch(const RecordWatch &) = delete;
    RecordWatch &operator=(const RecordWatch &) = delete;

    // Watches the record the value holds; other values are ignored.
    void watch(const QVariant &value);
    void clear();

    // The object a value holds, read without touching it; null for any other value.
    static QObject *recordOf(const QVariant &value);

private:
    QObject *m_owner;
    std::function<void(QObject *)> m_onGone;
    QList<QMetaObject::Connection> m_connections;
};
