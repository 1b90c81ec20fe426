/*
 * Draws a round check and turns mouse and Space input into toggles. Changes of state, look, size
 * or screen request a polish; updatePolish() then prepares the mark on the UI thread and asks for
 * a repaint, and paint() only draws what was prepared. Press and release handlers share the
 * pressed flag: a release clicks only if the flag is still set, so whatever clears it in between
 * cancels the click.
 */
#include "ui/components/TeskCheckButton.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"
#include "ui/components/TeskIcons.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QStyleHints>

#include <cmath>

namespace {

// Halves go up for negative values too: 2.5 gives 3 and -0.5 gives 0, where std::round would give
// -1.
qreal roundHalfUp(qreal x)
{
    return std::floor(x + 0.5);
}

// The tinted mark at one pixel width, shared by every check that draws it: a list of checks
// tints and scales it once. Only touched on the UI thread.
QImage markPicture(const QString &name, const QColor &tint, qreal alpha, int pixelWidth)
{
    static QHash<QString, QImage> pictures;
    if (name.isEmpty() || pixelWidth <= 0 || !BaseApplication::assets)
        return {};
    // The key names everything the result depends on, so checks differing in tint, alpha or width
    // never share a picture.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(name, tint.name(QColor::HexArgb)).arg(alpha).arg(pixelWidth);
    if (const auto found = pictures.constFind(key); found != pictures.cend())
        return *found;
    const QImage picture = BaseApplication::assets->picture(name);
    // A failed lookup is not stored, so the next polish tries again.
    if (picture.isNull())
        return {};
    // Fits the mark into a box pixelWidth wide and as high as the source: a 100x100 picture
    // becomes 40x40 at width 40, but stays 100x100 at width 150, and paint() stretches it to the
    // mark's square.
    const QImage tinted = TeskIcons::tint(picture, tint, alpha)
                              .scaled(QSize(pixelWidth, picture.height()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Checks already showing a mark keep it, since a QImage shares its data by reference count.
    if (pictures.size() >= 64) // a few sizes and two states in practice; never grows without end
        pictures.clear();
    pictures.insert(key, tinted);
    return tinted;
}

} // namespace

TeskCheckButton::TeskCheckButton(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setImplicitSize(m_size, m_size);
}

void TeskCheckButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // A polish rather than a plain update(): the other state's picture has to be fetched before
    // painting.
    polish();
    emit checkedChanged();
}

void TeskCheckButton::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    // Only the implicit size follows; an explicit width or height set on the item still wins.
    setImplicitSize(size, size);
    emit sizeChanged();
}

void TeskCheckButton::setMark(const QString &name)
{
    if (name == m_mark)
        return;
    m_mark = name;
    lookChange();
}

void TeskCheckButton::setMarkScale(qreal scale)
{
    if (scale == m_markScale)
        return;
    m_markScale = scale;
    lookChange();
}

void TeskCheckButton::setDiscColor(const QColor &color)
{
    if (color == m_discColor)
        return;
    m_discColor = color;
    lookChange();
}

void TeskCheckButton::setCheckedTint(const QColor &color)
{
    if (color == m_checkedTint)
        return;
    m_checkedTint = color;
    lookChange();
}

void TeskCheckButton::setUncheckedTint(const QColor &color)
{
    if (color == m_uncheckedTint)
        return;
    m_uncheckedTint = color;
    lookChange();
}

void TeskCheckButton::setUncheckedAlpha(qreal alpha)
{
    if (alpha == m_uncheckedAlpha)
        return;
    m_uncheckedAlpha = alpha;
    lookChange();
}

void TeskCheckButton::lookChange()
{
    polish();
    emit lookChanged();
}

void TeskCheckButton::toggle()
{
    setChecked(!m_checked);
}

void TeskCheckButton::click()
{
    // Only click() respects the disabled state; toggle() works on a disabled check too.
    if (!isEnabled())
        return;
    toggle();
    emit userChanged();
}

QRectF TeskCheckButton::markRect(qreal width, qreal markScale)
{
    // Width 40 at scale 0.525 gives a side of 21; the margin of 9.5 rounds to 10, leaving 9 on the
    // far side. The same offset serves both axes, so the check is taken to be square.
    const qreal side = roundHalfUp(markScale * width);
    const qreal at = roundHalfUp((width - side) / 2);
    return {at, at, side, side};
}

void TeskCheckButton::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_discColor);
    painter->drawEllipse(bounds);
    if (!m_markPicture.isNull())
        painter->drawImage(markRect(bounds.width(), m_markScale), m_markPicture);
}

void TeskCheckButton::updatePolish()
{
    // The mark is made in device pixels to stay sharp: a 20 wide mark at ratio 2 is fetched 40
    // wide. Without a window the ratio is 1, and itemChange() polishes again when the item enters
    // one.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const int pixelWidth = int(markRect(width(), m_markScale).width() * ratio);
    m_markPicture = m_checked ? markPicture(m_mark, m_checkedTint, 1, pixelWidth)
                              : markPicture(m_mark, m_uncheckedTint, m_uncheckedAlpha, pixelWidth);
    update();
}

void TeskCheckButton::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move, as in a scrolling list, keeps the prepared mark.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void TeskCheckButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void TeskCheckButton::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void TeskCheckButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Platforms that set focus on touch release get it in mouseReleaseEvent() instead, so a flick
    // does not take the focus.
    if (!QGuiApplication::styleHints()->setFocusOnTouchRelease())
        forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    event->accept();
}

void TeskCheckButton::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the check releases it and sliding back presses it again.
    setPressed(contains(event->position()));
    event->accept();
}

void TeskCheckButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the flag is cleared on the next line. The click comes last, so userChanged
    // handlers find the check no longer pressed.
    const bool wasPressed = m_pressed && contains(event->position());
    setPressed(false);
    if (QGuiApplication::styleHints()->setFocusOnTouchRelease())
        forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
    if (wasPressed)
        click();
}

void TeskCheckButton::mouseUngrabEvent()
{
    // A list that takes the finger for a flick: no toggle.
    setPressed(false);
}

void TeskCheckButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    // Repeats of a held Space are accepted but do not press again.
    if (!event->isAutoRepeat())
        setPressed(true);
    event->accept();
}

void TeskCheckButton::keyReleaseEvent(QKeyEvent *event)
{
    // A held key can also send repeated releases; only the real one may click.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed)
        click();
}

void TeskCheckButton::focusOutEvent(QFocusEvent *event)
{
    // The release of Space would go to another item, leaving this one pressed.
    setPressed(false);
    QQuickPaintedItem::focusOutEvent(event);
}
