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

signals:
    void columnChanged();

private:
    QPointer<TeskColumnLayout> m_column;
};
