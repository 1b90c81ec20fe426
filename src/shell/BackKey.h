#pragma once

#include "core/ScreenNavigator.h"

#include <QPointer>

#include <functional>

class MenuControl;
class PopUps;
class QKeyEvent;

// The back key: it closes what lies on top (a dialog, then the menu), else goes back a screen,
// and on the last screen asks whether to leave the application.
class BackKey
{
public:
    BackKey();

    // What lies on top that the key closes, and where it goes back, handed in as they are made.
    void setPopUps(PopUps *popUps) { m_popUps = popUps; }
    void setMenu(MenuControl *menu) { m_menu = menu; }
    void setNavigator(ScreenNavigator *navigator) { m_navigator = navigator; }

    // Accepts a back key and says so; ignores any other key.
    static bool take(QKeyEvent *event);
    void onBackPressed();

    // What "Exit" of the exit prompt runs (quits the application unless replaced).
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

private:
    PopUps *m_popUps = nullptr;
    MenuControl *m_menu = nullptr;
    QPointer<ScreenNavigator> m_navigator;
    std::function<void()> m_exitHandler;
};
