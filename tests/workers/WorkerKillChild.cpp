// Rewrites <storage>/json/big.json through the background writer, one whole version after
// another, and prints "written N" once version N is on disk, until it is killed. The next
// version is sent as soon as the last one is seen, so the writer is nearly always writing.
#include "core/AppConfig.h"
#include "workers/TeskWorker.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kPayloadSize = 8 * 1024 * 1024;

// The file ends in ...,"version":N}; reading its tail is enough.
bool hasVersion(const QString &path, int version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64)
        return false;
    file.seek(file.size() - 32);
    return file.read(32).endsWith(QStringLiteral("\"version\":%1}").arg(version).toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppConfig::instance().setStorageDir(QString::fromLocal8Bit(argv[1]));
    const QString path = AppConfig::instance().storageDir() + "/json/big.json";

    TeskWorker worker;
    while (!worker.ready()) {
        app.processEvents();
        QThread::msleep(1);
    }
    // Made once: the loop only copies, so the writer, not this thread, takes the time.
    QStringList payloads;
    for (const char c : {'a', 'b'})
        payloads.append(QString(kPayloadSize, QChar(c)));
    for (int version = 1;; ++version) {
        const QString text = QStringLiteral("{\"payload\":\"") + payloads[version % 2]
                             + QStringLiteral("\",\"version\":%1}").arg(version);
        worker.send({{"action", "saveFile"}, {"filename", path}, {"filedata", text}});
        while (!hasVersion(path, version))
            QThread::yieldCurrentThread();
        std::printf("written %d\n", version);
        std::fflush(stdout);
    }
}
