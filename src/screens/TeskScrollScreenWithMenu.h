#pragma once

#include "screens/TeskScreenWithMenu.h"

#include <QPointer>

class TeskScrollPane;

// A header screen whose content scrolls: its view declares the content in a
// TeskScrollScreenFrame, one vertical scroll pane below the bar that fills the rest of the screen.
class TeskScrollScreenWithMenu : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TeskScrollPane *scrollPane READ getScrollPane WRITE setScrollPane NOTIFY scrollPaneChanged)

public:
    explicit TeskScrollScreenWithMenu(QQuickItem *parent = nullptr);

    TeskScrollPane *getScrollPane() const;
    void setScrollPane(TeskScrollPane *pane);

signals:
    void scrollPaneChanged();

protected:
    QPointer<TeskScrollPane> scrollPane;
};
