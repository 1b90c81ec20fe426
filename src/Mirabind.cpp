/*
 * Builds the application's stores, caches, remote client and screens, joins them, and afterwards
 * mostly passes calls on. The constructor makes what needs no view; the initialize... overrides
 * and startApplication() add device data, assets, switches, theme and screens. The stores are
 * static members, which the Parts class offers to the other pieces through the AppStores
 * interface. Menu calls go to m_menu, screen changes to m_navigation, alerts and loading to
 * m_overlays, and remote outcomes to m_answers.
 */
#include "Mirabind.h"

#include "GlobalAnswers.h"

#include "LayoutMetrics.h"
#include "Metrics.h"
#include "TeskStage.h"
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/AssetManager.h"
#include "core/ScreenNavigator.h"
#include "core/TextureCache.h"
#include "core/ViewFactory.h"
#include "modals/ModalWhatsNew.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "network/Loose.h"
#include "objects/QRStore.h"
#include "objects/TeskCard.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/DeviceInfoService.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "platform/PushService.h"
#include "platform/RatingPromptService.h"
#include "resources/TeskFont.h"
#include "screens/ScreenTable.h"
#include "screens/TeskScreen.h"
#include "shell/Overlays.h"
#include "ui/MainMenu.h"
#include "ui/ScreenDrawers.h"
#include "ui/base/AppContext.h"
#include "ui/components/PictureCaches.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"
#include "workers/TeskWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "mirabind.startup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "mirabind.shell", QtInfoMsg)

namespace {
const QString kAtlasPicture = QStringLiteral("assets.png");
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

// kHasPreviouslyRun is itself in the list, so writing these values also sets the flag that keeps
// initializeApplication() from writing them again over the user's choices.
QList<QPair<QString, bool>> Mirabind::firstRunDefaults()
{
    return {{kHasPreviouslyRun, true},
            {QStringLiteral("collection_show_uncollected"), true},
            {kIncludeVariants, false},
            {kIncludeSecrets, true},
            {kEnableCache, true}};
}

// Works from its arguments alone. A supported stored code wins over the device language, so a
// choice made in the settings survives a restart.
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
    return BaseApplication::appHeader(withSession, sessionID);
}

double Mirabind::serverTimeOffset(double now, double serverTime, double previous)
{
    return GlobalAnswers::serverTimeOffset(now, serverTime, previous);
}

bool Mirabind::isSignInMethod(const QString &method)
{
    return GlobalAnswers::isSignInMethod(method);
}

// The application's stores, data store and clock, as the parts it hands them see them.
class Mirabind::Parts final : public AppStores, public GlobalAnswers::Clock
{
public:
    explicit Parts(Mirabind &app) : m_app(app) {}

    // These read the static members on each call, so a holder of Parts sees null once the
    // destructor has cleared them, and the new cache or store after a replacement.
    TeskDB *database() const override { return Mirabind::database; }
    TeskUser *user() const override { return Mirabind::user; }
    QRStore *qrStore() const override { return Mirabind::qrStore; }
    AMFLoader *amfLoader() const override { return Mirabind::amfLoader; }
    QVariant getApplicationData(const QString &key) override { return m_app.getApplicationData(key); }
    void setApplicationData(const QString &key, const QVariant &value, bool flushData) override
    {
        m_app.setApplicationData(key, value, flushData);
    }
    void replaceTextureCaches() override { m_app.replaceTextureCaches(); }
    void signOutLocally() override { m_app.signOutLocally(); }

    double timeOffset() const override { return Mirabind::deviceTimeDelta; }
    void setTimeOffset(double offset) override { Mirabind::setDeviceTimeDelta(offset); }

private:
    Mirabind &m_app;
};

