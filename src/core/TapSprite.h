#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

// An invisible rectangular tap area: every tap (a touch or click that begins and ends on it)
// emits tapped and calls its C++ callback, if it has one. It reacts to nothing before it joins
// the stage.
class TapSprite : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TapSprite(QQuickItem *parent = nullptr);
    // From C++: the rectangle it covers (in its parent) and the function it calls.
    TapSprite(const QRectF &rectangle, std::function<void()> callback, QQuickItem *parent = nullptr);

signals:
    void tapped();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    void trigger();

    std::function<void()> m_callback;
    bool m_onStage = false;
    bool m_pressed = false;
};
