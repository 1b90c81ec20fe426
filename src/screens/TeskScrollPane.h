#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The scroll pane of a scroll screen: one vertical column that scrolls, the content its view
// declares.
class TeskScrollPane : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TeskScrollPane(QQuickItem *parent = nullptr);

    // Scrolls the content to a position from its top, over that many milliseconds (0: at once).
    void scrollTo(qreal position, int durationMs = 0) { emit scrollRequested(position, durationMs); }

signals:
    void scrollRequested(qreal position, int durationMs);
};
