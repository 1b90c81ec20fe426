/*
 * Checks the base application's start with a subclass that logs each step, and the two tables
 * behind its screen insets. Parenting the application to a window's content item sets the start
 * going: native extensions and assets run inside that call, while theme, screens and start follow
 * once loading has ended and the tracker is active. Tests therefore set the queue, platform and
 * system text between makeApp() and setParentItem().
 */
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/AssetManager.h"
#include "core/BaseApplication.h"

#include "AppStateGuard.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each limit is tested with its neighbour: 1136 still gives 20 and 1137 gives 40. The values don't
// simply grow with the height: 2209 to 2436 gives 132, and 2437 falls back to 40.
TEST(BaseApplication, StatusBarTableBoundaries)
{
    const struct { int height; int status; } rows[] = {
        {960, 20}, {1136, 20}, {1137, 40}, {1334, 40}, {2048, 40}, {2049, 60}, {2208, 60},
        {2209, 132}, {2436, 132}, {2437, 40}, {2736, 40}, {2737, 60}, {4000, 60},
    };
    for (const auto &r : rows)
        EXPECT_EQ(BaseApplication::statusBarHeightForStageHeight(r.height), r.status) << r.height;
}

// The model is the last word of the text and is compared without regard to case, so "iphone10,3"
// matches as well. An empty text gives no inset.
TEST(BaseApplication, FooterInsetOnlyForTheTwoModels)
{
    const struct { const char *os; int inset; } rows[] = {
        {"iPhone OS 11.0.1 iPhone10,6", 102},
        {"iPhone OS 11.0.1 iphone10,3", 102},
        {"iPhone OS 12.0 iPhone10,4", 0},
        {"iPhone10,3 iPhone OS 11.0", 0}, // only the last word counts
        {"Android 13 Pixel", 0},
        {"", 0},
    };
    for (const auto &r : rows)
        EXPECT_EQ(BaseApplication::footerInsetFor(r.os), r.inset) << r.os;
}

// Replaces the platform questions with plain fields and logs each step. Initialisation, assets and
// start still call the base, so the order under test is the base's own.
class RecordingApp : public BaseApplication
{
public:
    QStringList *log = nullptr;
    bool ios = false;
    QString os = QStringLiteral("Linux x86_64");
    QStringList queue;

protected:
    bool runsOnIOS() const override { return ios; }
    QString runtimeOsString() const override { return os; }
    void initializeApplication() override
    {
        BaseApplication::initializeApplication();
        // What the app does right after the base: it must come before the theme step.
        *log << "after-base";
    }
    void initializeNativeExtensions() override { *log << "extensions"; }
    void initializeAssets() override
    {
        *log << "assets";
        // Queued before the base call, which loads what is in the queue at that moment.
        for (const QString &name : queue)
            assets->enqueue(name);
        BaseApplication::initializeAssets();
    }
    void initializeTheme() override { *log << "theme"; }
    void initializeScreens() override { *log << "screens"; }
    void startApplication() override
    {
        BaseApplication::startApplication();
        *log << "start";
    }
};

class StartUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The insets are shared by the whole process, so values left by an earlier test are
        // cleared.
        state.setInsets(0, 0);
        // The queued atlas files are looked for here, where writeTinyAtlas() puts them.
        AppConfig::instance().setAppDir(dir.path());
        window.resize(540, 960);
    }
    void TearDown() override
    {
        // The application holds a plain pointer to the tracker, so it is destroyed while the
        // tracker still exists.
        app.reset();
        ActivationTracker::setInstance(nullptr);
    }
    RecordingApp *makeApp(bool active)
    {
        tracker = std::make_unique<ActivationTracker>(active);
        app = std::make_unique<RecordingApp>();
        app->log = &log;
        app->setActivationTracker(tracker.get());
        return app.get();
    }
    // Writes an 8 by 8 red picture and an atlas that names the whole of it "dot", the smallest
    // pair that gives a texture to look up.
    void writeTinyAtlas()
    {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(dir.file("assets.png")));
        QFile xml(dir.file("assets.xml"));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(R"(<TextureAtlas imagePath="assets.png"><SubTexture name="dot" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    }

    AppStateGuard state;
    testsupport::ScratchDir dir;
    QQuickWindow window;
    QStringList log;
    std::unique_ptr<ActivationTracker> tracker;
    std::unique_ptr<RecordingApp> app;
};

