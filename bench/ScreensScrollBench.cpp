// Scrolling the series list and a 300-card search result on the real screen, offscreen with
// the software renderer at phone size: the time of each frame (layout, row recycling and
// drawing) while the list moves by a finger's flick per frame.
#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/ScreenNavigator.h"
#include "core/ViewUrl.h"
#include "objects/TeskCard.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenSeries.h"
#include "ui/TeskIcons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

struct Stage
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    Mirabind *app = nullptr;
    ScreenNavigator *navigator = nullptr;
    ScreenSeries *screen = nullptr;
    ActivationTracker tracker{true};
    std::vector<std::unique_ptr<TeskSeries>> series;
    std::unique_ptr<TeskSet> set;
    std::vector<std::unique_ptr<TeskCard>> cards;

    bool start()
    {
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
        while (!app->isAppStarted() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

        // A navigator of its own, above the application's (whose series never arrive here).
        navigator = new ScreenNavigator(app);
        navigator->setZ(100);
        navigator->setSize({540, 960});
        navigator->setTransitionDuration(0);
        screen = ScreenSeries::create(1, navigator);
        if (!screen)
            return false;
        navigator->addScreen(QStringLiteral("SERIES_ENGLISH"), screen);
        navigator->setRootScreenID(QStringLiteral("SERIES_ENGLISH"));

        static const char *accents[] = {"#E4572E", "#17BEBB", "#FFC914", "#2E282A", "#76B041", "#5C80BC"};
        for (int i = 0; i < 60; ++i)
            series.push_back(std::make_unique<TeskSeries>(QVariantMap{
                {"setid", 1000 + i}, {"name", QStringLiteral("Demo Series %1").arg(i)}, {"accent_color", accents[i % 6]}}));
        set = std::make_unique<TeskSet>(QVariantMap{{"setid", 7}, {"name", "Night Market"}});
        for (int i = 0; i < 300; ++i) {
            cards.push_back(std::make_unique<TeskCard>(QVariantMap{{"id", 50000 + i},
                                                                   {"name", QStringLiteral("Demo Lamplighter %1").arg(i)},
                                                                   {"card_number_prefix", "SV"},
                                                                   {"card_number", QString::number(i + 1)}}));
            cards.back()->setSet(set.get());
            cards.back()->setInCollection(i % 3 == 0);
        }
        return true;
    }
    void showSeries()
    {
        screen->toggleContentListRenderer(false);
        QList<TeskSeries *> list;
        for (auto &s : series)
            list << s.get();
        screen->listModel()->setRecords(list);
        frame();
    }
    void showCards()
    {
        screen->toggleContentListRenderer(true);
        QList<TeskCard *> list;
        for (auto &c : cards)
            list << c.get();
        screen->listModel()->setRecords(list);
        frame();
    }
    // One frame: events, polish, layout and the software renderer's drawing.
    void frame()
    {
        QCoreApplication::processEvents();
        window->grabWindow();
    }
    void stop()
    {
        delete navigator;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app;
        window.reset();
        engine.reset();
        ActivationTracker::setInstance(nullptr);
        PlatformServices::reset();
    }
};

Stage *g_stage = nullptr;

void scroll(benchmark::State &state, bool searchRows)
{
    searchRows ? g_stage->showCards() : g_stage->showSeries();
    // 40 px a frame: a brisk flick; down to the end and back up again.
    const qreal step = 40;
    qreal position = 0;
    qreal direction = 1;
    double worst = 0;
    qreal furthest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        position += direction * step;
        emit g_stage->screen->positionRequested(position, false);
        if (g_stage->screen->listPosition() + 1 < position) { // the end: turn round
            position = g_stage->screen->listPosition();
            direction = -direction;
        } else if (position <= 0) {
            direction = 1;
        }
        timer.start();
        g_stage->frame();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        furthest = std::max(furthest, g_stage->screen->listPosition());
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["furthest_px"] = furthest;
    state.counters["rows"] = double(g_stage->screen->listModel()->count());
}

void BM_ScrollSeriesList(benchmark::State &state)
{
    scroll(state, false);
}
BENCHMARK(BM_ScrollSeriesList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_Scroll300SearchResults(benchmark::State &state)
{
    scroll(state, true);
}
BENCHMARK(BM_Scroll300SearchResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QTemporaryDir storage;
    AppConfig::instance().setStorageDir(storage.path());
    // Beside the benchmark's folder: the application files the build packed.
    AppConfig::instance().setAppDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../appdir")));
    // A loopback address that refuses: the benchmark never reaches a network.
    AppConfig::instance().setValue(QStringLiteral("gateway"), QStringLiteral("http://127.0.0.1:9"));

    Stage stage;
    if (!stage.start())
        return 1;
    g_stage = &stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stage.stop();
    return 0;
}
