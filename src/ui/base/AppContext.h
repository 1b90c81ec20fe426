#pragma once

#include "ui/base/AppStores.h"
#include "ui/base/AppNavigation.h"
#include "ui/base/PopUps.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>

class AMFLoader;
class PictureCaches;
class QQuickItem;
class QRStore;
class TeskAlert;
class TeskCard;
class TeskDB;
class TeskModal;
class TeskModalContainer;
class TeskSeries;
class TeskSet;
class TeskUser;

// What a screen, dialog or bar gets from the application: its data store, the stores and the
// client, the switches and metrics it reads, and the navigation and pop-up operations under the
// names the application has for them. The application object fills it (hands it its stores,
// navigation and pop-ups, and sets the switches each time they change); the shell sets it on a screen when
// the screen table makes it, on a dialog when it is shown.
class AppContext : public QObject
{
    Q_OBJECT

public:
    using AlertCallback = PopUps::AlertCallback;

    // What the native settings say; the application sets them at start and on every change.
    struct Switches
    {
        bool cacheEnabled = false;
        bool includeVariants = false;
        bool includeSecrets = false;
    };

    explicit AppContext(QObject *parent = nullptr);

    // The parts the operations below go to; each stays the application's. Until one is handed
    // in, its operations do nothing and give nothing.
    void setStores(AppStores *stores) { m_stores = stores; }
    void setNavigation(AppNavigation *navigation) { m_navigation = navigation; }
    void setPopUps(PopUps *popUps) { m_popUps = popUps; }
    void setSwitches(const Switches &switches) { m_switches = switches; }
    void setIsiOS(bool isiOS) { m_isiOS = isiOS; }
    void setStageHeightProportional(double value) { m_stageHeightProportional = value; }
    void setMenubarHeight(double value) { m_menubarHeight = value; }
    void setPictures(PictureCaches *pictures);

    TeskDB *database() const;
    TeskUser *user() const;
    QRStore *qrStore() const;
    AMFLoader *amfLoader() const;

    // CACHE_ENABLED, COLLECTION_INCLUDE_VARIANTS, COLLECTION_INCLUDE_SECRETS as they are now.
    bool cacheEnabled() const { return m_switches.cacheEnabled; }
    bool includeVariants() const { return m_switches.includeVariants; }
    bool includeSecrets() const { return m_switches.includeSecrets; }
    bool isiOS() const { return m_isiOS; }
    // STAGE_HEIGHT_PROPORTIONAL and MENUBAR_HEIGHT: not a number until the screens are made.
    double stageHeightProportional() const { return m_stageHeightProportional; }
    double menubarHeight() const { return m_menubarHeight; }
    // The texture caches, the disk cache's folders and switch, and the writer that picture views
    // are handed.
    PictureCaches *pictures() const;
    QString logoCacheDirectory() const;
    QString cardCacheDirectory() const;

    QVariant getApplicationData(const QString &key);
    void setApplicationData(const QString &key, const QVariant &value, bool flushData = true);

    TeskAlert *showAlert(const QString &message, const QStringList &buttons = {}, AlertCallback callBack = {});
    TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons = {},
                                  AlertCallback callBack = {});
    QQuickItem *showToast(const QString &message, const QStringList &buttons = {}, std::function<void()> callBack = {});
    void showModal(TeskModal *modal);
    void setShowLoading(bool show);
    bool loadingShown() const;
    TeskModalContainer *popUpLayer() const;

    void showHome();
    void showSeries(TeskSeries *series);
    void showSet(TeskSet *set);
    void showCard(TeskCard *card, const QList<TeskCard *> &list = {});
    void showAccount();
    void showLoginDialog();
    void showSplash(const QString &status = QStringLiteral("Loading..."));
    void hideSplash();
    void toggleMenu();
    void enableMenu();
    void disableMenu();

    void replaceTextureCaches();
    void signOutLocally();

private:
    AppStores *m_stores = nullptr;
    AppNavigation *m_navigation = nullptr;
    PopUps *m_popUps = nullptr;
    Switches m_switches;
    bool m_isiOS = false;
    double m_stageHeightProportional = std::nan("");
    double m_menubarHeight = std::nan("");
    QPointer<PictureCaches> m_pictures;
};
