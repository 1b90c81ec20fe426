// Rewrites <storage>/json/big.json through the background writer, one whole version after
// another, and prints "written N" once version N is on disk, until it is killed.
#include "core/AppConfig.h"
#include "workers/TeskWorker.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>

namespace {

int versionOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(file.readAll()).object().value("version").toInt();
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
    for (int version = 1;; ++version) {
        const QString payload(4 * 1024 * 1024, QChar('a' + version % 26));
        const QJsonObject data{{"version", version}, {"payload", payload}};
        worker.send({{"action", "saveFile"},
                     {"filename", path},
                     {"filedata", QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}});
        while (versionOnDisk(path) != version)
            QThread::msleep(1);
        std::printf("written %d\n", version);
        std::fflush(stdout);
    }
}
