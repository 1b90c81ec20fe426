/*
 * Runs the application's whole start against fake platform services and a scratch storage
 * directory, then checks what the start left behind: the order of steps, the statics, the
 * contexts, the cache limits, the stored language and the headers on the wire. The fakes and the
 * "mirabind.startup" log category write into one list, so calls to the platform and the start's
 * own messages are checked as one sequence. SetUp has to install the fakes, the tracker and the
 * message handler before start() creates the view. TearDown takes them out again, because they are
 * process-wide and would reach the next test.
 */
#include "Mirabind.h"

#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/TextureCache.h"
#include "core/ViewUrl.h"
#include "network/AMFLoader.h"
#include "network/amf/AmfReader.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "ui/base/AppContext.h"
#include "ui/components/PictureCaches.h"
#include "ui/components/TeskIcons.h"
#include "utils/LocaleLang.h"

#include "AppStateGuard.h"
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Qt message handler is a plain function and can't capture the fixture, so the list and the
// earlier handler are kept here. While the list is null, every message is passed on.
QStringList *g_log = nullptr;
QtMessageHandler g_previous = nullptr;

// Start-up messages are recorded and go no further; other messages reach the handler that was
// there before, so warnings still show in the test output. The category is tested for null before
// it is compared.
void recordStartup(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_log && context.category && QByteArray(context.category) == "mirabind.startup") {
        *g_log << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

// Holds what a start needs. The application is declared last, so even without TearDown it would be
// destroyed before the engine, the window and the tracker declared above it.
class StartUpFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppConfig::instance().setStorageDir(storage.path());
        state.setVersion(QStringLiteral(MIRABIND_VERSION)); // what the entry wrapper sets
        // The callback holds the fixture's address, so the fakes must be gone before the fixture
        // is. PlatformServices::reset() in TearDown sees to that.
        auto record = [this](const QString &call) { log << call; };
        auto device = std::make_unique<FakeDeviceInfo>();
        device->recorder = record;
        // The plain pointer is taken before install() moves the ownership away. It lets a test
        // steer the fake and is valid until the services are reset.
        this->device = device.get();
        auto defaults = std::make_unique<FakeNativeDefaults>();
        defaults->recorder = record;
        this->defaults = defaults.get();
        auto push = std::make_unique<FakePushService>();
        push->recorder = record;
        auto rating = std::make_unique<FakeRatingPrompt>();
        rating->recorder = record;
        PlatformServices::install(std::move(device));
        PlatformServices::install(std::move(defaults));
        PlatformServices::install(std::move(push));
        PlatformServices::install(std::move(rating));
        ActivationTracker::setInstance(&tracker);
        // The start's messages are debug messages, and this rule makes sure the category lets them
        // through; a disabled category would leave the log with the fakes' calls alone.
        QLoggingCategory::setFilterRules(QStringLiteral("mirabind.startup.debug=true"));
        g_log = &log;
        g_previous = qInstallMessageHandler(recordStartup);
        window.resize(540, 960);
    }
    void TearDown() override
    {
        // The application goes first, while the message handler, the tracker and the platform
        // services are still in place for its destructor.
        app.reset();
        qInstallMessageHandler(g_previous);
        g_log = nullptr;
        QLoggingCategory::setFilterRules(QString());
        ActivationTracker::setInstance(nullptr);
        PlatformServices::reset();
        // The configuration is a singleton. CallHeadersOnTheWire points it at a server that ends
        // with that test, so the default is put back for the tests that follow.
        AppConfig::instance().setValue(QStringLiteral("gateway"), AppConfig::defaults().value("gateway"));
    }
    // Creates the application from QML, puts it into the window and returns once it reports that
    // it has started. Returns null, with the component's errors in the test output, when the view
    // can't be created or its root is not a Mirabind.
    Mirabind *start()
    {
        // From its view, which declares the layers the start fills.
        TeskIcons::installImageProviders(&engine);
        QQmlComponent component(&engine, viewUrl(QStringLiteral("MirabindView")));
        app.reset(qobject_cast<Mirabind *>(component.create()));
        // EXPECT and an explicit return, because the ASSERT macros return without a value and
        // don't compile in a function that returns a pointer.
        EXPECT_TRUE(app) << qPrintable(component.errorString());
        if (!app)
            return nullptr;
        // The unique_ptr deletes the application. Without this the QML engine could come to own it
        // as well and delete it a second time.
        QQmlEngine::setObjectOwnership(app.get(), QQmlEngine::CppOwnership);
        // Joining the window sets off the steps that need a stage, so the wait has to come after
        // it.
        app->setParentItem(window.contentItem());
        EXPECT_TRUE(testsupport::waitFor([&] { return app->isAppStarted(); }));
        return app.get();
    }

    AppStateGuard state;
    testsupport::ScratchDir storage;
    ActivationTracker tracker{true};
    QQuickWindow window;
    QQmlEngine engine;
    QStringList log;
    FakeDeviceInfo *device = nullptr;
    FakeNativeDefaults *defaults = nullptr;
    std::unique_ptr<Mirabind> app;
};

