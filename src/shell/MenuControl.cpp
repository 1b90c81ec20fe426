/*
 * Drives the left drawer and the main menu inside it. A choice travels from the menu's CHANGE
 * event to the onChange handler given at creation; onMenuChange then turns its data into a screen
 * change. The pointers are guarded, so calls do nothing once the drawers are gone.
 */
#include "shell/MenuControl.h"

#include "core/ScreenNavigator.h"
#include "ui/MainMenu.h"
#include "ui/ScreenDrawers.h"

void MenuControl::setDrawers(ScreenDrawers *drawers)
{
    m_drawers = drawers;
}

ScreenDrawers *MenuControl::drawers() const
{
    return m_drawers.data();
}

MainMenu *MenuControl::mainMenu() const
{
    return m_mainMenu.data();
}

void MenuControl::createMainMenu(QQuickItem *fallbackParent, AppContext *context, QObject *listenerContext,
                                 std::function<void(const QVariant &)> onChange)
{
    // The parent is chosen here once, so setDrawers has to come first; otherwise the menu lands on
    // fallbackParent and is not made the left drawer.
    m_mainMenu = MainMenu::create(m_drawers ? static_cast<QQuickItem *>(m_drawers) : fallbackParent, context);
    if (!m_mainMenu)
        return;
    m_mainMenu->events()->addEventListener(MainMenu::CHANGE, listenerContext,
                                           [onChange = std::move(onChange)](const Event &e) { onChange(e.data); });
    if (m_drawers)
        m_drawers->setLeftDrawer(m_mainMenu);
}

void MenuControl::onMenuChange(const QVariant &data)
{
    // Closing comes before the checks, so a choice with no screen or an unregistered one still
    // closes the menu.
    hideMenu();
    const QString id = data.toMap().value(QStringLiteral("screenID")).toString();
    ScreenNavigator *nav = m_navigator;
    if (id.isEmpty() || !nav || !nav->hasScreen(id))
        return;
    // Replaces the root, so no earlier screen is left to go back to.
    nav->popToRootAndReplace(id, ScreenNavigator::Transition::None);
}

void MenuControl::toggleMenu()
{
    if (m_drawers)
        m_drawers->toggleLeftDrawer();
}

void MenuControl::showMenu()
{
    // Tests the state first, so repeated calls do not ask an open drawer to open again; hideMenu
    // mirrors this.
    if (m_drawers && !m_drawers->isLeftDrawerOpen())
        m_drawers->openLeftDrawer();
}

void MenuControl::hideMenu()
{
    if (m_drawers && m_drawers->isLeftDrawerOpen())
        m_drawers->closeLeftDrawer();
}

void MenuControl::enableMenu()
{
    if (m_drawers)
        m_drawers->setDrawersEnabled(true);
}

void MenuControl::disableMenu()
{
    if (m_drawers)
        m_drawers->setDrawersEnabled(false);
}

bool MenuControl::isMenuOpen() const
{
    return m_drawers && m_drawers->isLeftDrawerOpen();
}