TEST_F(StartUp, EmptyQueueWhileActiveRunsTheStepsOnceInOrderAfterTheCallerFinishes)
{
    makeApp(true)->setParentItem(window.contentItem());
    // Even with nothing to load, the theme step must not run inside setParentItem(), or it would
    // come before "after-base".
    EXPECT_EQ(log, (QStringList{"extensions", "assets", "after-base"}));
    ASSERT_TRUE(testsupport::waitFor([&] { return app->isAppStarted(); }));
    EXPECT_EQ(log, (QStringList{"extensions", "assets", "after-base", "theme", "screens", "start"}));
    // Gives a wrongly repeated start the chance to show up before it is counted.
    testsupport::processEvents();
    EXPECT_EQ(log.count("start"), 1);
}

TEST_F(StartUp, QueuedAtlasIsLoadedBeforeTheTheme)
{
    writeTinyAtlas();
    RecordingApp *a = makeApp(true);
    a->queue = {"assets.png", "assets.xml"};
    bool hadTextureAtTheme = false;
    a->setParentItem(window.contentItem());
    ASSERT_TRUE(testsupport::waitFor([&] { return log.contains("theme"); }));
    hadTextureAtTheme = BaseApplication::assets && BaseApplication::assets->texture("dot");
    EXPECT_TRUE(hadTextureAtTheme);
    EXPECT_EQ(log, (QStringList{"extensions", "assets", "after-base", "theme", "screens", "start"}));
}

// Loading may finish while the application is inactive, but the theme waits. The activation then
// runs the three remaining steps inside setActive(), so no wait is needed before the log is
// compared. Going off and on again repeats nothing.
TEST_F(StartUp, InactiveAtTheEndOfLoadingWaitsForTheNextActivation)
{
    writeTinyAtlas();
    RecordingApp *a = makeApp(false);
    a->queue = {"assets.png", "assets.xml"};
    a->setParentItem(window.contentItem());
    testsupport::processEvents(5);
    EXPECT_EQ(log, (QStringList{"extensions", "assets", "after-base"}));
    tracker->setActive(true);
    EXPECT_EQ(log, (QStringList{"extensions", "assets", "after-base", "theme", "screens", "start"}));
    tracker->setActive(false);
    tracker->setActive(true);
    EXPECT_EQ(log.count("theme"), 1);
}

// The recorded size is the one at joining; screens laid out for 540 by 960 keep those figures
// after the window changes.
TEST_F(StartUp, StageSizeIsRecordedOnceAndKeptOnResize)
{
    makeApp(true)->setParentItem(window.contentItem());
    EXPECT_EQ(BaseApplication::stageWidth, 540);
    EXPECT_EQ(BaseApplication::stageHeight, 960);
    window.resize(600, 800);
    EXPECT_EQ(BaseApplication::stageWidth, 540);
    EXPECT_EQ(BaseApplication::stageHeight, 960);
}

TEST_F(StartUp, StatusAreaOnlyOnIOSAndFooterEverywhere)
{
    RecordingApp *a = makeApp(true);
    a->os = QStringLiteral("Android 13 iPhone10,6");
    a->setParentItem(window.contentItem());
    // A stage of 960 at ratio 1 is in the first row, but only iOS uses the table.
    EXPECT_EQ(BaseApplication::OSMenuHeight, 0);
    // The inset is in device pixels and is divided by the pixel ratio: at ratio 2, 102 becomes 51.
    EXPECT_EQ(BaseApplication::OSFooterPadding, 102 / window.effectiveDevicePixelRatio());

    QQuickWindow phone;
    phone.resize(375, 812);
    // Declared after its window, so it is destroyed first, while the content item it sits in still
    // exists.
    RecordingApp ios;
    QStringList iosLog;
    ios.log = &iosLog;
    ios.ios = true;
    ios.setActivationTracker(tracker.get());
    ios.setParentItem(phone.contentItem());
    const qreal dpr = phone.effectiveDevicePixelRatio();
    // The table is read in device pixels and the result is scaled back. At ratio 3, 812 becomes
    // 2436, which gives 132, and 132 / 3 is 44.
    EXPECT_EQ(BaseApplication::OSMenuHeight,
              BaseApplication::statusBarHeightForStageHeight(qRound(812 * dpr)) / dpr);
}

} // namespace
