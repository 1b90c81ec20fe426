#include "Mirabind.h"

#include "LayoutMetrics.h"
#include "core/AppConfig.h"
#include "core/AssetManager.h"
#include "core/TextureCache.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "objects/QRStore.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "platform/DeviceInfoService.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "platform/PushService.h"
#include "platform/RatingPromptService.h"
#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"
#include "workers/TeskWorker.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "ui/TeskAlert.h"
#include "ui/ViewFactory.h"

#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "mirabind.startup", QtWarningMsg)

namespace {
const QString kCurrentLanguage = QStringLiteral("current_language");
const QString kHasPreviouslyRun = QStringLiteral("hasPreviouslyRun");
const QString kIncludeVariants = QStringLiteral("collection_include_variants");
const QString kIncludeSecrets = QStringLiteral("collection_include_secrets");
const QString kEnableCache = QStringLiteral("enable_cache");

const QStringList &supportedLanguages()
{
    static const QStringList codes = {LocaleLang::English, LocaleLang::Japanese, LocaleLang::German,
                                      LocaleLang::Spanish, LocaleLang::Portuguese, LocaleLang::French};
    return codes;
}
} // namespace

QString Mirabind::LOGO_CACHE_DIR()
{
    return QDir(AppConfig::instance().storageDir()).filePath(QStringLiteral("cache/logos"));
}

QString Mirabind::CARD_CACHE_DIR()
{
    return QDir(AppConfig::instance().storageDir()).filePath(QStringLiteral("cache/cards"));
}

QList<QPair<QString, bool>> Mirabind::firstRunDefaults()
{
    return {{kHasPreviouslyRun, true},
            {QStringLiteral("collection_show_uncollected"), true},
            {kIncludeVariants, false},
            {kIncludeSecrets, true},
            {kEnableCache, true}};
}

QString Mirabind::pickStartLanguage(const QVariant &stored, const QString &deviceLanguageTag)
{
    // A stored code outside the six (an older build, a hand-edited file) counts as none.
    const QString code = stored.toString();
    if (supportedLanguages().contains(code))
        return code;
    // Of the device's languages only these four lead; Portuguese is only ever chosen in the settings.
    static const QStringList fromDevice = {LocaleLang::Japanese, LocaleLang::Spanish, LocaleLang::German,
                                           LocaleLang::French};
    return LocaleLang::startLanguage(fromDevice, LocaleLang::English, deviceLanguageTag);
}

QVariantMap Mirabind::appHeader(bool withSession, const QString &sessionID)
{
    QVariantMap header{{QStringLiteral("id"), APPID}, {QStringLiteral("version"), APPVERSION}};
    if (withSession)
        header.insert(QStringLiteral("sessionid"), sessionID);
    return header;
}

