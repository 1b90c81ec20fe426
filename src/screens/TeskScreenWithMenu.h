#pragma once

#include "screens/TeskScreen.h"

#include <QPointer>

#include "ui/TeskMenuBar.h"

// A screen with the header bar on top: its menu button asks for the drawer ("peek_menu"), its
// title tap scrolls lists back up (onTapHeader). Its view declares the bar in a TeskScreenFrame
// (or TeskScrollScreenFrame), which hands it over.
class TeskScreenWithMenu : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TeskMenuBar *menuBar READ getMenuBar WRITE setMenuBar NOTIFY menuBarChanged)

public:
    explicit TeskScreenWithMenu(QQuickItem *parent = nullptr);

    TeskMenuBar *getMenuBar() const { return menuBar; }
    // Set up at the build, with the screen's title and right button.
    void setMenuBar(TeskMenuBar *bar);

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
