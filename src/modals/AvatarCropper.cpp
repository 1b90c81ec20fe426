/*
 * Turns mouse and touch input into moves and resizes of the crop square. Both kinds of input feed
 * begin, move and end, which keep the grabbed handle and the last point between events, let
 * avatarcrop compute the next window and write it back through setWindow. The item's own position
 * and size are the only store of that window. Points are kept in scene coordinates because the
 * item moves under the pointer, which would shift local ones.
 */
#include "modals/AvatarCropper.h"

#include "core/BaseApplication.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

AvatarCropper::AvatarCropper(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    const qreal side = defaultSide();
    setSize({side, side});
}

qreal AvatarCropper::defaultSide()
{
    // Adding 0.5 before floor rounds to the nearest whole number: a stage width of 376 gives
    // floor(226.1) = 226.
    return std::floor(0.6 * BaseApplication::stageWidth + 0.5);
}

void AvatarCropper::setStageHeightProportional(qreal value)
{
    // NaN, the initial value, never equals itself; without the second test, writing it again would
    // emit each time.
    if (value == m_stageHeightProportional || (std::isnan(value) && std::isnan(m_stageHeightProportional)))
        return;
    m_stageHeightProportional = value;
    emit handlesChanged();
}

qreal AvatarCropper::handleSize() const
{
    const double shp = m_stageHeightProportional;
    // Until a finite height is set the handles have size 0, so handleAt finds none and every press
    // is a drag.
    return std::isfinite(shp) ? std::floor(0.025 * shp + 0.5) : 0;
}

qreal AvatarCropper::handleOffset() const
{
    // Negative, so the handles stick out past the corners: a size of 20 gives floor(-6.5) = -7.
    return std::floor(-0.35 * handleSize() + 0.5);
}

QSizeF AvatarCropper::stage()
{
    return {BaseApplication::stageWidth, BaseApplication::stageHeight};
}

void AvatarCropper::setWindow(const avatarcrop::Window &window)
{
    setPosition({window.x, window.y});
    setSize({window.side, window.side});
}

void AvatarCropper::centre()
{
    const QSizeF s = stage();
    setPosition({(s.width() - width()) / 2, (s.height() - height()) / 2});
}

avatarcrop::Handle AvatarCropper::handleAt(QPointF p) const
{
    using H = avatarcrop::Handle;
    const qreal b = handleSize();
    const qreal o = handleOffset();
    // Mirrors o at the opposite edge: width 200, b 20 and o -7 give 187, so that handle ends at
    // 207, also 7 outside. The width serves both axes because the item is square.
    const qreal far = width() - b - o;
    const struct
    {
        H handle;
        QRectF rect;
    } handles[] = {{H::TopLeft, {o, o, b, b}},
                   {H::TopRight, {far, o, b, b}},
                   {H::BottomRight, {far, far, b, b}},
                   {H::BottomLeft, {o, far, b, b}}};
    for (const auto &h : handles) {
        if (h.rect.contains(p))
            return h.handle;
    }
    return H::None;
}

bool AvatarCropper::contains(const QPointF &point) const
{
    // Handles reach outside the item's bounds; without the second test, presses on those parts
    // would not count as hits.
    return QQuickItem::contains(point) || handleAt(point) != avatarcrop::Handle::None;
}

void AvatarCropper::begin(QPointF scenePoint)
{
    m_handle = handleAt(mapFromScene(scenePoint));
    _resizing = m_handle != avatarcrop::Handle::None;
    _dragging = !_resizing;
    m_last = scenePoint;
    setWindow(avatarcrop::clamp(window(), stage()));
}

void AvatarCropper::move(QPointF scenePoint)
{
    // Measured from the previous event, not from the press, so travel past the stage edge is not
    // remembered and the window turns back as soon as the pointer does.
    const QPointF d = scenePoint - m_last;
    m_last = scenePoint;
    if (_dragging || _resizing)
        setWindow(avatarcrop::step(window(), _resizing ? m_handle : avatarcrop::Handle::None, d.x(), d.y(), stage()));
    else
        setWindow(avatarcrop::clamp(window(), stage()));
}

void AvatarCropper::end()
{
    _dragging = false;
    _resizing = false;
    m_handle = avatarcrop::Handle::None;
    setWindow(avatarcrop::clamp(window(), stage()));
}

void AvatarCropper::mousePressEvent(QMouseEvent *event)
{
    begin(event->scenePosition());
    event->accept();
}

void AvatarCropper::mouseMoveEvent(QMouseEvent *event)
{
    move(event->scenePosition());
    event->accept();
}

void AvatarCropper::mouseReleaseEvent(QMouseEvent *event)
{
    end();
    event->accept();
}

void AvatarCropper::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    // Only the first point of the event is followed; further fingers have no effect of their own.
    const QEventPoint &point = event->points().first();
    switch (point.state()) {
    case QEventPoint::Pressed:
        begin(point.scenePosition());
        break;
    case QEventPoint::Updated:
        move(point.scenePosition());
        break;
    case QEventPoint::Released:
        end();
        break;
    default:
        break;
    }
    event->accept();
}
