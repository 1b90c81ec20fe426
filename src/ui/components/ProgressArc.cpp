/*
 * Paints a progress ring from three properties. Each setter ignores an unchanged value, and
 * otherwise stores it, schedules a repaint and signals.
 */
#include "ui/components/ProgressArc.h"

#include <QPainter>

ProgressArc::ProgressArc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProgressArc::setValue(qreal value)
{
    value = qBound<qreal>(0, value, 100);
    // qFuzzyCompare() does not work near zero, hence the shift by one on both sides.
    if (qFuzzyCompare(value + 1, m_value + 1))
        return;
    m_value = value;
    update();
    emit valueChanged();
}

void ProgressArc::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void ProgressArc::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width + 1, m_lineWidth + 1))
        return;
    m_lineWidth = width;
    update();
    emit lineWidthChanged();
}

void ProgressArc::paint(QPainter *painter)
{
    // A pen paints half its width on either side of the line, so the circle shrinks by that much
    // to stay within the item.
    const qreal inset = m_lineWidth / 2;
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    if (circle.width() <= 0 || circle.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QColor back = m_color;
    back.setAlphaF(0.1f);
    painter->setPen(QPen(back, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawEllipse(circle);
    if (m_value <= 0)
        return;
    // A value of 25 sweeps -1440 sixteenths, a quarter turn clockwise from the top.
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    // Qt's angles are in 1/16 degree, counter-clockwise from three o'clock.
    painter->drawArc(circle, 90 * 16, -int(m_value * 3.6 * 16));
}
