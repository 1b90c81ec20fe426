/*
 * Keeps the open state of a left drawer and keeps the content at the container's own size. Drag
 * positions go out through the dragged signal and are not stored; the open flag changes only in
 * setOpen, which the open, close and toggle calls share.
 */
#include "ui/ScreenDrawers.h"

#include <algorithm>
#include <cmath>

ScreenDrawers::ScreenDrawers(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ScreenDrawers::setContent(QQuickItem *content)
{
    if (m_content == content)
        return;
    m_content = content;
    if (content) {
        // Resets any stacking order the item brought with it.
        content->setZ(0);
        fitContent();
    }
    emit contentChanged();
}

void ScreenDrawers::setLeftDrawer(QQuickItem *drawer)
{
    if (m_leftDrawer == drawer)
        return;
    m_leftDrawer = drawer;
    emit leftDrawerChanged();
}

void ScreenDrawers::openLeftDrawer()
{
    if (m_leftDrawer)
        setOpen(true);
}

void ScreenDrawers::closeLeftDrawer()
{
    // Needs no drawer, so the open state can still be cleared after the drawer item has been
    // destroyed.
    setOpen(false);
}

void ScreenDrawers::toggleLeftDrawer()
{
    if (m_open)
        closeLeftDrawer();
    else
        openLeftDrawer();
}

void ScreenDrawers::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit leftDrawerOpenChanged();
}

void ScreenDrawers::setDrawersEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit drawersEnabledChanged();
}

void ScreenDrawers::setOpenGestureEdgeSize(qreal size)
{
    if (qFuzzyCompare(m_edgeSize, size))
        return;
    m_edgeSize = size;
    emit openGestureEdgeSizeChanged();
}

qreal ScreenDrawers::openGestureEdgeWidth() const
{
    // With an edge size of 1 and a width of 800 this is round(1 * 0.04 * 800) = 32.
    return std::round(m_edgeSize * EDGE_UNIT * width());
}

void ScreenDrawers::dragTo(qreal position)
{
    if (!m_enabled || m_open)
        return;
    emit dragged(std::clamp(position, 0.0, 1.0));
}

void ScreenDrawers::endDrag(qreal position)
{
    if (!m_enabled || m_open)
        return;
    // Exactly 0.5 opens. Below that, position 0 is announced so that listeners can put the drawer
    // back.
    if (position >= 0.5)
        openLeftDrawer();
    else
        emit dragged(0);
}

void ScreenDrawers::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitContent();
    // The strip's width is derived from width() and shares this signal, so bindings to it would go
    // stale without the emit.
    if (newGeometry.width() != oldGeometry.width())
        emit openGestureEdgeSizeChanged();
}

void ScreenDrawers::fitContent()
{
    if (m_content)
        m_content->setSize(size());
}
