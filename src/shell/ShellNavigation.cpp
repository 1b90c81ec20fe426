/*
 * Fills a screen found by its id and then has the navigator show it, either by pushing it or by
 * replacing the whole stack. The navigator, the user and the dialogs are reached through hooks at
 * each call, so no pointer to them is kept here. showSplash() and hideSplash() form a pair: the
 * splash is pushed over the current screen, and popped only while it is the active one.
 */
#include "shell/ShellNavigation.h"

#include "core/BaseApplication.h"
#include "core/ScreenNavigator.h"
#include "modals/ModalLogin.h"
#include "modals/ModalWhatsNew.h"
#include "objects/TeskCard.h"
#include "objects/TeskUser.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "screens/ScreenSplash.h"
#include "screens/TeskScreen.h"

ShellNavigation::ShellNavigation(BaseApplication &store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

OrvendiScreen *ShellNavigation::screen(const QString &id) const
{
    ScreenNavigator *nav = m_hooks.navigator();
    return nav ? nav->getScreen(id) : nullptr;
}

ScreenSplash *ShellNavigation::splash() const
{
    // qobject_cast passes a null screen through as null, and also gives null for a screen of
    // another type.
    return qobject_cast<ScreenSplash *>(screen(TeskScreen::SCREEN_SPLASH));
}

void ShellNavigation::showHome()
{
    if (ScreenNavigator *nav = m_hooks.navigator())
        nav->popToRootAndReplace(TeskScreen::SCREEN_SERIES_ENGLISH, ScreenNavigator::Transition::FlipUp);
}

void ShellNavigation::showSeries(TeskSeries *series)
{
    // The series is set before the push, so the screen already holds it when it comes up.
    if (auto *detail = qobject_cast<ScreenSeriesDetail *>(screen(TeskScreen::SCREEN_SERIES_DETAIL)))
        detail->setSeries(series);
    if (ScreenNavigator *nav = m_hooks.navigator())
        nav->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
}

void ShellNavigation::showSet(TeskSet *set)
{
    if (auto *detail = qobject_cast<ScreenSetDetail *>(screen(TeskScreen::SCREEN_SET_DETAIL)))
        detail->setSet(set);
    if (ScreenNavigator *nav = m_hooks.navigator())
        nav->pushScreen(TeskScreen::SCREEN_SET_DETAIL);
}

void ShellNavigation::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    // Without a card nothing changes: the detail screen keeps its contents and nothing is pushed.
    if (!card)
        return;
    if (auto *detail = qobject_cast<ScreenCardDetail *>(screen(TeskScreen::SCREEN_CARD_DETAIL))) {
        detail->setCard(card);
        detail->setCards(list);
    }
    if (ScreenNavigator *nav = m_hooks.navigator())
        nav->pushScreen(TeskScreen::SCREEN_CARD_DETAIL);
}

void ShellNavigation::showAccount()
{
    TeskUser *user = m_hooks.user();
    // A null user counts as a guest.
    if (!user || !user->loggedIn()) {
        m_hooks.showLoginDialog();
        return;
    }
    if (ScreenNavigator *nav = m_hooks.navigator())
        nav->popToRootAndReplace(TeskScreen::SCREEN_ACCOUNT);
}

void ShellNavigation::showLoginDialog()
{
    if (ModalLogin *login = ModalLogin::create())
        m_hooks.showModal(login);
}

void ShellNavigation::showWhatsNew()
{
    m_hooks.showModal(ModalWhatsNew::create());
}

void ShellNavigation::showSplash(const QString &status)
{
    ScreenNavigator *nav = m_hooks.navigator();
    ScreenSplash *screenSplash = splash();
    if (!screenSplash || !nav)
        return;
    // The status is set before the active screen is checked, so a repeated call while the splash
    // is up still changes its text.
    screenSplash->setStatus(status);
    m_hooks.hideMenu();
    if (nav->activeScreenID() == TeskScreen::SCREEN_SPLASH)
        return;
    nav->pushScreen(TeskScreen::SCREEN_SPLASH, ScreenNavigator::Transition::FadeIn);
}

void ShellNavigation::hideSplash()
{
    ScreenNavigator *nav = m_hooks.navigator();
    if (!nav || nav->activeScreenID() != TeskScreen::SCREEN_SPLASH)
        return;
    // The root has to change before the pop, or the splash would still be named as the root
    // screen.
    if (nav->rootScreenID() == TeskScreen::SCREEN_SPLASH)
        nav->setRootScreenID(TeskScreen::SCREEN_SERIES_ENGLISH);
    nav->popScreen(ScreenNavigator::Transition::FadeOut);
    // A null value under the gate key means the dialog is still due; nothing is written to that
    // key here.
    if (m_store.getApplicationData(ModalWhatsNew::gateKey()).isNull())
        m_hooks.showWhatsNew();
}
