/*
 * Turns requests such as "show this card" into operations on the screen navigator, the menu
 * control and the pop-up layer. The detail methods look their screen up by id, hand it its data
 * and then push it. The collaborators arrive through setters, and the methods check for them
 * before use, so a call made before one is set skips that part. The splash is pushed over the
 * current screen and popped again, and hiding it is also the moment when the what's-new dialog may
 * open.
 */
#include "shell/ShellNavigation.h"

#include "core/BaseApplication.h"
#include "core/ScreenNavigator.h"
#include "modals/ModalLogin.h"
#include "modals/ModalWhatsNew.h"
#include "objects/TeskCard.h"
#include "objects/TeskUser.h"
#include "shell/MenuControl.h"
#include "ui/base/AppStores.h"
#include "ui/base/PopUps.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "screens/ScreenSplash.h"
#include "screens/TeskScreen.h"

ShellNavigation::ShellNavigation(BaseApplication &store)
    : m_store(store)
{
}

OrvendiScreen *ShellNavigation::screen(const QString &id) const
{
    // The navigator is held by a QPointer, so this also gives null once the navigator has been
    // destroyed.
    return m_navigator ? m_navigator->getScreen(id) : nullptr;
}

ScreenSplash *ShellNavigation::splash() const
{
    return qobject_cast<ScreenSplash *>(screen(TeskScreen::SCREEN_SPLASH));
}

void ShellNavigation::showHome()
{
    if (m_navigator)
        m_navigator->popToRootAndReplace(TeskScreen::SCREEN_SERIES_ENGLISH, ScreenNavigator::Transition::FlipUp);
    // Raised even when there is no navigator to move.
    emit homeShown();
}

void ShellNavigation::showSeries(TeskSeries *series)
{
    // The data goes in before the push, so the screen already has its series when it is brought
    // up. A failed lookup or cast skips only this step; the push still follows.
    if (auto *detail = qobject_cast<ScreenSeriesDetail *>(screen(TeskScreen::SCREEN_SERIES_DETAIL)))
        detail->setSeries(series);
    if (ScreenNavigator *nav = m_navigator.data())
        nav->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
}

void ShellNavigation::showSet(TeskSet *set)
{
    if (auto *detail = qobject_cast<ScreenSetDetail *>(screen(TeskScreen::SCREEN_SET_DETAIL)))
        detail->setSet(set);
    if (ScreenNavigator *nav = m_navigator.data())
        nav->pushScreen(TeskScreen::SCREEN_SET_DETAIL);
}

void ShellNavigation::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    // A null card leaves the current screen as it is.
    if (!card)
        return;
    if (auto *detail = qobject_cast<ScreenCardDetail *>(screen(TeskScreen::SCREEN_CARD_DETAIL))) {
        detail->setCard(card);
        detail->setCards(list);
    }
    if (ScreenNavigator *nav = m_navigator.data())
        nav->pushScreen(TeskScreen::SCREEN_CARD_DETAIL);
}

void ShellNavigation::showAccount()
{
    // No stores, no user and a user who is not logged in all lead to the login dialog instead of
    // the account screen.
    TeskUser *user = m_stores ? m_stores->user() : nullptr;
    if (!user || !user->loggedIn()) {
        showLoginDialog();
        return;
    }
    if (ScreenNavigator *nav = m_navigator.data())
        nav->popToRootAndReplace(TeskScreen::SCREEN_ACCOUNT);
}

void ShellNavigation::showLoginDialog()
{
    ModalLogin *login = ModalLogin::create();
    if (login && m_popUps)
        m_popUps->showModal(login);
}

void ShellNavigation::showWhatsNew()
{
    if (m_popUps)
        m_popUps->showModal(ModalWhatsNew::create());
}

void ShellNavigation::showSplash(const QString &status)
{
    ScreenNavigator *nav = m_navigator;
    ScreenSplash *screenSplash = splash();
    if (!screenSplash || !nav)
        return;
    screenSplash->setStatus(status);
    // The text and the menu are dealt with before the check below, so a repeated call still
    // updates the status of a splash already showing but does not push it twice.
    if (m_menu)
        m_menu->hideMenu();
    if (nav->activeScreenID() == TeskScreen::SCREEN_SPLASH)
        return;
    nav->pushScreen(TeskScreen::SCREEN_SPLASH, ScreenNavigator::Transition::FadeIn);
}

void ShellNavigation::hideSplash()
{
    ScreenNavigator *nav = m_navigator;
    // Nothing happens unless the splash is the active screen, so a second call neither pops
    // another screen nor opens the dialog again.
    if (!nav || nav->activeScreenID() != TeskScreen::SCREEN_SPLASH)
        return;
    // Done before the pop: otherwise a splash that was the root would stay the navigator's root
    // after it had gone.
    if (nav->rootScreenID() == TeskScreen::SCREEN_SPLASH)
        nav->setRootScreenID(TeskScreen::SCREEN_SERIES_ENGLISH);
    nav->popScreen(ScreenNavigator::Transition::FadeOut);
    // A null value means that nothing is stored under the gate key; this method only reads it.
    if (m_store.getApplicationData(ModalWhatsNew::gateKey()).isNull())
        showWhatsNew();
}

void ShellNavigation::toggleMenu()
{
    if (m_menu)
        m_menu->toggleMenu();
}

void ShellNavigation::enableMenu()
{
    if (m_menu)
        m_menu->enableMenu();
}

void ShellNavigation::disableMenu()
{
    if (m_menu)
        m_menu->disableMenu();
}
