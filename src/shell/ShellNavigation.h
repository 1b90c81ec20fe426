#pragma once

#include "ui/base/AppNavigation.h"

#include <QList>
#include <QObject>
#include "core/ScreenNavigator.h"

#include <QPointer>
#include <QString>

class AppStores;
class BaseApplication;
class MenuControl;
class OrvendiScreen;
class PopUps;
class ScreenSplash;
class TeskCard;
class TeskSeries;
class TeskSet;

// Which screen is shown: home, a series, a set, a card, the account, and the splash that covers
// them while data loads; the drawer's menu through its control. Each screen is made once, at
// start-up or when first asked for, and found by its id.
class ShellNavigation : public QObject, public AppNavigation
{
    Q_OBJECT

public:
    explicit ShellNavigation(BaseApplication &store);

    // The parts it works with, handed in by the application as they are made.
    void setNavigator(ScreenNavigator *navigator) { m_navigator = navigator; }
    void setMenu(MenuControl *menu) { m_menu = menu; }
    void setStores(AppStores *stores) { m_stores = stores; }
    void setPopUps(PopUps *popUps) { m_popUps = popUps; }

    OrvendiScreen *screen(const QString &id) const;
    ScreenSplash *splash() const;

    void showHome() override;
    void showSeries(TeskSeries *series) override;
    void showSet(TeskSet *set) override;
    void showCard(TeskCard *card, const QList<TeskCard *> &list) override;
    void showAccount() override;
    void showLoginDialog() override;
    void showWhatsNew();

    void showSplash(const QString &status) override;
    // The first time the splash goes, "SERIES_ENGLISH" becomes the root, and the what's-new
    // dialog follows once per release.
    void hideSplash() override;

    void toggleMenu() override;
    void enableMenu() override;
    void disableMenu() override;

signals:
    // After every showHome.
    void homeShown();

private:
    BaseApplication &m_store;
    QPointer<ScreenNavigator> m_navigator;
    MenuControl *m_menu = nullptr;
    AppStores *m_stores = nullptr;
    PopUps *m_popUps = nullptr;
};
