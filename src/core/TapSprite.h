#pragma once

#include <QJSValue>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// An invisible rectangular tap area: every tap (a touch or click that begins and ends on it)
// calls its callback. It reacts to nothing before it joins the stage.
class TapSprite : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // From QML: a function called with callbackParams spread as its arguments.
    Q_PROPERTY(QJSValue callback READ jsCallback WRITE setJsCallback NOTIFY callbackChanged)
    Q_PROPERTY(QVariantList callbackParams READ callbackParams WRITE setCallbackParams NOTIFY callbackChanged)

public:
    explicit TapSprite(QQuickItem *parent = nullptr);
    // From C++: the rectangle it covers (in its parent) and the function it calls.
    TapSprite(const QRectF &rectangle, std::function<void()> callback, QQuickItem *parent = nullptr);

    QJSValue jsCallback() const { return m_jsCallback; }
    void setJsCallback(const QJSValue &callback);
    QVariantList callbackParams() const { return m_params; }
    void setCallbackParams(const QVariantList &params);

signals:
    void tapped();
    void callbackChanged();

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
    QJSValue m_jsCallback;
    QVariantList m_params;
    bool m_onStage = false;
    bool m_pressed = false;
};
