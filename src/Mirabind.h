#pragma once

#include "core/AppState.h"
#include "core/BaseApplication.h"
#include "core/EventDispatcher.h"
#include "modals/ModalWhatsNew.h"
#include "shell/BackKey.h"
#include "shell/MenuControl.h"
#include "shell/Overlays.h"
#include "shell/PushSetup.h"
#include "shell/ShellNavigation.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

class AMFLoader;
class AppContext;
class GlobalAnswers;
class LocaleLang;
class MainMenu;
class ScreenCardDetail;
class ScreenDrawers;
class ScreenNavigator;
class ScreenSeriesDetail;
class ScreenSetDetail;
class ScreenSplash;
class TeskCard;
class TeskSeries;
class TeskSet;
class TeskAlert;
class TeskModal;
class TeskModalContainer;
class QRStore;
class TeskDB;
class TeskUser;
class TeskWorker;
class OrvendiScreen;
class PictureCaches;
class TextureCache;
struct Event;

// The application object: the root of the display list, made once for the whole run. It starts
// the background writer, owns the long-lived singletons and hands them out through its statics,
// picks the language, sets the call headers, starts the native services and runs start-up.
class Mirabind : public BaseApplication
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/ScreenNavigator.h")
    Q_MOC_INCLUDE("modals/TeskModalContainer.h")
    Q_MOC_INCLUDE("ui/ScreenDrawers.h")
    Q_PROPERTY(qreal STAGE_HEIGHT_PROPORTIONAL READ stageHeightProportional NOTIFY layoutMetricsChanged)
    Q_PROPERTY(qreal MENUBAR_HEIGHT READ menubarHeight NOTIFY layoutMetricsChanged)
    Q_PROPERTY(qreal MENU_WIDTH READ menuWidth NOTIFY layoutMetricsChanged)
    // The root's layers, bottom to top, as its view declares them; the start fills them.
    Q_PROPERTY(ScreenDrawers *drawersLayer READ drawersLayer WRITE setDrawersLayer NOTIFY layersChanged)
    Q_PROPERTY(ScreenNavigator *navigatorLayer READ navigatorLayer WRITE setNavigatorLayer NOTIFY layersChanged)
    Q_PROPERTY(TeskModalContainer *popUpsLayer READ popUpsLayer WRITE setPopUpsLayer NOTIFY layersChanged)
    Q_PROPERTY(QQuickItem *loadingLayer READ loadingLayer WRITE setLoadingLayer NOTIFY layersChanged)

