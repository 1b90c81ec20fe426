/*
 * Ties a callback to the destroyed signal of each watched object and keeps the connections, so
 * that clear can cut them.
 */
#include "ui/renderers/RecordWatch.h"

RecordWatch::RecordWatch(QObject *owner, std::function<void(QObject *gone)> onGone)
    : m_owner(owner)
    , m_onGone(std::move(onGone))
{
}

RecordWatch::~RecordWatch()
{
    clear();
}

QObject *RecordWatch::recordOf(const QVariant &value)
{
    // Without this test the cast below would read other data as a pointer.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(value.constData());
}

void RecordWatch::watch(const QVariant &value)
{
    QObject *record = recordOf(value);
    if (!record)
        return;
    // The lambda holds this, so the destructor has to disconnect it.
    m_connections << QObject::connect(record, &QObject::destroyed, m_owner, [this](QObject *gone) { m_onGone(gone); });
}

void RecordWatch::clear()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}
