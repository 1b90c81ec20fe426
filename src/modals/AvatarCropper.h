#pragma once

#include "modals/AvatarCrop.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <cmath>

// The crop window of the avatar editor: a square the user drags to move and resizes by its
// four corner handles. Its x and y are the crop's top left corner on the stage; its size is
// the window's.
class AvatarCropper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // STAGE_HEIGHT_PROPORTIONAL, which the handles' size follows; handed in by the view.
    Q_PROPERTY(qreal stageHeightProportional READ stageHeightProportional WRITE setStageHeightProportional NOTIFY
                   handlesChanged)
    Q_PROPERTY(qreal handleSize READ handleSize NOTIFY handlesChanged)
    Q_PROPERTY(qreal handleOffset READ handleOffset NOTIFY handlesChanged)

public:
    explicit AvatarCropper(QQuickItem *parent = nullptr);

    static qreal defaultSide();
    qreal stageHeightProportional() const { return m_stageHeightProportional; }
    void setStageHeightProportional(qreal value);
    qreal handleSize() const;
    qreal handleOffset() const;

    avatarcrop::Window window() const { return {x(), y(), width()}; }
    void setWindow(const avatarcrop::Window &window);
    // Centred on the stage.
    void centre();

    // Which handle a point of the cropper lies on.
    avatarcrop::Handle handleAt(QPointF point) const;
    bool contains(const QPointF &point) const override;

signals:
    void handlesChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

    bool _dragging = false;
    bool _resizing = false;

private:
    void begin(QPointF scenePoint);
    void move(QPointF scenePoint);
    void end();
    static QSizeF stage();

    avatarcrop::Handle m_handle = avatarcrop::Handle::None;
    QPointF m_last;
    qreal m_stageHeightProportional = std::nan("");
};