public:
    static inline const QString &CLEAR_CACHE = AppState::CLEAR_CACHE;
    static inline const QString &ON_CREATED = AppState::ON_CREATED;
    // The what's-new dialog's release gate: this key followed by the release.
    static inline const QString SHOWN_WHATS_NEW = ModalWhatsNew::SHOWN_WHATS_NEW;
    static inline const QString WHATS_NEW_LAST_UPDATED = ModalWhatsNew::LAST_UPDATED;
    static inline const QString &NOTIFICATION_TOKEN = PushSetup::NOTIFICATION_TOKEN;
    static inline const QString &NOTIFICATION_TOKEN_DATE = PushSetup::NOTIFICATION_TOKEN_DATE;

    static inline QPointer<Mirabind> instance;
    // App-wide state under the names the code knows it by: written only here (and by a test's
    // AppStateGuard); what screens, rows, stores and the shell use is handed to them.
    static inline AppValue<TeskUser *> &user = AppState::user;
    static inline AppValue<TeskDB *> &database = AppState::database;
    static inline AppValue<QRStore *> &qrStore = AppState::qrStore;
    static inline AppValue<AMFLoader *> &amfLoader = AppState::amfLoader;
    static inline AppValue<TextureCache *> &logoCache = AppState::logoCache;
    static inline AppValue<TextureCache *> &thumbCache = AppState::thumbCache;
    static inline AppValue<TextureCache *> &cardCache = AppState::cardCache;
    // The atlas is the largest file of the start: its decoding starts before the display is
    // made and runs beside making it.
    static void prefetchStartAssets();
    static QString LOGO_CACHE_DIR() { return AppState::LOGO_CACHE_DIR(); }
    static QString CARD_CACHE_DIR() { return AppState::CARD_CACHE_DIR(); }
    static inline AppValue<bool> &CACHE_ENABLED = AppState::CACHE_ENABLED;
    static inline AppValue<bool> &COLLECTION_INCLUDE_VARIANTS = AppState::COLLECTION_INCLUDE_VARIANTS;
    static inline AppValue<bool> &COLLECTION_INCLUDE_SECRETS = AppState::COLLECTION_INCLUDE_SECRETS;
    static inline AppValue<bool> &isiOS = AppState::isiOS;
    static inline AppValue<bool> &isAndroid = AppState::isAndroid;
    static inline AppValue<QVariantMap> &deviceInfo = AppState::deviceInfo;
    static inline AppValue<double> &deviceTimeDelta = AppState::deviceTimeDelta;
    static inline AppValue<double> &STAGE_HEIGHT_PROPORTIONAL = AppState::STAGE_HEIGHT_PROPORTIONAL;
    static inline AppValue<double> &MENUBAR_HEIGHT = AppState::MENUBAR_HEIGHT;
    static inline AppValue<double> &MENU_WIDTH = AppState::MENU_WIDTH;

    explicit Mirabind(QQuickItem *parent = nullptr);
    ~Mirabind() override;

    // The events of the application object ("onCreated", "clear_cache").
    EventDispatcher *events() { return &m_events; }
    // What screens, dialogs and the menu are handed: the stores, the client and the operations.
    AppContext *context() const { return m_context; }

    TeskWorker *teskWorker = nullptr;

    // The first-run values of the native defaults, in the order they are written.
    static QList<QPair<QString, bool>> firstRunDefaults();
    // The interface language at start: a stored one of the six, else the device's.
    static QString pickStartLanguage(const QVariant &stored, const QString &deviceLanguageTag);
    // The "app" call header for the current user.
    static QVariantMap appHeader(bool withSession, const QString &sessionID);
    // Device clock minus server clock in whole seconds, 0 under a minute either way; without a
    // positive server time the previous offset stays.
    static double serverTimeOffset(double now, double serverTime, double previous);
    // The methods after which the upload prompt and the account screen may follow.
    static bool isSignInMethod(const QString &method);

    // Overlays above the screens: alerts, toasts and dialogs live in the pop-up layer, the
    // loading overlay above it. The layer is raised above the overlay before each pop-up.
    using AlertCallback = Overlays::AlertCallback;
    TeskAlert *showAlert(const QString &message, const QStringList &buttons = {}, AlertCallback callBack = {});
    TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons = {},
                                  AlertCallback callBack = {});
    QQuickItem *showToast(const QString &message, const QStringList &buttons = {}, std::function<void()> callBack = {});
    void showModal(TeskModal *modal);
    // Not counted: one false takes the overlay down after any number of trues.
    void setShowLoading(bool show);
    bool loadingShown() const;
    TeskModalContainer *popUpLayer() const;
    QQuickItem *loadingOverlayItem() const;
    // New, empty texture caches with the limits of the ones they replace. The old ones stay
    // until the run ends, keeping only what views still show, which they release as they go.
    void replaceTextureCaches();
    // Signs the user out on this device only (an answer told the app the session is over).
    void signOutLocally();

    // Navigation (ShellNavigation). Each screen is made once and reused.
    // Only "SERIES_ENGLISH" is left on the stack.
    virtual void showHome();
    void showSeries(TeskSeries *series);
    void showSet(TeskSet *set);
    // Nothing for a null card; list is what the card detail pages through (none when empty).
    void showCard(TeskCard *card, const QList<TeskCard *> &list = {});
    // A guest gets the sign-in dialog; a signed-in user the account screen as the only screen.
    void showAccount();
    Q_INVOKABLE void toggleMenu();
    Q_INVOKABLE void showMenu();
    Q_INVOKABLE void hideMenu();
    void enableMenu();
    void disableMenu();
    bool isMenuOpen() const;

    // The splash covers the active screen (pushed over it) and uncovers it again; the first
    // time it goes, "SERIES_ENGLISH" becomes the root.
    void showSplash(const QString &status = QStringLiteral("Loading..."));
    void hideSplash();

    // A new sign-in dialog.
    virtual void showLoginDialog();
    // The what's-new dialog, offered once per release when the first splash closes.
    virtual void showWhatsNew();

    ScreenNavigator *navigator() const;
    ScreenDrawers *drawers() const;
    MainMenu *mainMenu() const;
    ScreenSplash *splash() const;
    // The screen of the screen table with that id.
    OrvendiScreen *screen(const QString &id) const;
    // What "Exit" of the exit prompt runs (quits the application unless replaced).
    void setExitHandler(std::function<void()> handler) { m_backKey.setExitHandler(std::move(handler)); }

    qreal stageHeightProportional() const { return STAGE_HEIGHT_PROPORTIONAL; }
    qreal menubarHeight() const { return MENUBAR_HEIGHT; }
    qreal menuWidth() const { return MENU_WIDTH; }