// m_answers receives *m_parts twice, as the stores and as the clock, so m_parts has to be
// initialised before it; members are initialised in the order the class declares them, whatever
// the order written here.
Mirabind::Mirabind(QQuickItem *parent)
    : BaseApplication(parent)
    , m_context(new AppContext(this))
    , m_navigation(*this)
    , m_push(*this)
    , m_overlays(new Overlays(this, m_context))
    , m_parts(std::make_unique<Parts>(*this))
    , m_answers(std::make_unique<GlobalAnswers>(*m_parts, *m_overlays, m_navigation, *m_parts))
{
    // A QThread worker never constructs the application object, so there is no worker case here.
    teskWorker = new TeskWorker(this);
    qCInfo(lcStartup, "worker");
    instance = this;
    // The stage must know the new root before followRoot() runs, because the metrics take their
    // root from TeskStage::current().
    TeskStage::setRoot(this, this);
    Metrics::followRoot();
    // The engine is looked up on each call through the static instance, so the function captures
    // no pointer that could dangle and gives null once the application object is gone.
    setApplicationEngineSource([] { return instance ? qmlEngine(instance.data()) : nullptr; });
    deviceInfo = QVariantMap();

    // The order of these steps counts: handOutParts() gives out the m_pictures made with the
    // caches, watchCatalogueLoads() listens on the database, and makeRemoteClient() reads the user
    // and ends by giving the database its client.
    makeTextureCaches();
    makeStores();
    handOutParts();
    watchCatalogueLoads();
    setPlatform();
    pickLanguage();
    makeRemoteClient();

    // Dispatched last, so that a listener finds stores, language and client in place.
    m_events.dispatchEvent(ON_CREATED);
    qCInfo(lcStartup, "onCreated");
}

void Mirabind::makeTextureCaches()
{
    // The argument is the number of unretained textures a cache may keep: the same 10, 20 and 10
    // that onNativeSettingsChange() sets while the disk cache is off.
    m_logoCache = std::make_unique<TextureCache>(10);
    m_thumbCache = std::make_unique<TextureCache>(20);
    m_cardCache = std::make_unique<TextureCache>(10);
    // The unique_ptr members own the caches; the static ones only point at them and have to be set
    // again whenever a cache is replaced.
    logoCache = m_logoCache.get();
    thumbCache = m_thumbCache.get();
    cardCache = m_cardCache.get();
    m_pictures = new PictureCaches(LOGO_CACHE_DIR(), CARD_CACHE_DIR(), this);
    m_pictures->setTextureCaches(logoCache, thumbCache, cardCache);
    m_pictures->setWriter(teskWorker);
    qCInfo(lcStartup, "texture caches");
}

void Mirabind::makeStores()
{
    // The secure store is given as a function, so it is looked up when needed and not while the
    // application is being built.
    user = new TeskUser(this, [] { return &PlatformServices::secureStore(); }, this);
    qCInfo(lcStartup, "user");
    database = new TeskDB(AppConfig::instance().storageDir(), user, this, this);
    database->setEvents(&m_events);
    database->setCacheFolders(LOGO_CACHE_DIR(), CARD_CACHE_DIR());
    database->setWriter(teskWorker);
    // Reads the static offset on each call, so a correction made by a later answer reaches the
    // collection without being handed over again.
    database->collection()->setDeviceTimeDelta([] { return double(deviceTimeDelta); });
    TeskCollection::Ui collectionUi;
    collectionUi.showSignIn = [this] { showLoginDialog(); };
    // The counterpart of the COLLECTION_SYNCING listener below, which puts the loading overlay up.
    // It takes the splash down too, so neither cover outlasts the upload.
    collectionUi.syncEnded = [this] {
        setShowLoading(false);
        hideSplash();
    };
    collectionUi.showAlert = [this](const QString &title, const QString &text, const QStringList &buttons,
                                    std::function<void(const QString &)> answer) {
        showAlertWithTitle(title, text, buttons, std::move(answer));
    };
    database->collection()->setUi(std::move(collectionUi));
    // An upload covers the app until its answer, which the collection store waits for.
    database->collection()->addEventListener(TeskCollection::COLLECTION_SYNCING, this, [this](const Event &) {
        setShowLoading(true);
        showToast(LocaleLang::localize(QStringLiteral("account.sync_doing")));
    });
    qCInfo(lcStartup, "database");
    qrStore = new QRStore(AppConfig::instance().storageDir(), this);
    qCInfo(lcStartup, "code store");
}