Mirabind::Mirabind(QQuickItem *parent)
    : BaseApplication(parent)
{
    // A QThread worker never constructs the application object, so there is no worker case here.
    teskWorker = new TeskWorker(this);
    qCDebug(lcStartup, "worker");
    instance = this;
    deviceInfo = {};

    m_logoCache = std::make_unique<TextureCache>(10);
    m_thumbCache = std::make_unique<TextureCache>(20);
    m_cardCache = std::make_unique<TextureCache>(10);
    logoCache = m_logoCache.get();
    thumbCache = m_thumbCache.get();
    cardCache = m_cardCache.get();
    qCDebug(lcStartup, "texture caches");

    user = new TeskUser(this);
    qCDebug(lcStartup, "user");
    new TeskDB(this); // assigns itself to database before it makes the collection store
    qCDebug(lcStartup, "database");
    qrStore = new QRStore(this);
    qCDebug(lcStartup, "code store");

    // After the stores' own listeners, so the stores act first on these events. The splash
    // itself comes with the screens; until then these only mark the order.
    database->addEventListener(TeskDB::SERIES_LOADING, this, [](const Event &) { qCDebug(lcStartup, "splash: show"); });
    database->addEventListener(TeskDB::SERIES_LOADED, this, [](const Event &) { qCDebug(lcStartup, "splash: hide"); });
    database->addEventListener(TeskDB::SERIES_LOAD_FAIL, this, [](const Event &) { qCDebug(lcStartup, "splash: hide"); });
    qCDebug(lcStartup, "splash listeners");

#if defined(Q_OS_IOS)
    isiOS = true;
    APPID = QStringLiteral("2");
    platformName = PLATFORM_IOS;
#elif defined(Q_OS_ANDROID)
    isAndroid = true;
    APPID = QStringLiteral("1");
    platformName = PLATFORM_ANDROID;
#endif
    qCDebug(lcStartup, "platform");

    m_locale = std::make_unique<LocaleLang>(supportedLanguages(), LocaleLang::English);
    const QString language = pickStartLanguage(getApplicationData(kCurrentLanguage), deviceLanguage());
    LocaleLang::setLanguage(language);
    TeskFont::setLanguage(language);
    setApplicationData(kCurrentLanguage, language);
    m_locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) {
        setApplicationData(kCurrentLanguage, LocaleLang::language());
        TeskFont::setLanguage(LocaleLang::language());
    });
    qCDebug(lcStartup, "language %s", qPrintable(language));

    amfLoader = new AMFLoader(AppConfig::instance().gateway(), 10, this);
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_LOADED, this, [this](const Event &e) { onAMFData(e); });
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_TIMEOUT, this, [this](const Event &e) { onAMFTimeout(e); });
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_ERROR, this, [this](const Event &e) { onAMFError(e); });
    amfLoader->addEventListener(AMFLoaderEvent::ON_FAULT, this, [this](const Event &e) { onAMFError(e); });
    qCDebug(lcStartup, "remote client");

    amfLoader->addHeader(QStringLiteral("app"), appHeader(user->loggedIn(), user->sessionID()));
    user->addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, this, [this](const Event &) { setAppHeader(); });
    qCDebug(lcStartup, "app header");

    m_events.dispatchEvent(ON_CREATED);
    qCDebug(lcStartup, "onCreated");
}

Mirabind::~Mirabind()
{
    if (instance == this) {
        user = nullptr;
        database = nullptr;
        qrStore = nullptr;
        amfLoader = nullptr;
        logoCache = thumbCache = cardCache = nullptr;
    }
}

void Mirabind::setAppHeader()
{
    // After any change of the user record the header names the session, empty after a sign-out.
    amfLoader->addHeader(QStringLiteral("app"), appHeader(true, user->sessionID()));
}

QString Mirabind::deviceLanguage() const
{
    return QLocale::system().uiLanguages().value(0, QLocale::system().name());
}

void Mirabind::initializeNativeExtensions()
{
    DeviceInfoService &device = PlatformServices::deviceInfo();
    if (device.isSupported()) {
        const QString id = device.uniqueId(DeviceInfoService::ID_VENDOR);
        deviceInfo.insert(QStringLiteral("deviceid"), id);
        amfLoader->addHeader(QStringLiteral("deviceID"), id);
        OSMenuHeight = device.statusBarHeight();
        const DisplayCutout cutout = device.displayCutout();
        if (cutout.affectsView) {
            OSMenuHeight = cutout.safeTopInset;
            OSFooterPadding = cutout.safeBottomInset;
        }
        emit stageMetricsChanged();
    }
    qCDebug(lcStartup, "device information");

    PushService &push = PlatformServices::push();
    if (push.isSupported()) {
        push.configure(PushConfiguration{});
        push.addEventListener(PushService::AUTHORISATION_CHANGED, this, [this](const Event &) { onPushRegistrationChanged(); });
        push.addEventListener(PushService::REGISTRATION_CHANGED, this,
                              [this](const Event &e) { onPushTokenReceived(e.data.toString()); });
        push.setup();
    }
    qCDebug(lcStartup, "push notifications");

    RatingPromptService &rating = PlatformServices::ratingPrompt();
    if (rating.isSupported()) {
        RatingConfiguration config;
        config.androidStoreId = AppConfig::instance().value(QStringLiteral("rating_android_id")).toString();
        config.iosStoreId = AppConfig::instance().value(QStringLiteral("rating_ios_id")).toString();
        rating.configure(config);
    }
    qCDebug(lcStartup, "rating prompt");
    BaseApplication::initializeNativeExtensions();
}

