#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The circles of a progress ring: the faint full circle and the arc of the value (0 to 100,
// clockwise from the top). Painted once per change into a texture, so a scrolling list of rings
// costs no path drawing per frame.
class ProgressArc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();
    void colorChanged();
    void lineWidthChanged();

private:
    qreal m_value = 0;
    QColor m_color = QColor::fromRgb(0x00B5FF);
    qreal m_lineWidth = 1;
};
