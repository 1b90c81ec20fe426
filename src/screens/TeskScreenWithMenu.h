#pragma once

#include "screens/TeskScreen.h"

#include <QPointer>

#include "ui/TeskMenuBar.h"

// A screen with the header bar on top: its menu button asks for the drawer ("peek_menu"), its
// title tap scrolls lists back up (onTapHeader).
class TeskScreenWithMenu : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TeskMenuBar *menuBar READ getMenuBar NOTIFY menuBarChanged)

public:
    explicit TeskScreenWithMenu(QQuickItem *parent = nullptr);

    TeskMenuBar *getMenuBar() const { return menuBar; }

signals:
    void menuBarChanged();

protected:
    void initialize() override;
    void onLanguageChanged() override;
    virtual void onTapHeader();
    // Null keeps the bar's first title.
    virtual QString menuBarTitle() const { return {}; }
    // "search", "camera", "settings", "logout", or empty for none.
    virtual QString menuBarRightButton() const;

    QPointer<TeskMenuBar> menuBar;
};