void Mirabind::handOutParts()
{
    // Each part gets the others it works with; none of them knows this object.
    m_context->setStores(m_parts.get());
    // The navigator is not part of this round: it comes from the view, and initializeScreens()
    // hands it to the navigation, the menu, the back key and the answers.
    m_context->setNavigation(&m_navigation);
    m_context->setPopUps(m_overlays);
    m_context->setPictures(m_pictures);
    m_navigation.setStores(m_parts.get());
    m_navigation.setPopUps(m_overlays);
    m_navigation.setMenu(&m_menu);
    connect(&m_navigation, &ShellNavigation::homeShown, this, &Mirabind::homeRequested);
    m_backKey.setPopUps(m_overlays);
    m_backKey.setMenu(&m_menu);
    m_push.setStores(m_parts.get());
}

void Mirabind::watchCatalogueLoads()
{
    // After the stores' own listeners, so the stores act first on these events.
    database->addEventListener(TeskDB::SERIES_LOADING, this, [this](const Event &) {
        qCInfo(lcStartup, "splash: show");
        showSplash(QStringLiteral("Loading Data"));
    });
    database->addEventListener(TeskDB::SERIES_LOADED, this, [this](const Event &) {
        qCInfo(lcStartup, "splash: hide");
        // Set on the first success and not reset here: from then on a failed reload uncovers the
        // list already loaded.
        m_seriesListLoaded = true;
        hideSplash();
    });
    // Without any series list an empty catalogue would look real: "Loading Data" stays up
    // while the store retries.
    database->addEventListener(TeskDB::SERIES_LOAD_FAIL, this, [this](const Event &) {
        // A failure on the very first load leaves the splash up; after one good load, a failing
        // refresh takes it down.
        if (m_seriesListLoaded)
            hideSplash();
    });
    qCInfo(lcStartup, "splash listeners");
    // Back in front, a user waiting on "Loading Data" is not kept waiting for the retry's pause.
    connect(ActivationTracker::instance(), &ActivationTracker::activated, database, &TeskDB::retrySeriesNow);
}

void Mirabind::setPlatform()
{
#if defined(Q_OS_IOS)
    // On a platform other than these two, the three values keep what they were declared with.
    isiOS = true;
    APPID = QStringLiteral("2");
    platformName = PLATFORM_IOS;
#elif defined(Q_OS_ANDROID)
    isAndroid = true;
    APPID = QStringLiteral("1");
    platformName = PLATFORM_ANDROID;
#endif
    // Comes after the branches because the context is given the value as it stands now.
    m_context->setIsiOS(isiOS);
    qCInfo(lcStartup, "platform");
}

void Mirabind::pickLanguage()
{
    // The LocaleLang object is made first, with the supported codes, before the static language is
    // set.
    m_locale = std::make_unique<LocaleLang>(supportedLanguages(), LocaleLang::English);
    const QString language = pickStartLanguage(getApplicationData(kCurrentLanguage), deviceLanguage());
    LocaleLang::setLanguage(language);
    TeskFont::setLanguage(language);
    // Stored by hand, as the listener that stores later changes is only attached below.
    setApplicationData(kCurrentLanguage, language);
    // Keeps the stored code and the font in step with a language changed while running; without it
    // the next start would fall back to the earlier language.
    m_locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) {
        setApplicationData(kCurrentLanguage, LocaleLang::language());
        TeskFont::setLanguage(LocaleLang::language());
    });
    qCInfo(lcStartup, "language %s", qPrintable(language));
}

void Mirabind::makeRemoteClient()
{
    amfLoader = new AMFLoader(AppConfig::instance().gateway(), 10, this);
    // All listeners are attached before setClient() at the end, since that lets waiting calls out
    // and their outcomes must find a handler.
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_LOADED, this, [this](const Event &e) { onAMFData(e); });
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_TIMEOUT, this, [this](const Event &e) { onAMFTimeout(e); });
    amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_ERROR, this, [this](const Event &e) { onAMFError(e); });
    // A fault takes the same path as an error, so a login that ends in one also removes the
    // loading overlay.
    amfLoader->addEventListener(AMFLoaderEvent::ON_FAULT, this, [this](const Event &e) { onAMFError(e); });
    qCInfo(lcStartup, "remote client");

    // The session goes into this first header only if the user is already signed in; after that
    // setAppHeader() renews it with each change of the user record.
    amfLoader->addHeader(QStringLiteral("app"), appHeader(user->loggedIn(), user->sessionID()));
    user->addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, this, [this](const Event &) { setAppHeader(); });
    qCInfo(lcStartup, "app header");
    // With its header in place: what the store asked for before now goes out.
    database->setClient(amfLoader);
}