signals:
    void layoutMetricsChanged();
    void homeRequested();
    void layersChanged();

protected:
    void initializeApplication() override;
    void initializeNativeExtensions() override;
    void initializeAssets() override;
    void initializeTheme() override;
    void initializeScreens() override;
    void startApplication() override;
    void keyPressEvent(QKeyEvent *event) override;

    virtual void onNativeSettingsChange();
    virtual void onKeyPress(QKeyEvent *event);
    virtual void onBackPressed();
    void createMainMenu();
    virtual void onMenuChange(const QVariant &data);

    // The global answer handlers: they see every outcome before any screen or dialog.
    virtual void onAMFData(const Event &event);
    virtual void onAMFError(const Event &event);
    virtual void onAMFTimeout(const Event &event);
    virtual void onPushRegistrationChanged();
    virtual void onPushTokenReceived(const QString &token);

    // The device's interface language (a BCP 47 tag); tests play other devices.
    virtual QString deviceLanguage() const;

private:
    static void setDeviceTimeDelta(double delta) { deviceTimeDelta = delta; }
    // The switches as read from the native defaults, handed to the catalogue store.
    void applySwitches();
    // The steps of the construction, in this order.
    void makeTextureCaches();
    void makeStores();
    // Hands the context and the shell's parts the stores, navigation and pop-ups they use.
    void handOutParts();
    // The splash follows the series list's loads.
    void watchCatalogueLoads();
    void setPlatform();
    void pickLanguage();
    // The client, its global answer handling and its "app" header.
    void makeRemoteClient();
    void setAppHeader();
    void fitOverlays();
    // The root takes the keyboard focus back unless a shown item inside it holds it, so the
    // back key always reaches it.
    void reclaimKeyFocus();

    ScreenDrawers *drawersLayer() const;
    void setDrawersLayer(ScreenDrawers *drawers);
    ScreenNavigator *navigatorLayer() const;
    void setNavigatorLayer(ScreenNavigator *navigator);
    TeskModalContainer *popUpsLayer() const;
    void setPopUpsLayer(TeskModalContainer *layer);
    QQuickItem *loadingLayer() const;
    void setLoadingLayer(QQuickItem *overlay);

    QPointer<ScreenDrawers> m_drawersLayer;
    QPointer<ScreenNavigator> m_navigatorLayer;
    QPointer<TeskModalContainer> m_popUpsLayer;
    QPointer<QQuickItem> m_loadingLayer;
    AppContext *m_context; // a child of this object
    PictureCaches *m_pictures = nullptr; // a child of this object
    ShellNavigation m_navigation;
    MenuControl m_menu;
    BackKey m_backKey;
    PushSetup m_push;
    // Until a series list has come, a failed load keeps the splash up for the next retry.
    bool m_seriesListLoaded = false;

    Overlays *m_overlays;
    class Parts;
    std::unique_ptr<Parts> m_parts;
    std::unique_ptr<GlobalAnswers> m_answers;
    EventDispatcher m_events;
    std::unique_ptr<LocaleLang> m_locale;
    std::unique_ptr<TextureCache> m_logoCache;
    std::unique_ptr<TextureCache> m_thumbCache;
    std::unique_ptr<TextureCache> m_cardCache;
    std::vector<std::unique_ptr<TextureCache>> m_retiredCaches;
};
