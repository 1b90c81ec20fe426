#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The round collect check drawn by one item: a disc with the mark picture in its middle, tinted
// by the checked state. A tap, a click, or Space while it has the focus toggles it and then
// raises userChanged; setting `checked` (a binding, toggle()) raises only the change notice, and
// the item's own toggling goes through the C++ setter, so a binding on `checked` survives it.
class TeskCheckButton : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(QString mark READ mark WRITE setMark NOTIFY lookChanged)
    Q_PROPERTY(qreal markScale READ markScale WRITE setMarkScale NOTIFY lookChanged)
    Q_PROPERTY(QColor discColor READ discColor WRITE setDiscColor NOTIFY lookChanged)
    Q_PROPERTY(QColor checkedTint READ checkedTint WRITE setCheckedTint NOTIFY lookChanged)
    Q_PROPERTY(QColor uncheckedTint READ uncheckedTint WRITE setUncheckedTint NOTIFY lookChanged)
    Q_PROPERTY(qreal uncheckedAlpha READ uncheckedAlpha WRITE setUncheckedAlpha NOTIFY lookChanged)

public:
    explicit TeskCheckButton(QQuickItem *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    bool isPressed() const { return m_pressed; }

    QString mark() const { return m_mark; }
    void setMark(const QString &name);
    qreal markScale() const { return m_markScale; }
    void setMarkScale(qreal scale);
    QColor discColor() const { return m_discColor; }
    void setDiscColor(const QColor &color);
    QColor checkedTint() const { return m_checkedTint; }
    void setCheckedTint(const QColor &color);
    QColor uncheckedTint() const { return m_uncheckedTint; }
    void setUncheckedTint(const QColor &color);
    qreal uncheckedAlpha() const { return m_uncheckedAlpha; }
    void setUncheckedAlpha(qreal alpha);

    // Flips the state as code does: the change notice only.
    Q_INVOKABLE void toggle();
    // Flips the state as a tap does: the change notice, then userChanged.
    Q_INVOKABLE void click();

    // The mark's square inside a check of that width: a whole number of pixels, centred on a
    // whole pixel.
    static QRectF markRect(qreal width, qreal markScale);

    void paint(QPainter *painter) override;

signals:
    void checkedChanged();
    void sizeChanged();
    void pressedChanged();
    void lookChanged();
    void userChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;

private:
    void setPressed(bool pressed);
    void lookChange();

    bool m_checked = false;
    bool m_pressed = false;
    qreal m_size = 40;
    QString m_mark;
    qreal m_markScale = 1;
    QColor m_discColor = Qt::transparent;
    QColor m_checkedTint = Qt::white;
    QColor m_uncheckedTint = Qt::white;
    qreal m_uncheckedAlpha = 1;
    QImage m_markPicture; // made on the UI thread; paint() may run on the render thread
};
