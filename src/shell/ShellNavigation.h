#pragma once

#include <QList>
#include <QString>

#include <functional>

class BaseApplication;
class OrvendiScreen;
class ScreenNavigator;
class ScreenSplash;
class TeskCard;
class TeskModal;
class TeskSeries;
class TeskSet;
class TeskUser;

// Which screen is shown: home, a series, a set, a card, the account, and the splash that covers
// them while data loads. Each screen is made once, at start-up or when first asked for, and found
// by its id.
class ShellNavigation
{
public:
    // What the navigation asks of the rest of the shell; the dialogs go through the
    // application's own operations.
    struct Hooks
    {
        std::function<ScreenNavigator *()> navigator;
        std::function<TeskUser *()> user;
        std::function<void(TeskModal *)> showModal;
        std::function<void()> showLoginDialog;
        std::function<void()> showWhatsNew;
        std::function<void()> hideMenu;
    };

    ShellNavigation(BaseApplication &store, Hooks hooks);

    OrvendiScreen *screen(const QString &id) const;
    ScreenSplash *splash() const;

    // Only "SERIES_ENGLISH" is left on the stack.
    void showHome();
    void showSeries(TeskSeries *series);
    void showSet(TeskSet *set);
    void showCard(TeskCard *card, const QList<TeskCard *> &list);
    // A guest gets the sign-in dialog; a signed-in user the account screen as the only screen.
    void showAccount();
    void showLoginDialog();
    void showWhatsNew();

    void showSplash(const QString &status);
    // The first time the splash goes, "SERIES_ENGLISH" becomes the root, and the what's-new
    // dialog follows once per release.
    void hideSplash();

private:
    BaseApplication &m_store;
    Hooks m_hooks;
};
