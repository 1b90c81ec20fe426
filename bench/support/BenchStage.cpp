/*
 * Runs the application's view inside a benchmark process and times its frames. The stage creates
 * the engine, the window and the view, then draws on request, so one thread drives both events and
 * rendering. Scrolling is a loop of request, timed frame and position check, with the times
 * gathered for the report. Pictures come from a loopback server on a thread of its own, so serving
 * them does not run on the thread being timed.
 */
#include "BenchStage.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "core/ViewUrl.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "ui/components/TeskIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace benchstage {

// Must run before the QGuiApplication is constructed, which is when the platform is chosen. Values
// already in the environment win.
void useOffscreenSoftwareRenderer()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

// Needs a live application object, because the path is taken from the executable's directory.
void configure(const QString &storageDir)
{
    AppConfig::instance().setStorageDir(storageDir);
    AppConfig::instance().setAppDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../appdir")));
    AppConfig::instance().setValue(QStringLiteral("gateway"), QStringLiteral("http://127.0.0.1:9"));
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field counts resident pages: 25600 pages of 4096 bytes give 100.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

AppStage::AppStage() = default;

AppStage::~AppStage()
{
    stop();
}

bool AppStage::start(const std::function<bool()> &ready)
{
    PlatformServices::install(std::make_unique<FakeDeviceInfo>());
    PlatformServices::install(std::make_unique<FakeNativeDefaults>());
    PlatformServices::install(std::make_unique<FakePushService>());
    PlatformServices::install(std::make_unique<FakeRatingPrompt>());
    ActivationTracker::setInstance(&m_tracker);
    m_engine = std::make_unique<QQmlEngine>();
    TeskIcons::installImageProviders(m_engine.get());
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(540, 960);
    QQmlComponent component(m_engine.get(), viewUrl(QStringLiteral("MirabindView")));
    m_app = qobject_cast<Mirabind *>(component.create());
    if (!m_app) {
        qWarning("%s", qPrintable(component.errorString()));
        return false;
    }
    // stop() deletes the view, so the QML engine must never collect it.
    QQmlEngine::setObjectOwnership(m_app, QQmlEngine::CppOwnership);
    m_app->setParentItem(m_window->contentItem());
    m_app->setSize({540, 960});
    m_window->show();
    auto done = [&] { return m_app->isAppStarted() && (!ready || ready()); };
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a start that completes in the last pass of the loop still counts.
    return done();
}

void AppStage::frame()
{
    QCoreApplication::processEvents();
    // Grabbing renders the scene before it returns, which puts the drawing inside the caller's
    // timing.
    m_window->grabWindow();
}

void AppStage::stop()
{
    // The engine marks a started stage, so the destructor may follow an explicit stop().
    if (!m_engine)
        return;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The view goes before the window it is shown in and the engine its bindings run on.
    delete m_app;
    m_app = nullptr;
    m_window.reset();
    m_engine.reset();
    ActivationTracker::setInstance(nullptr);
    PlatformServices::reset();
}

double FrameTimes::end(benchmark::State &state)
{
    const double seconds = double(m_timer.nsecsElapsed()) / 1e9;
    add(seconds);
    state.SetIterationTime(seconds);
    return seconds;
}

void FrameTimes::add(double seconds)
{
    m_worst = std::max(m_worst, seconds);
    // Adds one for a frame over 8 ms; exactly 8 ms is not counted.
    m_slow += seconds > 0.008;
}

void FrameTimes::report(benchmark::State &state) const
{
    state.counters["worst_ms"] = m_worst * 1000;
    state.counters["frames_over_8ms"] = m_slow;
}

void scrollBackAndForth(benchmark::State &state, const ScrollList &list)
{
    qreal position = 0;
    qreal direction = 1;
    FrameTimes frames;
    qreal furthest = 0;
    for (auto _ : state) {
        position += direction * list.step;
        list.request(position);
        // With a step of 40, a slack of 1 and a list ending at 1000, asking for 1040 leaves it at
        // 1000. As 1001 < 1040, the position drops back to 1000 and the next request is 960.
        if (list.position() + list.endSlack < position) { // the end: turn round
            position = list.position();
            direction = -direction;
        } else if (position <= 0) {
            direction = 1;
        }
        frames.begin();
        list.frame();
        frames.end(state);
        furthest = std::max(furthest, list.position());
    }
    frames.report(state);
    state.counters["furthest_px"] = furthest;
}

PictureServer::PictureServer(QByteArray png)
    : m_png(std::move(png))
{
    start();
    // Waits until run() has stored the port, so it can be read once the constructor returns.
    m_ready.acquire();
}

PictureServer::~PictureServer()
{
    quit();
    // The thread uses the picture and the counter, so it must end before they are destroyed.
    wait();
}

void PictureServer::run()
{
    // Created here rather than in the constructor, so that its signals are handled by this
    // thread's event loop.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    m_port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
                *pending += socket->readAll();
                // A read may hold part of a request or several. Each blank line completes one: if
                // it starts at byte 120, 124 bytes are removed and the rest waits.
                for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0; pending->remove(0, end + 4)) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    ++m_served;
                }
            });
        }
    });
    m_ready.release();
    exec();
}

} // namespace benchstage
