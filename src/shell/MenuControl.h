#pragma once

#include "core/ScreenNavigator.h"

#include <QPointer>
#include <QVariant>

#include <functional>

class AppContext;
class MainMenu;
class QQuickItem;
class ScreenDrawers;

// The main menu in the left drawer: opening and closing it, letting it open or not, and a
// choice in it, which shows the chosen screen as the only one.
class MenuControl
{
public:
    // The navigator a choice shows its screen in, handed in once it is made.
    void setNavigator(ScreenNavigator *navigator) { m_navigator = navigator; }
    void setDrawers(ScreenDrawers *drawers);
    ScreenDrawers *drawers() const;
    MainMenu *mainMenu() const;

    // Makes the menu in the drawer (on fallbackParent without one) and hands its choices to
    // onChange, tied to the listener context.
    void createMainMenu(QQuickItem *fallbackParent, AppContext *context, QObject *listenerContext,
                        std::function<void(const QVariant &)> onChange);
    // data.screenID: the screen to show; none closes the menu only.
    void onMenuChange(const QVariant &data);

    void toggleMenu();
    void showMenu();
    void hideMenu();
    void enableMenu();
    void disableMenu();
    bool isMenuOpen() const;

private:
    QPointer<ScreenNavigator> m_navigator;
    QPointer<ScreenDrawers> m_drawers;
    QPointer<MainMenu> m_mainMenu;
};
