// The collection overview with 300 sets (20 series of 15, every branch open) on the real
// application, offscreen with the software renderer at phone size: the time to open it (the
// rendering of the tree and its first frame) and of each frame while the tree scrolls by a
// finger's flick per frame.
#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "core/ScreenNavigator.h"
#include "core/ViewUrl.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenCollection.h"
#include "ui/TeskIcons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

struct Stage
{
    QTemporaryDir storage;
    ActivationTracker tracker{true};
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    Mirabind *app = nullptr;
    ScreenCollection *screen = nullptr;

    bool start()
    {
        // A catalogue file fresh enough that the store takes it as it is.
        QVariantList series;
        for (int s = 0; s < 20; ++s) {
            QVariantList sets;
            for (int i = 0; i < 15; ++i)
                sets << QVariantMap{{"setid", 10000 + s * 100 + i}, {"name", QStringLiteral("Demo Set %1-%2").arg(s).arg(i)},
                                    {"card_count", 120}, {"date_released", 1700000000 - i}};
            series << QVariantMap{{"setid", 100 + s}, {"name", QStringLiteral("Demo Series %1").arg(s)},
                                  {"language", 1}, {"accent_color", "#5C80BC"}, {"sets", sets}};
        }
        QDir().mkpath(storage.filePath("json"));
        QFile file(storage.filePath("json/series.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(JsonText::serialize(series)) <= 0)
            return false;
        file.close();
        AppConfig::instance().setStorageDir(storage.path());
        // Beside the benchmark's folder: the application files the build packed.
        AppConfig::instance().setAppDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../appdir")));
        // A loopback address that refuses: the benchmark never reaches a network.
        AppConfig::instance().setValue(QStringLiteral("gateway"), QStringLiteral("http://127.0.0.1:9"));

        PlatformServices::install(std::make_unique<FakeDeviceInfo>());
        PlatformServices::install(std::make_unique<FakeNativeDefaults>());
        PlatformServices::install(std::make_unique<FakePushService>());
        PlatformServices::install(std::make_unique<FakeRatingPrompt>());
        ActivationTracker::setInstance(&tracker);
        engine = std::make_unique<QQmlEngine>();
        TeskIcons::installImageProviders(engine.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(540, 960);
        QQmlComponent component(engine.get(), viewUrl(QStringLiteral("MirabindView")));
        app = qobject_cast<Mirabind *>(component.create());
        if (!app) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
        app->setParentItem(window->contentItem());
        app->setSize({540, 960});
        window->show();
        QElapsedTimer wait;
        wait.start();
        while ((!app->isAppStarted() || Mirabind::database->getSeries(1).size() < 20) && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (Mirabind::database->getSeries(1).size() < 20)
            return false;
        // Neither the first-visit prompt nor the full load: this measures the tree alone.
        app->setApplicationData(ScreenCollection::SHOWN_COLLECTION_LOGIN, true);
        Mirabind::database->hasDoneFullLoad = true;
        app->navigator()->setTransitionDuration(0);
        screen = qobject_cast<ScreenCollection *>(app->navigator()->getScreen(TeskScreen::SCREEN_COLLECTION));
        return screen != nullptr;
    }
    void openEveryBranch()
    {
        const QVariantList roots = screen->treeModel()->visibleItems();
        for (const QVariant &root : roots)
            screen->treeModel()->openBranch(root);
    }
    void frame()
    {
        QCoreApplication::processEvents();
        window->grabWindow();
    }
    void stop()
    {
        delete app;
        window.reset();
        engine.reset();
        ActivationTracker::setInstance(nullptr);
        PlatformServices::reset();
    }
};

Stage *g_stage = nullptr;

void BM_OpenCollectionWith300Sets(benchmark::State &state)
{
    ScreenNavigator *navigator = g_stage->app->navigator();
    QElapsedTimer timer;
    double worst = 0;
    for (auto _ : state) {
        navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
        g_stage->frame();
        timer.start();
        navigator->replaceScreen(TeskScreen::SCREEN_COLLECTION);
        g_stage->openEveryBranch();
        g_stage->frame();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["rows"] = g_stage->screen->treeModel()->count();
}
BENCHMARK(BM_OpenCollectionWith300Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollCollectionWith300Sets(benchmark::State &state)
{
    g_stage->app->navigator()->replaceScreen(TeskScreen::SCREEN_COLLECTION);
    g_stage->openEveryBranch();
    g_stage->frame();
    const qreal step = 40;
    qreal position = 0;
    qreal direction = 1;
    double worst = 0;
    int slow = 0;
    qreal furthest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        position += direction * step;
        emit g_stage->screen->positionRequested(position, false);
        // The list's height is an estimate while rows of two sizes come in: the end is where
        // the list stops following by a good part of a flick.
        if (g_stage->screen->listPosition() + step / 2 < position) {
            position = g_stage->screen->listPosition();
            direction = -direction;
        } else if (position <= 0) {
            direction = 1;
        }
        timer.start();
        g_stage->frame();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        slow += seconds > 0.008;
        furthest = std::max(furthest, g_stage->screen->listPosition());
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frames_over_8ms"] = slow;
    state.counters["furthest_px"] = furthest;
    state.counters["rows"] = g_stage->screen->treeModel()->count();
}
BENCHMARK(BM_ScrollCollectionWith300Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    Stage stage;
    if (!stage.start())
        return 1;
    g_stage = &stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage = nullptr;
    stage.stop();
    return 0;
}
