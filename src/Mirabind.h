#pragma once

#include "core/BaseApplication.h"
#include "core/EventDispatcher.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <functional>
#include <memory>

class AMFLoader;
class LocaleLang;
class TeskAlert;
class TeskModal;
class TeskModalContainer;
class QRStore;
class TeskDB;
class TeskUser;
class TeskWorker;
class TextureCache;
struct Event;

// The application object: the root of the display list, made once for the whole run. It starts
// the background writer, owns the long-lived singletons and hands them out through its statics,
// picks the language, sets the call headers, starts the native services and runs start-up.
class Mirabind : public BaseApplication
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal STAGE_HEIGHT_PROPORTIONAL READ stageHeightProportional NOTIFY layoutMetricsChanged)
    Q_PROPERTY(qreal MENUBAR_HEIGHT READ menubarHeight NOTIFY layoutMetricsChanged)
    Q_PROPERTY(qreal MENU_WIDTH READ menuWidth NOTIFY layoutMetricsChanged)

public:
    static inline const QString CLEAR_CACHE = QStringLiteral("clear_cache");
    static inline const QString ON_CREATED = QStringLiteral("onCreated");

    static inline QPointer<Mirabind> instance;
    static inline TeskUser *user = nullptr;
    static inline TeskDB *database = nullptr;
    static inline QRStore *qrStore = nullptr;
    static inline AMFLoader *amfLoader = nullptr;
    static inline TextureCache *logoCache = nullptr;
    static inline TextureCache *thumbCache = nullptr;
    static inline TextureCache *cardCache = nullptr;
    static QString LOGO_CACHE_DIR();
    static QString CARD_CACHE_DIR();
    static inline bool CACHE_ENABLED = false;
    static inline bool COLLECTION_INCLUDE_VARIANTS = false;
    static inline bool COLLECTION_INCLUDE_SECRETS = false;
    static inline bool isiOS = false;
    static inline bool isAndroid = false;
    static inline QVariantMap deviceInfo;
    static inline double deviceTimeDelta = 0;
    static inline double STAGE_HEIGHT_PROPORTIONAL = std::nan("");
    static inline double MENUBAR_HEIGHT = std::nan("");
    static inline double MENU_WIDTH = std::nan("");

    explicit Mirabind(QQuickItem *parent = nullptr);
    ~Mirabind() override;

    // The events of the application object ("onCreated", "clear_cache").
    EventDispatcher *events() { return &m_events; }

    TeskWorker *teskWorker = nullptr;

    // The first-run values of the native defaults, in the order they are written.
    static QList<QPair<QString, bool>> firstRunDefaults();
    // The interface language at start: a stored one of the six, else the device's.
    static QString pickStartLanguage(const QVariant &stored, const QString &deviceLanguageTag);
    // The "app" call header for the current user.
    static QVariantMap appHeader(bool withSession, const QString &sessionID);

    // Overlays above the screens: alerts, toasts and dialogs live in the pop-up layer, the
    // loading overlay above it. The layer is raised above the overlay before each pop-up.
    using AlertCallback = std::function<void(const QString &label)>;
    TeskAlert *showAlert(const QString &message, const QStringList &buttons = {}, AlertCallback callBack = {});
    TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons = {},
                                  AlertCallback callBack = {});
    QQuickItem *showToast(const QString &message, const QStringList &buttons = {}, std::function<void()> callBack = {});
    void showModal(TeskModal *modal);
    // Not counted: one false takes the overlay down after any number of trues.
    void setShowLoading(bool show);
    bool loadingShown() const;
    TeskModalContainer *popUpLayer() const;
    QQuickItem *loadingOverlayItem() const { return loadingOverlay; }
    // Signs the user out on this device only (an answer told the app the session is over).
    void signOutLocally();
    // The navigation of the shell fills this in.
    virtual void showHome();

    qreal stageHeightProportional() const { return STAGE_HEIGHT_PROPORTIONAL; }
    qreal menubarHeight() const { return MENUBAR_HEIGHT; }
    qreal menuWidth() const { return MENU_WIDTH; }

signals:
    void layoutMetricsChanged();
    void homeRequested();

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

    // The global answer handlers: they see every outcome before any screen or dialog.
    virtual void onAMFData(const Event &event);
    virtual void onAMFError(const Event &event);
    virtual void onAMFTimeout(const Event &event);
    virtual void onPushRegistrationChanged();
    virtual void onPushTokenReceived(const QString &token);

    // The device's interface language (a BCP 47 tag); tests play other devices.
    virtual QString deviceLanguage() const;

    // Bottom to top: the navigator, the drawer, then these two (whose order the raising swaps),
    // then the splash.
    static constexpr qreal Z_POPUP_LAYER = 2;
    static constexpr qreal Z_LOADING_OVERLAY = 3;
    QPointer<TeskModalContainer> popUpContainer;
    QPointer<QQuickItem> loadingOverlay;

private:
    void setAppHeader();
    void raisePopUpLayer();
    void fitOverlays();

    EventDispatcher m_events;
    std::unique_ptr<LocaleLang> m_locale;
    std::unique_ptr<TextureCache> m_logoCache;
    std::unique_ptr<TextureCache> m_thumbCache;
    std::unique_ptr<TextureCache> m_cardCache;
};
