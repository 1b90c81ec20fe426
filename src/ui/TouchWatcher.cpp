/*
 * Reports finished touches and clicks, whether a child handles them or the area itself does. The
 * child filter and the area's own handlers both lead to ended(), which uses the event's timestamp
 * to drop repeats.
 */
#include "ui/TouchWatcher.h"

#include <QMouseEvent>
#include <QTouchEvent>

TouchWatcher::TouchWatcher(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void TouchWatcher::ended(const QEvent *event)
{
    // One release may pass the filter and reach the area itself: it ends one touch.
    const quint64 stamp = static_cast<const QInputEvent *>(event)->timestamp();
    // A zero timestamp identifies nothing, so such events are always reported.
    if (stamp != 0 && stamp == m_lastEnd)
        return;
    m_lastEnd = stamp;
    emit touchEnded();
}

bool TouchWatcher::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd)
        ended(event);
    // False lets the event go on to the child.
    return false;
}

void TouchWatcher::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TouchWatcher::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    ended(event);
}

void TouchWatcher::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->type() == QEvent::TouchEnd)
        ended(event);
}