TEST_F(StartUpFixture, FirstRunRunsEveryStepOnceInOrder)
{
    start();
    const QStringList expected = {
        // constructor
        "worker", "texture caches", "user", "database", "code store", "splash listeners", "platform",
        "language en", "remote client", "app header", "onCreated",
        // on the stage: native services
        "deviceInfo.isSupported", "deviceInfo.uniqueId(vendor)", "deviceInfo.statusBarHeight",
        "deviceInfo.displayCutout", "device information",
        "push.configure(fcm,foreground,updates/Mirabind Updates)", "push.setup", "push notifications",
        "rating.configure(,,5,10,7,all)", "rating prompt",
        "assets queued",
        // first-run defaults, in the order they are written, then read
        "defaults.set(hasPreviouslyRun,true)", "defaults.set(collection_show_uncollected,true)",
        "defaults.set(collection_include_variants,false)", "defaults.set(collection_include_secrets,true)",
        "defaults.set(enable_cache,true)", "defaults.save", "first-run defaults", "defaults read",
        // once the assets are in
        "theme", "screens", "splash: show", "rating.countLaunch", "start",
    };
    // The catalogue answer (here: a failure, no gateway) comes later and ends the splash.
    QStringList head = log.mid(0, expected.size());
    // The log is cut to the expected length, so later entries don't matter. If a step is missing,
    // mid() gives a shorter or shifted list and the comparison shows where.
    EXPECT_EQ(head, expected);
    EXPECT_TRUE(Mirabind::CACHE_ENABLED);
    EXPECT_TRUE(Mirabind::COLLECTION_INCLUDE_SECRETS);
    EXPECT_FALSE(Mirabind::COLLECTION_INCLUDE_VARIANTS);
    // What the catalogue's records read.
    const CatalogueContext *records = Mirabind::database->context();
    EXPECT_TRUE(records->logos.enabled && records->cards.enabled);
    EXPECT_TRUE(records->includeSecrets);
    EXPECT_FALSE(records->includeVariants);
    EXPECT_EQ(records->logos.folder, Mirabind::LOGO_CACHE_DIR());
    EXPECT_EQ(records->cards.folder, Mirabind::CARD_CACHE_DIR());
    // What screens, dialogs and picture views read.
    const AppContext *context = app->context();
    EXPECT_TRUE(context->cacheEnabled());
    EXPECT_TRUE(context->includeSecrets());
    EXPECT_FALSE(context->includeVariants());
    EXPECT_TRUE(context->pictures()->cacheEnabled());
    EXPECT_EQ(context->logoCacheDirectory(), Mirabind::LOGO_CACHE_DIR());
    EXPECT_EQ(context->cardCacheDirectory(), Mirabind::CARD_CACHE_DIR());
    EXPECT_EQ(context->pictures()->textureCache("logo"), Mirabind::logoCache);
    // The first-run writes were change notices: the caches follow the switch.
    EXPECT_EQ(Mirabind::logoCache->maxUnretainedTextures(), 1);
    EXPECT_EQ(Mirabind::thumbCache->maxUnretainedTextures(), 1);
    EXPECT_EQ(Mirabind::cardCache->maxUnretainedTextures(), 1);
    EXPECT_EQ(Mirabind::deviceInfo.get().value("deviceid").toString(), "FAKE-DEVICE-ID");
}

// Presetting the first-run defaults makes this look like a later run. Variants are then set to
// true, the opposite of the first-run value, so reading true proves that the stored value was
// used. With no write there is no change notice, and the caches keep 10, 20 and 10 instead of
// dropping to 1.
TEST_F(StartUpFixture, LaterRunWritesNoDefaultsAndKeepsTheStartLimits)
{
    for (const auto &[key, value] : Mirabind::firstRunDefaults())
        defaults->preset(key, value);
    defaults->preset("collection_include_variants", true);
    start();
    // The bracket belongs to the search: "push.setup" is in the log too and would match a plain
    // "set".
    EXPECT_FALSE(log.join(',').contains("set("));
    EXPECT_TRUE(Mirabind::COLLECTION_INCLUDE_VARIANTS);
    EXPECT_EQ(Mirabind::logoCache->maxUnretainedTextures(), 10);
    EXPECT_EQ(Mirabind::thumbCache->maxUnretainedTextures(), 20);
    EXPECT_EQ(Mirabind::cardCache->maxUnretainedTextures(), 10);
}

