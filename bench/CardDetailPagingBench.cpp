// Paging through 300 cards on the real card detail screen, offscreen with the software
// renderer at phone size: the time of each frame while a finger swipes from card to card and
// the pager snaps (each card's picture downloads from a loopback server and decodes), the
// resident memory after the first pages and at the end (the card texture cache keeps only a
// few pictures no page shows), how many price fetches the pages started, and how many pages
// turned (the card shown changed) and distinct cards were shown for the swipes sent.
#include "support/BenchStage.h"

#include "Mirabind.h"
#include "core/ScreenNavigator.h"
#include "core/TextureCache.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "screens/ScreenCardDetail.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

// A card picture's size and look.
QByteArray cardPng()
{
    QImage card(600, 840, QImage::Format_ARGB32);
    card.fill(QColor(250, 224, 196));
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 600, 840);
    fill.setColorAt(0, QColor(228, 87, 46));
    fill.setColorAt(1, QColor(23, 190, 187));
    p.setBrush(fill);
    p.setPen(QPen(QColor(120, 30, 10), 18));
    p.drawRoundedRect(QRectF(9, 9, 582, 822), 40, 40);
    p.setFont(QFont(QStringLiteral("Sans"), 40, QFont::Bold));
    p.drawText(QRectF(40, 40, 520, 80), Qt::AlignLeft, QStringLiteral("Demo Card"));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    card.save(&buffer, "PNG");
    return png;
}

struct Stage
{
    benchstage::AppStage base;
    ScreenNavigator *navigator = nullptr;
    ScreenCardDetail *screen = nullptr;
    std::unique_ptr<TeskSet> set;
    std::vector<std::unique_ptr<TeskCard>> cards;
    std::unique_ptr<benchstage::PictureServer> pictures;
    int priceFetches = 0;
    QSet<double> cardsFetched;

    bool start()
    {
        if (!base.start())
            return false;
        // The guide would cover the first page.
        base.app()->setApplicationData(ScreenCardDetail::SWIPE_GUIDE_SHOWN, true);

        // A navigator of its own, above the application's.
        navigator = new ScreenNavigator(base.app());
        navigator->setZ(100);
        navigator->setSize({540, 960});
        navigator->setTransitionDuration(0);
        screen = ScreenCardDetail::create(navigator);
        if (!screen)
            return false;
        // As the application's own screens are: without its context the screen has no lengths
        // (the pager's place is not a number) and no stores.
        screen->setContext(base.app()->context());
        navigator->addScreen(TeskScreen::SCREEN_CARD_DETAIL, screen);
        navigator->setRootScreenID(TeskScreen::SCREEN_CARD_DETAIL);

        pictures = std::make_unique<benchstage::PictureServer>(cardPng());
        // The records read what the application's own store gives the ones it builds.
        const CatalogueContext *catalogue = Mirabind::database->context();
        set = std::make_unique<TeskSet>(QVariantMap{{"setid", 7}, {"name", "Night Market"}, {"card_count", 300}}, catalogue);
        QList<TeskCard *> list;
        for (int i = 0; i < 300; ++i) {
            const QString address = QStringLiteral("http://127.0.0.1:%1/cards/%2.png").arg(pictures->port()).arg(i);
            cards.push_back(std::make_unique<TeskCard>(QVariantMap{{"id", 50000 + i},
                                                                   {"name", QStringLiteral("Demo Lamplighter %1").arg(i)},
                                                                   {"card_number", QString::number(i + 1)},
                                                                   {"rarity", 1},
                                                                   {"has_image", 1},
                                                                   {"image", address}},
                                                                   catalogue));
            cards.back()->setSet(set.get());
            const double id = cards.back()->id;
            cards.back()->addEventListener(TeskDB::EVENT_PRICES_LOADING, screen, [this, id](const Event &) {
                ++priceFetches;
                cardsFetched.insert(id);
            });
            list << cards.back().get();
        }
        screen->setCard(list.first());
        screen->setCards(list);
        frame();
        return true;
    }
    void frame() { base.frame(); }
    void stop()
    {
        pictures.reset();
        delete navigator;
        base.stop();
    }
};

Stage *g_stage = nullptr;

// Each iteration is one frame of a swipe to the next card: a finger moving across the card in
// eight frames, then the frames of the snap until the page settles.
void BM_Page300Cards(benchmark::State &state)
{
    QQuickWindow *window = g_stage->base.window();
    const double middle = g_stage->screen->pagerTop() + g_stage->screen->pagerHeight() / 2;
    if (!std::isfinite(middle) || middle <= 0 || middle >= window->height()) {
        state.SkipWithError("the card pager has no place on the window");
        return;
    }
    const int y = int(middle);
    const int moves = 8;
    const int snapFrames = 24;
    int phase = 0;
    int swipes = 0;
    // Pages count when the card shown changes, not when a swipe is sent.
    int pages = 0;
    const TeskCard *shown = g_stage->screen->card();
    QSet<double> cardsShown;
    if (shown)
        cardsShown.insert(shown->id);
    benchstage::FrameTimes frames;
    double residentAfterFirstPages = 0;
    for (auto _ : state) {
        frames.begin();
        if (phase == 0) {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(480, y));
        } else if (phase <= moves) {
            QTest::mouseMove(window, QPoint(480 - phase * 50, y), 16);
        } else if (phase == moves + 1) {
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(480 - moves * 50, y), 16);
        }
        g_stage->frame();
        frames.end(state);
        QThread::msleep(16); // the frame clock: the snap's animation runs in real time
        if (const TeskCard *now = g_stage->screen->card(); now != shown) {
            shown = now;
            ++pages;
            if (now)
                cardsShown.insert(now->id);
            if (pages == 20)
                residentAfterFirstPages = benchstage::residentMegabytes();
        }
        if (++phase > moves + 1 + snapFrames) {
            phase = 0;
            ++swipes;
        }
    }
    frames.report(state);
    state.counters["swipes"] = swipes;
    state.counters["pages_turned"] = pages;
    state.counters["cards_shown"] = double(cardsShown.size());
    state.counters["card_index"] = g_stage->screen->card() ? g_stage->screen->card()->id - 50000 : -1;
    // Against a gateway that refuses, each failed fetch is asked again at the card's next drawing.
    state.counters["price_fetches"] = g_stage->priceFetches;
    state.counters["cards_with_price_fetch"] = double(g_stage->cardsFetched.size());
    state.counters["pictures_downloaded"] = g_stage->pictures->served();
    state.counters["rss_mb_after_20_pages"] = residentAfterFirstPages;
    state.counters["rss_mb_at_end"] = benchstage::residentMegabytes();
    state.counters["card_textures_kept"] = Mirabind::cardCache ? Mirabind::cardCache->size() : 0;
}
BENCHMARK(BM_Page300Cards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300 * 33);

} // namespace

int main(int argc, char **argv)
{
    benchstage::useOffscreenSoftwareRenderer();
    QGuiApplication app(argc, argv);
    QTemporaryDir storage;
    // The gateway refuses: the price fetches fail at once and reach no network.
    benchstage::configure(storage.path());

    Stage stage;
    return benchstage::runOnStage(argc, argv, stage, g_stage);
}
