/*
 * Mouse and touch input share one pressed flag: a press sets it, and a release clears it and calls
 * trigger only if it was set and the point is still inside.
 */
#include "core/TapSprite.h"

#include <QMouseEvent>
#include <QTouchEvent>

TapSprite::TapSprite(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TapSprite::TapSprite(const QRectF &rectangle, std::function<void()> callback, QQuickItem *parent)
    : QQuickItem(parent)
    , m_callback(std::move(callback))
{
    setPosition(rectangle.topLeft());
    setSize(rectangle.size());
}

void TapSprite::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Until the item first enters a window it accepts no buttons or touches; the flag makes this
    // set-up run once, even if the item later changes windows.
    if (change == ItemSceneChange && value.window && !m_onStage) {
        m_onStage = true;
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptTouchEvents(true);
    }
}

void TapSprite::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    event->accept();
}

void TapSprite::mouseReleaseEvent(QMouseEvent *event)
{
    // The position is in item coordinates: on a sprite 100 wide, a release at x = 120 is no tap.
    const bool inside = contains(event->position());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    if (wasPressed && inside)
        trigger();
}

// When another item takes the grab, no release follows here, so the press is dropped.
void TapSprite::mouseUngrabEvent()
{
    m_pressed = false;
}

void TapSprite::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    // Only the first point counts; further fingers neither start nor end a tap.
    const QEventPoint &point = event->points().constFirst();
    switch (point.state()) {
    case QEventPoint::Pressed:
        m_pressed = true;
        break;
    case QEventPoint::Released: {
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (wasPressed && contains(point.position()))
            trigger();
        break;
    }
    default:
        break;
    }
    event->accept();
}

void TapSprite::touchUngrabEvent()
{
    m_pressed = false;
}

void TapSprite::trigger()
{
    // Signal handlers connected directly run before the callback.
    emit tapped();
    if (m_callback)
        m_callback();
}