void Mirabind::initializeAssets()
{
    assets->enqueue(QStringLiteral("assets.png"));
    assets->enqueue(QStringLiteral("assets.xml"));
    assets->enqueue(QStringLiteral("translations.json"));
    qCDebug(lcStartup, "assets queued");
    BaseApplication::initializeAssets();
}

void Mirabind::initializeApplication()
{
    BaseApplication::initializeApplication();
    // Hardware keys reach the root through its focus.
    setFocus(true);
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.addEventListener(NativeDefaults::CHANGED, this, [this](const Event &) { onNativeSettingsChange(); });
    if (!defaults.getBoolean(kHasPreviouslyRun)) {
        for (const auto &[key, value] : firstRunDefaults())
            defaults.setBoolean(key, value);
        defaults.save();
        qCDebug(lcStartup, "first-run defaults");
    }
    COLLECTION_INCLUDE_VARIANTS = defaults.getBoolean(kIncludeVariants);
    COLLECTION_INCLUDE_SECRETS = defaults.getBoolean(kIncludeSecrets);
    CACHE_ENABLED = defaults.getBoolean(kEnableCache);
    qCDebug(lcStartup, "defaults read");
}

void Mirabind::onNativeSettingsChange()
{
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    COLLECTION_INCLUDE_VARIANTS = defaults.getBoolean(kIncludeVariants);
    COLLECTION_INCLUDE_SECRETS = defaults.getBoolean(kIncludeSecrets);
    const bool cacheEnabled = defaults.getBoolean(kEnableCache);
    const bool switchedOff = CACHE_ENABLED && !cacheEnabled;
    if (switchedOff)
        m_events.dispatchEvent(CLEAR_CACHE);
    CACHE_ENABLED = cacheEnabled;
    // With the disk cache on, the memory caches keep almost nothing unused.
    logoCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 10);
    thumbCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 20);
    cardCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 10);
}

void Mirabind::initializeTheme()
{
    BaseApplication::initializeTheme();
    TeskFont::loadFonts();
    QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
    LocaleLang::addTranslations(assets->json(QStringLiteral("translations")));
    LocaleLang::setLanguage(pickStartLanguage(getApplicationData(kCurrentLanguage), deviceLanguage()));

    popUpContainer = new TeskModalContainer(this);
    popUpContainer->setZ(Z_POPUP_LAYER);
    popUpContainer->setOverlayFactory([] { return createView<QQuickItem>(QStringLiteral("Scrim")); });
    connect(this, &QQuickItem::widthChanged, this, &Mirabind::fitOverlays);
    connect(this, &QQuickItem::heightChanged, this, &Mirabind::fitOverlays);
    fitOverlays();
    qCDebug(lcStartup, "theme");
}

void Mirabind::initializeScreens()
{
    BaseApplication::initializeScreens();
    const LayoutMetrics metrics = LayoutMetrics::forStage(stageWidth, stageHeight);
    STAGE_HEIGHT_PROPORTIONAL = metrics.stageHeightProportional;
    TeskFont::setDefaultSize(metrics.defaultSize);
    MENUBAR_HEIGHT = metrics.menubarHeight;
    MENU_WIDTH = metrics.menuWidth;
    emit layoutMetricsChanged();
    qCDebug(lcStartup, "screens");
}

void Mirabind::startApplication()
{
    BaseApplication::startApplication();
    database->initialize();
    RatingPromptService &rating = PlatformServices::ratingPrompt();
    if (rating.isSupported())
        rating.countLaunch();
    qCDebug(lcStartup, "start");
}

void Mirabind::keyPressEvent(QKeyEvent *event)
{
    onKeyPress(event);
}