TEST_F(StartUpFixture, CacheSwitch)
{
    start();
    int clears = 0;
    QObject listener;
    // Added after the start, so only clears caused by the steps below are counted.
    app->events()->addEventListener(Mirabind::CLEAR_CACHE, &listener, [&](const Event &) { ++clears; });
    // The rows build on each other, and the clears column is a running total. Switching off raises
    // it from 0 to 1; writing false again leaves it at 1 and so does switching on. Caching on goes
    // with a limit of 1 for each texture cache, caching off with 10, 20 and 10.
    const struct { const char *what; const char *key; bool value; int clears; bool enabled; int logo, thumb, card; } steps[] = {
        {"another key changes nothing", "collection_include_variants", true, 0, true, 1, 1, 1},
        {"switched off", "enable_cache", false, 1, false, 10, 20, 10},
        {"off again", "enable_cache", false, 1, false, 10, 20, 10},
        {"switched on", "enable_cache", true, 1, true, 1, 1, 1},
    };
    for (const auto &s : steps) {
        defaults->changeExternally(s.key, s.value);
        EXPECT_EQ(clears, s.clears) << s.what;
        EXPECT_EQ(Mirabind::CACHE_ENABLED, s.enabled) << s.what;
        EXPECT_EQ(Mirabind::database->context()->cards.enabled, s.enabled) << s.what;
        EXPECT_EQ(Mirabind::database->context()->logos.enabled, s.enabled) << s.what;
        EXPECT_EQ(app->context()->cacheEnabled(), s.enabled) << s.what;
        EXPECT_EQ(app->context()->pictures()->cacheEnabled(), s.enabled) << s.what;
        EXPECT_EQ(Mirabind::logoCache->maxUnretainedTextures(), s.logo) << s.what;
        EXPECT_EQ(Mirabind::thumbCache->maxUnretainedTextures(), s.thumb) << s.what;
        EXPECT_EQ(Mirabind::cardCache->maxUnretainedTextures(), s.card) << s.what;
    }
    // The first row set this, and the three cache changes after it must not have undone it.
    EXPECT_TRUE(Mirabind::COLLECTION_INCLUDE_VARIANTS);
    EXPECT_TRUE(Mirabind::database->context()->includeVariants);
    EXPECT_TRUE(app->context()->includeVariants());
}

TEST_F(StartUpFixture, LanguageIsStoredAndFollowsChanges)
{
    start();
    // The device language differs between machines, so the expected value is worked out from the
    // first system language with nothing stored.
    EXPECT_EQ(app->getApplicationData("current_language").toString(), Mirabind::pickStartLanguage({}, QLocale::system().uiLanguages().value(0)));
    state.setLanguage("fr");
    EXPECT_EQ(app->getApplicationData("current_language").toString(), "fr");
}

// The region is dropped, so "es-ES" gives "es", and a language without a match, such as "it-IT",
// gives "en". Portuguese is taken only when stored: "pt" stored wins over "ja-JP", but a "pt-BR"
// device starts in "en". The comparison is case-sensitive, so a stored "EN" counts as nothing.
TEST(StartLanguage, StoredThenDevice)
{
    const struct { const char *stored; const char *device; const char *start; } rows[] = {
        {"", "pt-BR", "en"}, {"", "pt", "en"}, {"", "es-ES", "es"}, {"", "ja-JP", "ja"},
        {"", "de", "de"},    {"", "fr-CA", "fr"}, {"", "it-IT", "en"}, {"", "en-GB", "en"},
        {"pt", "ja-JP", "pt"}, {"de", "fr", "de"},
        {"xx", "es", "es"}, {"EN", "ja", "ja"}, // not one of the six: the device decides
    };
    for (const auto &r : rows) {
        // An empty entry in the table becomes an invalid QVariant, which stands for nothing
        // stored, not for a stored empty text.
        const QVariant stored = *r.stored ? QVariant(QString::fromLatin1(r.stored)) : QVariant();
        EXPECT_EQ(Mirabind::pickStartLanguage(stored, r.device), r.start) << r.stored << " / " << r.device;
    }
}

// The headers that reach the gateway with the first catalogue call, and after a sign-in.
TEST_F(StartUpFixture, CallHeadersOnTheWire)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The answer is a failure on purpose: the test needs only the requests, which the server
    // keeps.
    server.setHandler([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
        responder.send(500, "text/plain", "no");
    });
    // Has to be set before the start, which itself makes the first catalogue call.
    AppConfig::instance().setValue("gateway", server.url());
    start();
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requests.size() >= 1; }));

    // Decodes the body as an AMF packet and returns its headers by name. If a name came twice, the
    // later value would replace the earlier.
    auto headersOf = [](const LoopbackHttpServer::Request &request) {
        const auto packet = AmfReader::readPacket(request.body);
        EXPECT_TRUE(packet.ok()) << qPrintable(packet.error);
        QVariantMap headers;
        for (const AmfHeader &h : packet.value.headers)
            headers.insert(h.name, h.value.toVariant());
        return headers;
    };
    QVariantMap headers = headersOf(server.requests.first());
    EXPECT_EQ(headers.value("deviceID").toString(), "FAKE-DEVICE-ID");
    const QVariantMap appHeader = headers.value("app").toMap();
    EXPECT_EQ(appHeader.value("id").toString(), "0");
    EXPECT_EQ(appHeader.value("version").toString(), MIRABIND_VERSION);
    EXPECT_FALSE(appHeader.contains("sessionid")); // nobody signed in

    // The session id is set after the first request has gone out, so finding it in the next one
    // shows that the header follows a sign-in and is not fixed at the start.
    Mirabind::user->setSessionID("S3SS10N");
    Mirabind::amfLoader->callMethod("Mirabind.fetchSeries");
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requests.size() >= 2; }));
    headers = headersOf(server.requests.last());
    EXPECT_EQ(headers.value("app").toMap().value("sessionid").toString(), "S3SS10N");
}

} // namespace
