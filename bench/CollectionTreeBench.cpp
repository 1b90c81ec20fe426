// The collection overview with 300 sets (20 series of 15, every branch open) on the real
// application, offscreen with the software renderer at phone size: the time to open it (the
// rendering of the tree and its first frame) and of each frame while the tree scrolls by a
// finger's flick per frame.
#include "support/BenchStage.h"

#include "Mirabind.h"
#include "core/JsonText.h"
#include "core/ScreenNavigator.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "screens/ScreenCollection.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

struct Stage
{
    QTemporaryDir storage;
    benchstage::AppStage base;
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
        benchstage::configure(storage.path());
        if (!base.start([] { return Mirabind::database->getSeries(1).size() >= 20; }))
            return false;
        app = base.app();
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
    void frame() { base.frame(); }
    void stop() { base.stop(); }
};

Stage *g_stage = nullptr;

void BM_OpenCollectionWith300Sets(benchmark::State &state)
{
    ScreenNavigator *navigator = g_stage->app->navigator();
    benchstage::FrameTimes frames;
    for (auto _ : state) {
        navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
        g_stage->frame();
        frames.begin();
        navigator->replaceScreen(TeskScreen::SCREEN_COLLECTION);
        g_stage->openEveryBranch();
        g_stage->frame();
        frames.end(state);
    }
    frames.report(state);
    state.counters["rows"] = g_stage->screen->treeModel()->count();
}
BENCHMARK(BM_OpenCollectionWith300Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollCollectionWith300Sets(benchmark::State &state)
{
    g_stage->app->navigator()->replaceScreen(TeskScreen::SCREEN_COLLECTION);
    g_stage->openEveryBranch();
    g_stage->frame();
    // The list's height is an estimate while rows of two sizes come in: the end is where the
    // list stops following by a good part of a flick.
    ScreenCollection *screen = g_stage->screen;
    benchstage::scrollBackAndForth(state, {
        [screen](qreal position) { emit screen->positionRequested(position, false); },
        [screen] { return screen->listPosition(); },
        [] { g_stage->frame(); },
        40,
        20,
    });
    state.counters["rows"] = g_stage->screen->treeModel()->count();
}
BENCHMARK(BM_ScrollCollectionWith300Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

int main(int argc, char **argv)
{
    benchstage::useOffscreenSoftwareRenderer();
    QGuiApplication app(argc, argv);
    Stage stage;
    return benchstage::runOnStage(argc, argv, stage, g_stage);
}