Mirabind::~Mirabind()
{
    // List rows are deleted on a later turn and hold textures of the caches this object owns:
    // the screens and their rows go before the caches do.
    delete screenNavigator;
    // Carries out pending deleteLater() calls now. Left to the event loop, they would run after
    // the cache members are destroyed, which happens as soon as this body ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // If a newer application object has taken over `instance`, the static members belong to it and
    // must stay.
    if (instance == this) {
        // Child objects are deleted only later, by the QObject base destructor; cleared pointers
        // let code that runs in between see null instead of a store on its way out.
        user = nullptr;
        database = nullptr;
        qrStore = nullptr;
        amfLoader = nullptr;
        logoCache = nullptr;
        thumbCache = nullptr;
        cardCache = nullptr;
    }
}

void Mirabind::setAppHeader()
{
    // After any change of the user record the header names the session, empty after a sign-out.
    amfLoader->addHeader(QStringLiteral("app"), appHeader(true, user->sessionID()));
}

QString Mirabind::deviceLanguage() const
{
    // The first of the user's preferred interface languages; value() falls back to the locale's
    // name when the list is empty.
    return QLocale::system().uiLanguages().value(0, QLocale::system().name());
}

void Mirabind::initializeNativeExtensions()
{
    DeviceInfoService &device = PlatformServices::deviceInfo();
    if (device.isSupported()) {
        const QString id = device.uniqueId(DeviceInfoService::ID_VENDOR);
        // The same identifier is kept in deviceInfo for the application and sent as a header with
        // the remote calls.
        deviceInfo.ref().insert(QStringLiteral("deviceid"), id);
        amfLoader->addHeader(QStringLiteral("deviceID"), id);
        // The status bar height is the starting value; a cutout that affects the view replaces it
        // with its own insets, and only then is there a footer padding.
        OSMenuHeight = device.statusBarHeight();
        const DisplayCutout cutout = device.displayCutout();
        if (cutout.affectsView) {
            OSMenuHeight = cutout.safeTopInset;
            OSFooterPadding = cutout.safeBottomInset;
        }
        // Metrics forwards this signal, so bindings read the new insets.
        emit stageMetricsChanged();
    }
    qCInfo(lcStartup, "device information");

    PushService &push = PlatformServices::push();
    if (push.isSupported()) {
        push.configure(PushConfiguration{});
        push.addEventListener(PushService::AUTHORISATION_CHANGED, this, [this](const Event &) { onPushRegistrationChanged(); });
        // One handler serves both events, as a first token and a changed one are treated alike.
        auto token = [this](const Event &e) { onPushTokenReceived(e.data.toString()); };
        push.addEventListener(PushService::REGISTRATION_SUCCEEDED, this, token);
        push.addEventListener(PushService::REGISTRATION_CHANGED, this, token);
        // Called after the listeners are attached, so a token reported straight away is not
        // missed.
        push.setup();
    }
    qCInfo(lcStartup, "push notifications");

    RatingPromptService &rating = PlatformServices::ratingPrompt();
    if (rating.isSupported()) {
        RatingConfiguration config;
        config.androidStoreId = AppConfig::instance().value(QStringLiteral("rating_android_id")).toString();
        config.iosStoreId = AppConfig::instance().value(QStringLiteral("rating_ios_id")).toString();
        rating.configure(config);
    }
    qCInfo(lcStartup, "rating prompt");
    BaseApplication::initializeNativeExtensions();
}

void Mirabind::prefetchStartAssets()
{
    // Names the picture through the same constant as the queue in initializeAssets(), so that what
    // is prefetched is the file queued there.
    AssetManager::prefetch(QDir(AppConfig::instance().appDir()).filePath(kAtlasPicture));
}

