#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The drawer container: its content (the screen navigator, declared in it) fills it, and a drawer slides in
// from the left over the content. A drag that starts on a narrow strip at the content's left
// edge opens the drawer; while the container is switched off nothing opens it by dragging.
class ScreenDrawers : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *content READ content NOTIFY contentChanged)
    Q_PROPERTY(QQuickItem *leftDrawer READ leftDrawer NOTIFY leftDrawerChanged)
    Q_PROPERTY(bool isLeftDrawerOpen READ isLeftDrawerOpen NOTIFY leftDrawerOpenChanged)
    Q_PROPERTY(bool drawersEnabled READ drawersEnabled NOTIFY drawersEnabledChanged)
    Q_PROPERTY(qreal openGestureEdgeSize READ openGestureEdgeSize WRITE setOpenGestureEdgeSize NOTIFY openGestureEdgeSizeChanged)
    Q_PROPERTY(qreal openGestureEdgeWidth READ openGestureEdgeWidth NOTIFY openGestureEdgeSizeChanged)

public:
    explicit ScreenDrawers(QQuickItem *parent = nullptr);

    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);
    QQuickItem *leftDrawer() const { return m_leftDrawer; }
    void setLeftDrawer(QQuickItem *drawer);

    bool isLeftDrawerOpen() const { return m_open; }
    Q_INVOKABLE void openLeftDrawer();
    Q_INVOKABLE void closeLeftDrawer();
    void toggleLeftDrawer();

    bool drawersEnabled() const { return m_enabled; }
    // Off: no drag opens the drawer until it is switched on again.
    void setDrawersEnabled(bool enabled);

    // The width of the strip that starts a drag, in edge units of 4% of the stage width.
    static constexpr qreal EDGE_UNIT = 0.04;
    qreal openGestureEdgeSize() const { return m_edgeSize; }
    void setOpenGestureEdgeSize(qreal size);
    qreal openGestureEdgeWidth() const;

    // The drag from the edge: how far the drawer has come out (0 to 1); past half it opens.
    Q_INVOKABLE void dragTo(qreal position);
    Q_INVOKABLE void endDrag(qreal position);

signals:
    void contentChanged();
    void leftDrawerChanged();
    void leftDrawerOpenChanged();
    void drawersEnabledChanged();
    void openGestureEdgeSizeChanged();
    void dragged(qreal position);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setOpen(bool open);
    void fitContent();

    QPointer<QQuickItem> m_content;
    QPointer<QQuickItem> m_leftDrawer;
    bool m_open = false;
    bool m_enabled = true;
    qreal m_edgeSize = 1;
};
