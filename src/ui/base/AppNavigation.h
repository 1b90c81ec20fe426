#pragma once

#include <QList>
#include <QString>

class TeskCard;
class TeskSeries;
class TeskSet;

// Which screen is shown, the splash over it, and the drawer's menu. The shell's navigation
// implements it, with its menu control.
class AppNavigation
{
public:
    // Only "SERIES_ENGLISH" is left on the stack.
    virtual void showHome() = 0;
    virtual void showSeries(TeskSeries *series) = 0;
    virtual void showSet(TeskSet *set) = 0;
    // Nothing for a null card; list is what the card detail pages through.
    virtual void showCard(TeskCard *card, const QList<TeskCard *> &list) = 0;
    // A guest gets the sign-in dialog; a signed-in user the account screen as the only screen.
    virtual void showAccount() = 0;
    virtual void showLoginDialog() = 0;
    virtual void showSplash(const QString &status) = 0;
    virtual void hideSplash() = 0;
    virtual void toggleMenu() = 0;
    virtual void enableMenu() = 0;
    virtual void disableMenu() = 0;

protected:
    ~AppNavigation() = default;
};