void Mirabind::onKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Back) {
        event->accept();
        onBackPressed();
        return;
    }
    event->ignore();
}

void Mirabind::onBackPressed()
{
    // A dialog on top is asked to close; any other pop-up (an alert) keeps the key for itself.
    if (popUpContainer && popUpContainer->hasPopUp()) {
        popUpContainer->attemptPop();
        return;
    }
    if (popUpContainer && popUpContainer->count() > 0)
        return;
}

void Mirabind::fitOverlays()
{
    const QSizeF stage(width() > 0 ? width() : stageWidth, height() > 0 ? height() : stageHeight);
    if (popUpContainer)
        popUpContainer->setSize(stage);
    if (loadingOverlay)
        loadingOverlay->setSize(stage);
}

void Mirabind::raisePopUpLayer()
{
    if (!popUpContainer)
        return;
    popUpContainer->setZ(Z_LOADING_OVERLAY);
    if (loadingOverlay)
        loadingOverlay->setZ(Z_POPUP_LAYER);
}

TeskAlert *Mirabind::showAlert(const QString &message, const QStringList &buttons, AlertCallback callBack)
{
    return showAlertWithTitle(QString(), message, buttons, std::move(callBack));
}

TeskAlert *Mirabind::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                        AlertCallback callBack)
{
    raisePopUpLayer();
    QVariantList items;
    for (const QString &label : buttons)
        items << QVariantMap{{QStringLiteral("label"), label}};
    TeskAlert *alert = TeskAlert::show(message, title, items);
    if (alert && callBack) {
        alert->events()->addEventListener(TeskAlert::CLOSE, this, [callBack](const Event &e) {
            const QVariantMap item = e.data.toMap();
            if (item.contains(QStringLiteral("label")))
                callBack(item.value(QStringLiteral("label")).toString());
        });
    }
    return alert;
}

QQuickItem *Mirabind::showToast(const QString &message, const QStringList &, std::function<void()> callBack)
{
    raisePopUpLayer();
    if (!popUpContainer)
        return nullptr;
    auto *toast = createView<QQuickItem>(QStringLiteral("Toast"), nullptr, qmlEngine(this));
    if (!toast)
        return nullptr;
    toast->setProperty("message", message);
    toast->setSize(popUpContainer->size());
    popUpContainer->addPopUp(toast, false, false);
    const QPointer<QQuickItem> shown(toast);
    QTimer::singleShot(2500, this, [this, shown, callBack] {
        if (shown && popUpContainer)
            popUpContainer->removePopUp(shown, true);
        if (callBack)
            callBack();
    });
    return toast;
}

void Mirabind::showModal(TeskModal *modal)
{
    if (!modal || !popUpContainer)
        return;
    raisePopUpLayer();
    popUpContainer->addPopUp(modal, true, true);
}

void Mirabind::setShowLoading(bool show)
{
    if (!show) {
        if (loadingOverlay)
            loadingOverlay->setVisible(false);
        return;
    }
    if (!loadingOverlay) {
        loadingOverlay = createView<QQuickItem>(QStringLiteral("LoadingOverlay"), this, qmlEngine(this));
        if (!loadingOverlay)
            return;
        fitOverlays();
    }
    loadingOverlay->setVisible(true);
    loadingOverlay->setZ(Z_LOADING_OVERLAY);
    if (popUpContainer)
        popUpContainer->setZ(Z_POPUP_LAYER);
}

bool Mirabind::loadingShown() const
{
    return loadingOverlay && loadingOverlay->isVisible();
}

void Mirabind::signOutLocally()
{
    if (user)
        user->clearUserData();
}

void Mirabind::showHome()
{
    emit homeRequested();
}

void Mirabind::onAMFData(const Event &) {}

void Mirabind::onAMFError(const Event &) {}

void Mirabind::onAMFTimeout(const Event &) {}

void Mirabind::onPushRegistrationChanged() {}

void Mirabind::onPushTokenReceived(const QString &) {}

TeskModalContainer *Mirabind::popUpLayer() const
{
    return popUpContainer.data();
}
