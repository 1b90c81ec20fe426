#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An area that tells when a touch on it ends, wherever it landed: on the area itself or on any
// child that handles it (a button, a check, a list being dragged). Touches on the area never
// reach what lies below it.
class TouchWatcher : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TouchWatcher(QQuickItem *parent = nullptr);

signals:
    // A tap or the end of a drag.
    void touchEnded();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    void ended(const QEvent *event);

    quint64 m_lastEnd = 0;
};
