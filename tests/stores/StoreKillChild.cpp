// Changes the code list and the signed-out collection for ever. Step N brings both to the
// state of step N: the codes C<N-4>..C<N> (the newest chosen on even steps) and the cards
// N-4..N owned. It prints "written N" once both files hold step N; a restart goes on after
// the newest step found in either file.
#include "Mirabind.h"
#include "core/AppConfig.h"
#include "objects/QRCode.h"
#include "objects/QRStore.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWindow = 5;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppConfig::instance().setStorageDir(QString::fromLocal8Bit(argv[1]));

    auto mirabind = std::make_unique<Mirabind>();
    QRStore &codes = *Mirabind::qrStore;
    TeskCollection &collection = *Mirabind::database->collection();
    codes.setSaveDelay(0);
    collection.setWriteDelay(0);
    // No window here: the signed-out caution goes nowhere.
    TeskCollection::Ui quiet;
    quiet.showAlert = [](const QString &, const QString &, const QStringList &, std::function<void(const QString &)>) {};
    collection.setUi(quiet);
    Mirabind::database->dispatchEvent(TeskDB::EVENT_SERIES_LOADED);

    int step = 0;
    bool codesWritten = false;
    bool collectionWritten = false;
    auto next = [&] {
        ++step;
        codesWritten = collectionWritten = false;
        for (const QRCode *code : codes.qrCodes()) {
            if (code->code().mid(1).toInt() <= step - kWindow)
                codes.removeCode(code->code());
        }
        for (int n = std::max(1, step - kWindow + 1); n <= step; ++n)
            codes.addCode(QStringLiteral("C%1").arg(n));
        codes.qrCodes().first()->setSelected(step % 2 == 0);
        for (const qint64 id : collection.cardIDs()) {
            if (id <= step - kWindow)
                collection.removeCard(double(id));
        }
        for (int n = std::max(1, step - kWindow + 1); n <= step; ++n) {
            if (!collection.hasCard(n))
                collection.addCard(n);
        }
    };
    auto maybeNext = [&] {
        if (!codesWritten || !collectionWritten)
            return;
        std::printf("written %d\n", step);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, next);
    };
    QObject::connect(&codes, &QRStore::fileWritten, &app, [&] { codesWritten = true; maybeNext(); });
    QObject::connect(&collection, &TeskCollection::fileWritten, &app, [&] { collectionWritten = true; maybeNext(); });

    QTimer start;
    start.setInterval(1);
    QObject::connect(&start, &QTimer::timeout, &app, [&] {
        if (!codes.isLoaded() || collection.isLoading() || collection.fileName().isEmpty())
            return;
        start.stop();
        for (const QRCode *code : codes.qrCodes())
            step = std::max(step, code->code().mid(1).toInt());
        for (const qint64 id : collection.cardIDs())
            step = std::max(step, int(id));
        next();
    });
    start.start();
    return app.exec();
}