void Mirabind::initializeAssets()
{
    // Everything is queued before the base step runs. The translations are read back by name,
    // without the extension, in initializeTheme().
    assets->enqueue(kAtlasPicture);
    assets->enqueue(QStringLiteral("assets.xml"));
    assets->enqueue(QStringLiteral("translations.json"));
    qCInfo(lcStartup, "assets queued");
    BaseApplication::initializeAssets();
}

void Mirabind::initializeApplication()
{
    BaseApplication::initializeApplication();
    // Hardware keys reach the root through its focus.
    setFocus(true);
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.addEventListener(NativeDefaults::CHANGED, this, [this](const Event &) { onNativeSettingsChange(); });
    // True only until the defaults have been saved once, so values the user changes later are not
    // overwritten at the next start.
    if (!defaults.getBoolean(kHasPreviouslyRun)) {
        for (const auto &[key, value] : firstRunDefaults())
            defaults.setBoolean(key, value);
        defaults.save();
        qCInfo(lcStartup, "first-run defaults");
    }
    // Read after the block above; on a first run an earlier read would miss the defaults just
    // written, such as secrets and cache being on.
    COLLECTION_INCLUDE_VARIANTS = defaults.getBoolean(kIncludeVariants);
    COLLECTION_INCLUDE_SECRETS = defaults.getBoolean(kIncludeSecrets);
    CACHE_ENABLED = defaults.getBoolean(kEnableCache);
    applySwitches();
    qCInfo(lcStartup, "defaults read");
}

void Mirabind::onNativeSettingsChange()
{
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    COLLECTION_INCLUDE_VARIANTS = defaults.getBoolean(kIncludeVariants);
    COLLECTION_INCLUDE_SECRETS = defaults.getBoolean(kIncludeSecrets);
    const bool cacheEnabled = defaults.getBoolean(kEnableCache);
    // Only the step from on to off clears the cache: true to false dispatches CLEAR_CACHE, while
    // false to false or off to on does not. Hence the comparison has to come before CACHE_ENABLED
    // takes the new value.
    const bool switchedOff = CACHE_ENABLED && !cacheEnabled;
    if (switchedOff)
        m_events.dispatchEvent(CLEAR_CACHE);
    CACHE_ENABLED = cacheEnabled;
    applySwitches();
    // With the disk cache on, the memory caches keep almost nothing unused.
    logoCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 10);
    // The thumbnail cache goes back to 20 without the disk cache, twice the others, as when it was
    // made.
    thumbCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 20);
    cardCache->setMaxUnretainedTextures(CACHE_ENABLED ? 1 : 10);
}

void Mirabind::applySwitches()
{
    // The context, pictures and database are handed the switches as values, so this has to run
    // after every change of the three; otherwise they go on working with the old ones.
    m_context->setSwitches({CACHE_ENABLED, COLLECTION_INCLUDE_VARIANTS, COLLECTION_INCLUDE_SECRETS});
    m_pictures->setCacheEnabled(CACHE_ENABLED);
    if (TeskDB *db = database) {
        db->setCountingSwitches(COLLECTION_INCLUDE_VARIANTS, COLLECTION_INCLUDE_SECRETS);
        db->setCacheEnabled(CACHE_ENABLED);
    }
}

void Mirabind::initializeTheme()
{
    BaseApplication::initializeTheme();
    TeskFont::loadFonts();
    QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
    // The translations come from a queued asset, so this step needs the assets loaded. The
    // constructor set the language before any texts were there, so it is set again once they are.
    LocaleLang::addTranslations(assets->json(QStringLiteral("translations")));
    // Normally finds the code that pickLanguage() stored, so both calls settle on the same
    // language.
    LocaleLang::setLanguage(pickStartLanguage(getApplicationData(kCurrentLanguage), deviceLanguage()));

    // Has to precede popUpLayer(), which asks the overlays for the layer set up here.
    m_overlays->setUpPopUpLayer();
    if (TeskModalContainer *layer = popUpLayer())
        connect(layer, &TeskModalContainer::popUpsChanged, this, &Mirabind::reclaimKeyFocus);
    // Either dimension can change alone, for instance when a keyboard or a window edge moves, so
    // both signals lead to a new fit.
    connect(this, &QQuickItem::widthChanged, this, &Mirabind::fitOverlays);
    connect(this, &QQuickItem::heightChanged, this, &Mirabind::fitOverlays);
    // Fits once by hand, as a size that is already final would send no signal.
    fitOverlays();
    qCInfo(lcStartup, "theme");
}

