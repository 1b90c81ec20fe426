// Scrolling the series list and a 300-card search result on the real screen, offscreen with
// the software renderer at phone size: the time of each frame (layout, row recycling and
// drawing) while the list moves by a finger's flick per frame; the first frame that shows the
// 300 cards in place of the series list; the series list again while its 60 logos download
// from a loopback server and decode; a 300-card set in its grid and list views, collapsing its
// header on the way down; and ticking all 300 at once.
#include "support/BenchStage.h"

#include "Mirabind.h"
#include "core/ScreenNavigator.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSetDetail.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

// A set logo's size and look: a translucent 400 by 160 picture with gradients and text.
QByteArray logoPng()
{
    QImage logo(400, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 400, 160);
    fill.setColorAt(0, QColor(228, 87, 46));
    fill.setColorAt(1, QColor(23, 190, 187, 200));
    p.setBrush(fill);
    p.setPen(QPen(Qt::white, 6));
    p.drawRoundedRect(QRectF(8, 8, 384, 144), 40, 40);
    p.setFont(QFont(QStringLiteral("Sans"), 44, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("Demo Series"));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return png;
}

struct Stage
{
    benchstage::AppStage base;
    ScreenNavigator *navigator = nullptr;
    ScreenSeries *screen = nullptr;
    ScreenSetDetail *setScreen = nullptr;
    std::unique_ptr<TeskSet> bigSet;
    std::vector<std::unique_ptr<TeskCard>> bigSetCards;
    std::vector<std::unique_ptr<TeskSeries>> series;
    std::unique_ptr<TeskSet> set;
    std::vector<std::unique_ptr<TeskCard>> cards;
    std::vector<std::unique_ptr<TeskSeries>> seriesWithLogos;
    std::unique_ptr<benchstage::PictureServer> logos;

    bool start()
    {
        if (!base.start())
            return false;

        // A navigator of its own, above the application's (whose series never arrive here).
        navigator = new ScreenNavigator(base.app());
        navigator->setZ(100);
        navigator->setSize({540, 960});
        navigator->setTransitionDuration(0);
        screen = ScreenSeries::create(1, navigator);
        if (!screen)
            return false;
        navigator->addScreen(QStringLiteral("SERIES_ENGLISH"), screen);
        navigator->setRootScreenID(QStringLiteral("SERIES_ENGLISH"));
        setScreen = ScreenSetDetail::create(navigator);
        if (!setScreen)
            return false;
        navigator->addScreen(QStringLiteral("SET_DETAIL"), setScreen);

        bigSet = std::make_unique<TeskSet>(QVariantMap{{"setid", 8},
                                                       {"name", "Lantern Parade"},
                                                       {"description", "Three hundred cards of a demo set, for measuring."},
                                                       {"card_count", 300},
                                                       {"secret_count", 20},
                                                       {"accent_color", "#5C80BC"}},
                                                       catalogue());
        QList<TeskCard *> setCards;
        for (int i = 0; i < 300; ++i) {
            bigSetCards.push_back(std::make_unique<TeskCard>(QVariantMap{{"id", 60000 + i},
                                                                         {"name", QStringLiteral("Demo Wanderer %1").arg(i)},
                                                                         {"rarity", 1 + i % 13},
                                                                         {"card_number", QString::number(i + 1)}},
                                                                         catalogue()));
            bigSetCards.back()->setSet(bigSet.get());
            setCards << bigSetCards.back().get();
        }
        bigSet->setCards(setCards);

        static const char *accents[] = {"#E4572E", "#17BEBB", "#FFC914", "#2E282A", "#76B041", "#5C80BC"};
        for (int i = 0; i < 60; ++i)
            series.push_back(std::make_unique<TeskSeries>(QVariantMap{
                {"setid", 1000 + i}, {"name", QStringLiteral("Demo Series %1").arg(i)}, {"accent_color", accents[i % 6]}},
                catalogue()));
        set = std::make_unique<TeskSet>(QVariantMap{{"setid", 7}, {"name", "Night Market"}}, catalogue());
        for (int i = 0; i < 300; ++i) {
            cards.push_back(std::make_unique<TeskCard>(QVariantMap{{"id", 50000 + i},
                                                                   {"name", QStringLiteral("Demo Lamplighter %1").arg(i)},
                                                                   {"card_number_prefix", "SV"},
                                                                   {"card_number", QString::number(i + 1)}},
                                                                   catalogue()));
            cards.back()->setSet(set.get());
            cards.back()->setInCollection(i % 3 == 0);
        }
        return true;
    }
    // The records read what the application's own store gives the ones it builds.
    static const CatalogueContext *catalogue() { return Mirabind::database->context(); }
    void showSeries()
    {
        screen->toggleContentListRenderer(false);
        QList<TeskSeries *> list;
        for (auto &s : series)
            list << s.get();
        screen->listModel()->setRecords(list);
        frame();
    }
    // Fresh records and file names on every call, so that every logo downloads and decodes again;
    // rows that come back later find the saved files, as on a phone.
    void showSeriesWithLogos(int round)
    {
        if (!logos)
            logos = std::make_unique<benchstage::PictureServer>(logoPng());
        screen->toggleContentListRenderer(false);
        screen->listModel()->setRecords(QList<TeskSeries *>());
        seriesWithLogos.clear();
        QList<TeskSeries *> list;
        for (int i = 0; i < 60; ++i) {
            const QString address = QStringLiteral("http://127.0.0.1:%1/logos/r%2-logo%3.png").arg(logos->port()).arg(round).arg(i);
            seriesWithLogos.push_back(std::make_unique<TeskSeries>(QVariantMap{{"setid", 2000 + i},
                                                                               {"name", QStringLiteral("Demo Series %1").arg(i)},
                                                                               {"accent_color", "#5C80BC"},
                                                                               {"image_logo", address}},
                                                                               catalogue()));
            list << seriesWithLogos.back().get();
        }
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
    void showSet(bool grid)
    {
        if (navigator->activeScreenID() != QLatin1String("SET_DETAIL")) {
            setScreen->setSet(bigSet.get());
            navigator->pushScreen(QStringLiteral("SET_DETAIL"));
        }
        if (setScreen->gridView() != grid)
            setScreen->onTapToggle();
        setScreen->onTapLogo();
        for (int i = 0; i < 60; ++i) // the tweens of the header and the list end
            frame();
    }
    void frame() { base.frame(); }
    void stop()
    {
        logos.reset();
        delete navigator;
        base.stop();
    }
};

Stage *g_stage = nullptr;

// The shown list scrolls by a flick a frame, down to its end and back; each iteration is a frame.
void scrollFrames(benchmark::State &state)
{
    ScreenSeries *screen = g_stage->screen;
    benchstage::scrollBackAndForth(state, {
        [screen](qreal position) { emit screen->positionRequested(position, false); },
        [screen] { return screen->listPosition(); },
        [] { g_stage->frame(); },
    });
    state.counters["rows"] = double(screen->listModel()->count());
}

void scroll(benchmark::State &state, bool searchRows)
{
    searchRows ? g_stage->showCards() : g_stage->showSeries();
    scrollFrames(state);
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

// The first frame that shows a 300-card result in place of the series list: the card rows are
// made, laid out and drawn for the first time on this screen.
void BM_First300SearchResultsFrame(benchmark::State &state)
{
    benchstage::FrameTimes frames;
    for (auto _ : state) {
        g_stage->showSeries();
        QList<TeskCard *> list;
        for (auto &c : g_stage->cards)
            list << c.get();
        frames.begin();
        g_stage->screen->toggleContentListRenderer(true);
        g_stage->screen->listModel()->setRecords(list);
        g_stage->frame();
        frames.end(state);
    }
    frames.report(state);
    state.counters["rows"] = double(g_stage->screen->listModel()->count());
}
BENCHMARK(BM_First300SearchResultsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Every frame while the logos arrive should stay under 8 ms.
void BM_ScrollSeriesListWhileLogosArrive(benchmark::State &state)
{
    static int round = 0;
    g_stage->showSeriesWithLogos(round++);
    const int servedBefore = g_stage->logos->served();
    scrollFrames(state);
    state.counters["logos_downloaded"] = g_stage->logos->served() - servedBefore;
}
BENCHMARK(BM_ScrollSeriesListWhileLogosArrive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The set's cards scroll by a flick a frame: the header collapses first, then the cards move,
// down to the end and back up; each iteration is a frame.
void setScrollFrames(benchmark::State &state, bool grid)
{
    g_stage->showSet(grid);
    ScreenSetDetail *screen = g_stage->setScreen;
    const qreal step = 40;
    qreal position = 0;
    qreal direction = 1;
    benchstage::FrameTimes frames;
    double furthest = 0;
    bool collapsed = false;
    for (auto _ : state) {
        const double before = screen->lastScrollPosition();
        position += direction * step;
        // The list reports its new place to the screen, whose header rule runs on it.
        emit screen->listScrollRequested(position, 0);
        if (direction > 0 && screen->containerY() <= screen->targetYPosition() && screen->lastScrollPosition() <= before) {
            direction = -1; // the end
        } else if (position <= 0) {
            direction = 1;
        }
        frames.begin();
        g_stage->frame();
        frames.end(state);
        furthest = std::max(furthest, screen->lastScrollPosition());
        collapsed = collapsed || screen->containerY() == screen->targetYPosition();
    }
    frames.report(state);
    state.counters["furthest_px"] = furthest;
    state.counters["header_collapsed"] = collapsed;
    state.counters["cards"] = double(screen->cardsModel()->count());
}

void BM_Scroll300CardSetGrid(benchmark::State &state)
{
    setScrollFrames(state, true);
}
BENCHMARK(BM_Scroll300CardSetGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_Scroll300CardSetList(benchmark::State &state)
{
    setScrollFrames(state, false);
}
BENCHMARK(BM_Scroll300CardSetList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// Ticking (then unticking) all 300 cards in view, and the frame that shows it.
void BM_SelectAll300Cards(benchmark::State &state)
{
    g_stage->showSet(true);
    ScreenSetDetail *screen = g_stage->setScreen;
    benchstage::FrameTimes selects;
    benchstage::FrameTimes frames;
    double ticks = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        screen->onTapSelectAll();
        const double tick = double(timer.nsecsElapsed()) / 1e9;
        g_stage->frame();
        const double total = double(timer.nsecsElapsed()) / 1e9;
        selects.add(tick);
        frames.add(total - tick);
        ticks += tick;
        state.SetIterationTime(total);
    }
    state.counters["worst_select_ms"] = selects.worst() * 1000;
    state.counters["mean_select_ms"] = ticks * 1000 / double(state.iterations());
    state.counters["worst_frame_ms"] = frames.worst() * 1000;
    state.counters["cards"] = double(screen->cardsInView().size());
}
BENCHMARK(BM_SelectAll300Cards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    benchstage::useOffscreenSoftwareRenderer();
    QGuiApplication app(argc, argv);
    QTemporaryDir storage;
    benchstage::configure(storage.path());

    Stage stage;
    return benchstage::runOnStage(argc, argv, stage, g_stage);
}
