#pragma once

#include "screens/TeskScreenWithMenu.h"

#include <QPointer>

class TeskScrollPane;

// A header screen whose content scrolls: every child after the base build goes into one
// vertical scroll pane below the bar.
class TeskScrollScreenWithMenu : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scrollPane READ getScrollPane NOTIFY scrollPaneChanged)

public:
    explicit TeskScrollScreenWithMenu(QQuickItem *parent = nullptr);

    QQuickItem *getScrollPane() const;
    // The column inside the pane that scrolls.
    QQuickItem *paneContent() const;

    void addChild(QQuickItem *child) override;
    void removeChild(QQuickItem *child, bool dispose = false) override;

signals:
    void scrollPaneChanged();

protected:
    void initialize() override;

    QPointer<TeskScrollPane> scrollPane;
};