void Mirabind::initializeScreens()
{
    BaseApplication::initializeScreens();
    const LayoutMetrics metrics = LayoutMetrics::forStage(stageWidth, stageHeight);
    STAGE_HEIGHT_PROPORTIONAL = metrics.stageHeightProportional;
    m_context->setStageHeightProportional(STAGE_HEIGHT_PROPORTIONAL);
    TeskFont::setDefaultSize(metrics.defaultSize);
    ScreenNavigator *navigator = m_navigatorLayer;
    // Without a navigator there is nothing to put screens in: the method ends here, and neither
    // menu, screens nor loading overlay are set up. The proportional height and the text size are
    // already set by then.
    if (!navigator) {
        qWarning("Mirabind: the view declares no screen navigator");
        return;
    }
    // Until this point navigator() returns null, and the parts below work without a navigator.
    screenNavigator = navigator;
    m_navigation.setNavigator(navigator);
    m_menu.setNavigator(navigator);
    m_backKey.setNavigator(navigator);
    m_answers->setNavigator(navigator);
    navigator->setSize({stageWidth, stageHeight});

    // Drawers are optional in the view, so each use in this method is guarded; the menu is told
    // even of a null.
    ScreenDrawers *screenDrawers = m_drawersLayer;
    m_menu.setDrawers(screenDrawers);
    if (screenDrawers)
        screenDrawers->setOpenGestureEdgeSize(1);

    MENUBAR_HEIGHT = metrics.menubarHeight;
    MENU_WIDTH = metrics.menuWidth;
    m_context->setMenubarHeight(MENUBAR_HEIGHT);
    // Sent after both menu lengths are stored, because bindings read them during the signal, and
    // before the menu is created, so that it starts with the final lengths.
    emit layoutMetricsChanged();
    createMainMenu();

    // The highlight of the menu follows whatever screen ends up shown.
    connect(navigator, &ScreenNavigatorBase::changed, this, [this] {
        // The menu is asked for on every change and not captured, so a missing one is simply
        // skipped.
        if (MainMenu *menu = mainMenu())
            menu->followScreen(this->navigator()->activeScreenID());
    });

    // A screen left (at once, or at the end of its transition) and a drawer closed may take the
    // focused item out of view.
    connect(navigator, &ScreenNavigatorBase::changed, this, &Mirabind::reclaimKeyFocus);
    // `changed` alone is not enough: during a transition the old screen may still be visible and
    // keep the focus, so the check is repeated when the busy state changes.
    connect(navigator, &ScreenNavigator::busyChanged, this, &Mirabind::reclaimKeyFocus);
    if (screenDrawers)
        connect(screenDrawers, &ScreenDrawers::leftDrawerOpenChanged, this, &Mirabind::reclaimKeyFocus);

    // The screens are installed before the splash is named as root, so its identifier already has
    // a screen behind it.
    installScreens(navigator, m_context, this, [this] { toggleMenu(); });
    navigator->setRootScreenID(TeskScreen::SCREEN_SPLASH);
    navigator->setDefaultTransitions(ScreenNavigator::Transition::CoverLeft, ScreenNavigator::Transition::RevealRight);

    if (screenDrawers)
        screenDrawers->setContent(navigator);

    m_overlays->setUpLoadingOverlay();
    // The fit in initializeTheme() ran before the loading overlay was set up and before the menu
    // knew the drawers, so both are sized here.
    fitOverlays();
    qCInfo(lcStartup, "screens");
}

void Mirabind::createMainMenu()
{
    m_menu.createMainMenu(this, m_context, this, [this](const QVariant &data) { onMenuChange(data); });
}

ScreenNavigator *Mirabind::navigator() const
{
    // The member holds the navigator under a more general type; the cast gives null when none is
    // set or it is of another class.
    return qobject_cast<ScreenNavigator *>(screenNavigator.data());
}

