#include "objects/QRStore.h"

#include <algorithm>

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The steps a child reported, from its output so far.
struct Progress
{
    int lastWritten = 0;
    int writes = 0;
};

Progress progressOf(const QByteArray &output)
{
    Progress p;
    static const QRegularExpression written(QStringLiteral("^written (\\d+)$"), QRegularExpression::MultilineOption);
    auto it = written.globalMatch(QString::fromUtf8(output));
    while (it.hasNext()) {
        p.lastWritten = it.next().captured(1).toInt();
        ++p.writes;
    }
    return p;
}

// The list a child leaves after step N: C<N> down to C<N-4>, the newest chosen on even steps.
void expectCodesOfStep(const QJsonArray &codes, int step)
{
    ASSERT_EQ(codes.size(), std::min(step, 5));
    for (int i = 0; i < codes.size(); ++i) {
        const QJsonObject code = codes[i].toObject();
        EXPECT_EQ(code.value("code").toString(), QStringLiteral("C%1").arg(step - i));
        EXPECT_TRUE(code.value("date_scanned").isDouble());
    }
    EXPECT_EQ(codes[0].toObject().value("selected").toBool(), step % 2 == 0);
}

// The collection a child leaves after step N: the cards N-4 to N.
void expectCollectionOfStep(const QJsonObject &collection, int step)
{
    QList<int> owned;
    for (const QString &key : collection.value("cards").toObject().keys())
        owned << key.toInt();
    std::sort(owned.begin(), owned.end());
    QList<int> expected;
    for (int n = std::max(1, step - 4); n <= step; ++n)
        expected << n;
    EXPECT_EQ(owned, expected);
}

QJsonDocument parsedFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString();
    return doc;
}

TEST(StoreKill, AKilledAppAlwaysLeavesWholeFilesItHadWritten)
{
    testsupport::ScratchDir storage;
    QRandomGenerator random(20240607);
    int confirmed = 0; // the last step a child saw on disk
    constexpr int kKills = 40;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(STORE_KILL_CHILD, {storage.path()});
        ASSERT_TRUE(child.waitForStarted());
        // Kill after a random number of whole writes, then a random moment into the next one.
        const int writes = int(random.bounded(1, 6));
        QByteArray output;
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                output += child.readAllStandardOutput();
                return progressOf(output).writes >= writes;
            },
            30000))
            << output.toStdString();
        QElapsedTimer moment;
        moment.start();
        const qint64 delayNs = qint64(random.bounded(0, 2000)) * 1000;
        while (moment.nsecsElapsed() < delayNs) {
        }
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished());
        output += child.readAllStandardOutput();
        const int written = progressOf(output).lastWritten;
        ASSERT_GE(written, confirmed);

        // Each file holds the last step seen written, or the one being written at the kill.
        const QJsonDocument codes = parsedFile(storage.file(QRStore::FILE_NAME));
        ASSERT_TRUE(codes.isArray());
        const int codesStep = codes.array().first().toObject().value("code").toString().mid(1).toInt();
        ASSERT_TRUE(codesStep == written || codesStep == written + 1) << codesStep << " after " << written;
        expectCodesOfStep(codes.array(), codesStep);

        const QJsonDocument collection = parsedFile(storage.file("json/collection.json"));
        ASSERT_TRUE(collection.isObject());
        int collectionStep = 0;
        for (const QString &key : collection.object().value("cards").toObject().keys())
            collectionStep = std::max(collectionStep, key.toInt());
        ASSERT_TRUE(collectionStep == written || collectionStep == written + 1)
            << collectionStep << " after " << written;
        expectCollectionOfStep(collection.object(), collectionStep);
        confirmed = std::max(codesStep, collectionStep);
    }
    EXPECT_TRUE(QDir(storage.file("json")).entryList({"*.unreadable*"}).isEmpty());
    EXPECT_GT(confirmed, kKills);
}

} // namespace
