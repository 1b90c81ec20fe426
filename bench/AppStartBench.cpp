// Start with a warm cache: the time from launching the application until the first frame that
// shows the English series rows, and the resident memory at that frame. Each start is a fresh
// process (this one again, in its child mode) that starts the application as main() does,
// offscreen with the software renderer, on a storage folder that an earlier run filled: the
// series file is fresh, so no fetch is needed before the rows show.
#include "Mirabind.h"
#include "MirabindWrapper.h"
#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "core/ScreenNavigator.h"
#include "screens/ScreenSeries.h"
#include "screens/TeskScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

namespace {

QString g_storage;
QString g_home;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// A catalogue of 10 series (5 a language) of 30 sets each, as the series file keeps it.
void writeSeriesFile(const QString &storage)
{
    QVariantList series;
    for (int s = 0; s < 10; ++s) {
        QVariantList sets;
        for (int i = 0; i < 30; ++i) {
            const int setID = 1000 + s * 30 + i;
            sets.append(QVariantMap{{"setid", setID},
                                    {"name", QStringLiteral("Demo Set %1").arg(setID)},
                                    {"card_count", 180},
                                    {"secret_count", 20},
                                    {"date_released", 1600000000 + setID}});
        }
        series.append(QVariantMap{{"setid", 100000 + s},
                                  {"name", QStringLiteral("Demo Series %1").arg(s)},
                                  {"accent_color", "#00B5FF"},
                                  {"language", s % 2 ? 2 : 1},
                                  {"date_latest", 1700000000 - s},
                                  {"sets", sets},
                                  {"collections", QVariantList{}}});
    }
    const QString path = QDir(storage).filePath(QStringLiteral("json/series.json"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(JsonText::serialize(series));
}

// The child: the application's own start, until the first frame with series rows in it.
int runChild(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication::setApplicationName(QStringLiteral("Mirabind"));
    QGuiApplication::setOrganizationName(QStringLiteral("Mirabind"));
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeAt(1); // the child mode's own flag
    QString error;
    if (!AppConfig::instance().load(arguments, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    MirabindWrapper wrapper;
    wrapper.start();
    QQuickWindow *window = wrapper.displayFramework();
    if (!window)
        return 3;
    auto rowsShown = [&wrapper] {
        auto *root = qobject_cast<Mirabind *>(wrapper.root());
        ScreenNavigator *navigator = root ? root->navigator() : nullptr;
        if (!navigator || navigator->activeScreenID() != TeskScreen::SCREEN_SERIES_ENGLISH)
            return false;
        auto *series = qobject_cast<ScreenSeries *>(root->screen(TeskScreen::SCREEN_SERIES_ENGLISH));
        return series && series->isVisible() && series->listModel()->count() > 0;
    };
    // The rows were in the scene when this frame was drawn if they were there before it began.
    bool rowsBeforeFrame = false;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] { rowsBeforeFrame = rowsShown(); },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!rowsBeforeFrame)
            return;
        std::printf("started %.3f %lld\n", double(sinceStart.nsecsElapsed()) / 1e6, residentBytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::DirectConnection);
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(4); });
    return app.exec();
}

struct Start
{
    double ms = 0;       // launch to the first frame with rows, as the parent saw it
    double residentMb = 0;
};

bool startOnce(Start *out)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // The native defaults and any settings land in the run's own folder, not the user's.
    env.insert(QStringLiteral("HOME"), g_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), g_home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), g_home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), g_home + QStringLiteral("/cache"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    child.setProcessEnvironment(env);
    const QString appDir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../appdir"));
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start-child"), QStringLiteral("--storage"), g_storage, QStringLiteral("--appdir"), appDir,
                 QStringLiteral("--gateway"), QStringLiteral("http://127.0.0.1:9")});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(30000))
        line += child.readAllStandardOutput();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.value(0) != "started" || fields.size() < 3)
        return false;
    out->ms = ms;
    out->residentMb = fields.value(2).toDouble() / (1024.0 * 1024.0);
    return true;
}

void BM_WarmStartToSeriesRows(benchmark::State &state)
{
    for (auto _ : state) {
        Start start;
        if (!startOnce(&start)) {
            state.SkipWithError("the child did not reach a frame with series rows");
            break;
        }
        state.SetIterationTime(start.ms / 1000.0);
        state.counters["resident_MB"] = start.residentMb;
    }
}
BENCHMARK(BM_WarmStartToSeriesRows)->UseManualTime()->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--start-child")
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    g_home = folder.filePath(QStringLiteral("home"));
    g_storage = folder.filePath(QStringLiteral("storage"));
    QDir().mkpath(g_home);
    writeSeriesFile(g_storage);
    // One start first: the storage folder and the defaults then hold what a second start finds.
    Start warm;
    if (!startOnce(&warm)) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