ScreenDrawers *Mirabind::drawers() const
{
    // The drawers as the menu knows them, set in initializeScreens(); drawersLayer() returns those
    // the view declared, possibly earlier.
    return m_menu.drawers();
}

MainMenu *Mirabind::mainMenu() const
{
    return m_menu.mainMenu();
}

ScreenSplash *Mirabind::splash() const
{
    return m_navigation.splash();
}

OrvendiScreen *Mirabind::screen(const QString &id) const
{
    return m_navigation.screen(id);
}

void Mirabind::onMenuChange(const QVariant &data)
{
    // Reached through the callback that createMainMenu() passes along.
    m_menu.onMenuChange(data);
}

void Mirabind::toggleMenu()
{
    m_menu.toggleMenu();
}

void Mirabind::showMenu()
{
    m_menu.showMenu();
}

void Mirabind::hideMenu()
{
    m_menu.hideMenu();
}

void Mirabind::enableMenu()
{
    m_menu.enableMenu();
}

void Mirabind::disableMenu()
{
    m_menu.disableMenu();
}

bool Mirabind::isMenuOpen() const
{
    return m_menu.isMenuOpen();
}

void Mirabind::showHome()
{
    // The navigation announces it (homeRequested).
    m_navigation.showHome();
}

void Mirabind::showSeries(TeskSeries *series)
{
    m_navigation.showSeries(series);
}

void Mirabind::showSet(TeskSet *set)
{
    m_navigation.showSet(set);
}

void Mirabind::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    m_navigation.showCard(card, list);
}

void Mirabind::showAccount()
{
    m_navigation.showAccount();
}

void Mirabind::showLoginDialog()
{
    // The collection store comes here too, through its showSignIn callback.
    m_navigation.showLoginDialog();
}

void Mirabind::showWhatsNew()
{
    m_navigation.showWhatsNew();
}

void Mirabind::showSplash(const QString &status)
{
    m_navigation.showSplash(status);
}

void Mirabind::hideSplash()
{
    m_navigation.hideSplash();
}

void Mirabind::startApplication()
{
    BaseApplication::startApplication();
    // The splash listeners have been on the database since the constructor, so loading events that
    // follow from this call show and hide the splash.
    database->initialize();
    RatingPromptService &rating = PlatformServices::ratingPrompt();
    if (rating.isSupported())
        rating.countLaunch();
    qCInfo(lcStartup, "start");
}

void Mirabind::keyPressEvent(QKeyEvent *event)
{
    onKeyPress(event);
}

void Mirabind::onKeyPress(QKeyEvent *event)
{
    // Only a key that BackKey::take() claims counts as back; for others nothing more is done here.
    if (BackKey::take(event))
        onBackPressed();
}

void Mirabind::onBackPressed()
{
    m_backKey.onBackPressed();
}

ScreenDrawers *Mirabind::drawersLayer() const
{
    return m_drawersLayer.data();
}

ScreenNavigator *Mirabind::navigatorLayer() const
{
    return m_navigatorLayer.data();
}

TeskModalContainer *Mirabind::popUpsLayer() const
{
    return m_popUpsLayer.data();
}

QQuickItem *Mirabind::loadingLayer() const
{
    return m_loadingLayer.data();
}

void Mirabind::setDrawersLayer(ScreenDrawers *drawers)
{
    m_drawersLayer = drawers;
    emit layersChanged();
}

void Mirabind::setNavigatorLayer(ScreenNavigator *navigator)
{
    m_navigatorLayer = navigator;
    emit layersChanged();
}

void Mirabind::setPopUpsLayer(TeskModalContainer *layer)
{
    m_popUpsLayer = layer;
    // Both layers are passed each time because the view may declare them in either order; the one
    // not yet declared goes in as null and follows with its own setter.
    m_overlays->setDeclaredLayers(m_popUpsLayer, m_loadingLayer);
    emit layersChanged();
}

void Mirabind::setLoadingLayer(QQuickItem *overlay)
{
    m_loadingLayer = overlay;
    m_overlays->setDeclaredLayers(m_popUpsLayer, m_loadingLayer);
    emit layersChanged();
}

