// Changes the code list for ever: step N adds "C<N>", drops "C<N-5>" and flips the choice of
// the newest code, then waits for the file. It prints "writing N" before the step and
// "written N" once the file holds it. A restart goes on from the codes in the file.
#include "core/AppConfig.h"
#include "objects/QRCode.h"
#include "objects/QRStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char *what, int step)
{
    std::printf("%s %d\n", what, step);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppConfig::instance().setStorageDir(QString::fromLocal8Bit(argv[1]));

    QRStore store;
    store.setSaveDelay(0);
    int step = 0;
    auto next = [&] {
        ++step;
        say("writing", step);
        store.addCode(QStringLiteral("C%1").arg(step));
        store.removeCode(QStringLiteral("C%1").arg(step - 5));
        store.qrCodes().first()->setSelected(step % 2 == 0);
    };
    QObject::connect(&store, &QRStore::fileWritten, &app, [&] {
        say("written", step);
        QTimer::singleShot(0, &app, next);
    });
    QTimer::singleShot(0, &app, [&] {
        for (const QRCode *code : store.qrCodes())
            step = std::max(step, code->code().mid(1).toInt());
        next();
    });
    return app.exec();
}
