#pragma once

#include "ui/TeskColumnLayout.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The scroll pane of a scroll screen: one vertical column that scrolls. The view hands its
// column over, so that the screen can put its content in it.
class TeskScrollPane : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TeskColumnLayout *column READ column WRITE setColumn NOTIFY columnChanged)

public:
    explicit TeskScrollPane(QQuickItem *parent = nullptr);

    TeskColumnLayout *column() const;
    void setColumn(TeskColumnLayout *column);

    // Scrolls the content to a position from its top, over that many milliseconds (0: at once).
    void scrollTo(qreal position, int durationMs = 0) { emit scrollRequested(position, durationMs); }

signals:
    void columnChanged();
    void scrollRequested(qreal position, int durationMs);

private:
    QPointer<TeskColumnLayout> m_column;
};