void Mirabind::reclaimKeyFocus()
{
    // Keys pass up from the focused item to the root; a focus left on an item that has gone
    // (a closed dialog) or that no longer shows (a screen left) would keep them from it.
    const QQuickWindow *shownOn = window();
    // Null when the root is in no window or nothing has the focus; both cases end in the root
    // asking for it.
    QQuickItem *focused = shownOn ? shownOn->activeFocusItem() : nullptr;
    // The focus stays with the root itself or with a visible item inside it. A text field on a
    // screen that has been hidden is still a descendant but not visible, so it loses the focus.
    if (focused == this || (focused && isAncestorOf(focused) && focused->isVisible()))
        return;
    forceActiveFocus(Qt::OtherFocusReason);
}

void Mirabind::fitOverlays()
{
    m_overlays->fit();
    // Before the root item has a size, its width and height are 0, and the stage's lengths stand
    // in for them, each dimension on its own.
    if (ScreenDrawers *screenDrawers = drawers())
        screenDrawers->setSize({width() > 0 ? width() : stageWidth, height() > 0 ? height() : stageHeight});
}

TeskAlert *Mirabind::showAlert(const QString &message, const QStringList &buttons, AlertCallback callBack)
{
    return showAlertWithTitle(QString(), message, buttons, std::move(callBack));
}

TeskAlert *Mirabind::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                        AlertCallback callBack)
{
    return m_overlays->showAlertWithTitle(title, message, buttons, std::move(callBack));
}

// The button list is accepted but unnamed and unused: a toast shows only its message.
QQuickItem *Mirabind::showToast(const QString &message, const QStringList &, std::function<void()> callBack)
{
    return m_overlays->showToast(message, std::move(callBack));
}

void Mirabind::showModal(TeskModal *modal)
{
    m_overlays->showModal(modal);
}

void Mirabind::setShowLoading(bool show)
{
    m_overlays->setShowLoading(show);
}

bool Mirabind::loadingShown() const
{
    return m_overlays->loadingShown();
}

QQuickItem *Mirabind::loadingOverlayItem() const
{
    return m_overlays->loadingOverlay();
}

void Mirabind::replaceTextureCaches()
{
    const auto replace = [this](std::unique_ptr<TextureCache> &owned, AppValue<TextureCache *> &shared) {
        // The new cache takes over the limit before the old one is set to 0: a thumbnail cache
        // with 20 is followed by one with 20, and the old one keeps no unretained texture.
        auto fresh = std::make_unique<TextureCache>(owned->maxUnretainedTextures());
        owned->setMaxUnretainedTextures(0);
        // The old cache is set aside and not destroyed, because items still on screen may hold its
        // textures. The move leaves `owned` empty until the next line fills it.
        m_retiredCaches.push_back(std::move(owned));
        owned = std::move(fresh);
        // Readers of the static pointer get the new cache from here on.
        shared = owned.get();
    };
    replace(m_cardCache, cardCache);
    replace(m_logoCache, logoCache);
    replace(m_thumbCache, thumbCache);
    // The pictures work with the pointers given to them, so they need all three again, in the
    // order logo, thumbnail, card.
    m_pictures->setTextureCaches(logoCache, thumbCache, cardCache);
}

void Mirabind::signOutLocally()
{
    // Clearing the record is local and sends no call from here; the check covers a sign-out asked
    // for after the stores are gone.
    if (user)
        user->clearUserData();
}

void Mirabind::onAMFData(const Event &event)
{
    m_answers->onData(event);
}

void Mirabind::onAMFError(const Event &event)
{
    m_answers->onError(event);
}

void Mirabind::onAMFTimeout(const Event &event)
{
    m_answers->onTimeout(event);
}

void Mirabind::onPushRegistrationChanged()
{
    m_push.onPushRegistrationChanged();
}

void Mirabind::onPushTokenReceived(const QString &token)
{
    // Both token events end here, so the same token may arrive more than once.
    m_push.onPushTokenReceived(token);
}

TeskModalContainer *Mirabind::popUpLayer() const
{
    // The layer the overlays are using, set up in initializeTheme(); popUpsLayer(), with an s, is
    // the one the view declared.
    return m_overlays->popUpLayer();
}
