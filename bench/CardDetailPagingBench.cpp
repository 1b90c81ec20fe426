// Paging through 300 cards on the real card detail screen, offscreen with the software
// renderer at phone size: the time of each frame while a finger swipes from card to card and
// the pager snaps (each card's picture downloads from a loopback server and decodes), the
// resident memory after the first pages and at the end (the card texture cache keeps only a
// few pictures no page shows), and how many price fetches the pages started.
#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/ScreenNavigator.h"
#include "core/TextureCache.h"
#include "core/ViewUrl.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenCardDetail.h"
#include "ui/TeskIcons.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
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

// Answers every GET with the picture, on a thread of its own as a far server would.
class PictureServer : public QThread
{
public:
    explicit PictureServer(QByteArray png)
        : m_png(std::move(png))
    {
        start();
        m_ready.acquire();
    }
    ~PictureServer() override
    {
        quit();
        wait();
    }
    quint16 port() const { return m_port; }
    int served() const { return m_served; }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto pending = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] { answer(socket, *pending); });
            }
        });
        m_ready.release();
        exec();
    }

private:
    void answer(QTcpSocket *socket, QByteArray &pending)
    {
        pending += socket->readAll();
        for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0; pending.remove(0, end + 4)) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(m_png.size())
                          + "\r\n\r\n" + m_png);
            ++m_served;
        }
    }

    QByteArray m_png;
    QSemaphore m_ready;
    std::atomic<quint16> m_port = 0;
    std::atomic<int> m_served = 0;
};

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

struct Stage
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    Mirabind *app = nullptr;
    ScreenNavigator *navigator = nullptr;
    ScreenCardDetail *screen = nullptr;
    ActivationTracker tracker{true};
    std::unique_ptr<TeskSet> set;
    std::vector<std::unique_ptr<TeskCard>> cards;
    std::unique_ptr<PictureServer> pictures;
    int priceFetches = 0;
    QSet<double> cardsFetched;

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
        // The guide would cover the first page.
        app->setApplicationData(ScreenCardDetail::SWIPE_GUIDE_SHOWN, true);

        // A navigator of its own, above the application's.
        navigator = new ScreenNavigator(app);
        navigator->setZ(100);
        navigator->setSize({540, 960});
        navigator->setTransitionDuration(0);
        screen = ScreenCardDetail::create(navigator);
        if (!screen)
            return false;
        navigator->addScreen(TeskScreen::SCREEN_CARD_DETAIL, screen);
        navigator->setRootScreenID(TeskScreen::SCREEN_CARD_DETAIL);

        pictures = std::make_unique<PictureServer>(cardPng());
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
    // One frame: events, polish, layout and the software renderer's drawing.
    void frame()
    {
        QCoreApplication::processEvents();
        window->grabWindow();
    }
    void stop()
    {
        pictures.reset();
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

// Each iteration is one frame of a swipe to the next card: a finger moving across the card in
// eight frames, then the frames of the snap until the page settles.
void BM_Page300Cards(benchmark::State &state)
{
    QQuickWindow *window = g_stage->window.get();
    const int y = int(g_stage->screen->pagerTop() + g_stage->screen->pagerHeight() / 2);
    const int moves = 8;
    const int snapFrames = 24;
    int phase = 0;
    int pages = 0;
    double worst = 0;
    int slow = 0;
    double residentAfterFirstPages = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (phase == 0) {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(480, y));
        } else if (phase <= moves) {
            QTest::mouseMove(window, QPoint(480 - phase * 50, y), 16);
        } else if (phase == moves + 1) {
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(480 - moves * 50, y), 16);
        }
        g_stage->frame();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        slow += seconds > 0.008;
        state.SetIterationTime(seconds);
        QThread::msleep(16); // the frame clock: the snap's animation runs in real time
        if (++phase > moves + 1 + snapFrames) {
            phase = 0;
            ++pages;
            if (pages == 20)
                residentAfterFirstPages = residentMegabytes();
        }
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frames_over_8ms"] = slow;
    state.counters["pages_turned"] = pages;
    state.counters["card_index"] = g_stage->screen->card() ? g_stage->screen->card()->id - 50000 : -1;
    // Against a gateway that refuses, each failed fetch is asked again at the card's next drawing.
    state.counters["price_fetches"] = g_stage->priceFetches;
    state.counters["cards_with_price_fetch"] = double(g_stage->cardsFetched.size());
    state.counters["pictures_downloaded"] = g_stage->pictures->served();
    state.counters["rss_mb_after_20_pages"] = residentAfterFirstPages;
    state.counters["rss_mb_at_end"] = residentMegabytes();
    state.counters["card_textures_kept"] = Mirabind::cardCache ? Mirabind::cardCache->size() : 0;
}
BENCHMARK(BM_Page300Cards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300 * 33);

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
    AppConfig::instance().setAppDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../appdir")));
    // A loopback address that refuses: the price fetches fail at once and reach no network.
    AppConfig::instance().setValue(QStringLiteral("gateway"), QStringLiteral("http://127.0.0.1:9"));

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
