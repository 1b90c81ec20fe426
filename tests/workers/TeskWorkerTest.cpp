/*
 * Drives the background writer through send(), ready() and idle() and judges it by the files it
 * leaves. The tests wait for ready() first, since a send before that is refused, and then poll the
 * disk or idle(), because the writing happens behind their back. Messages are handled in the order
 * sent, so the file of a later message proves that the earlier ones are done. The last test runs
 * the writer in a child process, so that it can be killed in the middle of a write.
 */
#include "workers/TeskWorker.h"
#include "core/AppConfig.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test writes below its own folder of the run's storage directory.
QString storagePath(const QString &relative)
{
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QDir(AppConfig::instance().storageDir()).filePath(QString("%1/%2").arg(test->name(), relative));
}

QByteArray readAll(const QString &path)
{
    // A missing file and an empty one look the same here, so compare with non-empty text where the
    // file must exist.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariantMap saveFile(const QString &path, const QString &text)
{
    return {{"action", "saveFile"}, {"filename", path}, {"filedata", text}};
}

// Whether the process has a file below the directory open for writing (Linux: /proc).
bool writesBelow(qint64 pid, const QString &directory)
{
    // Each entry of /proc/<pid>/fd is a link to what the descriptor has open, and the fdinfo file
    // of the same number tells how it was opened. QDir::System also lists links whose target is no
    // ordinary existing file.
    const QString fds = QString("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink doesn't terminate the string, so only the first n bytes count. Descriptors may
        // close between the listing and this call; they fail here or at the open below and are
        // skipped.
        const ssize_t n = ::readlink(qPrintable(fds + '/' + fd), target, sizeof target - 1);
        if (n <= 0 || !QString::fromLocal8Bit(target, int(n)).startsWith(directory + '/'))
            continue;
        QFile info(QString("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            bool ok = false;
            // The flags are octal: 0100001 masked with O_ACCMODE leaves 1, which is O_WRONLY. ok
            // has to stand last, since toInt sets it earlier in the same expression.
            if (line.startsWith("flags:") && (line.mid(6).trimmed().toInt(&ok, 8) & O_ACCMODE) != O_RDONLY && ok)
                return true;
        }
    }
    return false;
}

bool startWorker(TeskWorker &worker)
{
    return testsupport::waitFor([&] { return worker.ready(); });
}

TEST(TeskWorker, ASendBeforeTheWriterRunsFailsAndWritesNothing)
{
    TeskWorker worker;
    const QString early = storagePath("early.json");
    EXPECT_FALSE(worker.ready());
    EXPECT_FALSE(worker.send(saveFile(early, "{}")));

    ASSERT_TRUE(startWorker(worker));
    const QString later = storagePath("later.json");
    EXPECT_TRUE(worker.send(saveFile(later, "{\"a\":1}")));
    // The content is read as soon as the name exists, so a file that appeared before its text was
    // complete could fail the next check.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(later); }));
    EXPECT_EQ(readAll(later), "{\"a\":1}");
    EXPECT_FALSE(QFile::exists(early)); // dropped, never queued
}

TEST(TeskWorker, WritesInPostingOrderIntoNewNestedFolders)
{
    TeskWorker worker;
    ASSERT_TRUE(startWorker(worker));
    const QString set = storagePath("json/sets/deep/er/12.json");
    const QString series = storagePath("json/series.json");
    EXPECT_TRUE(worker.send(saveFile(set, "first")));
    EXPECT_TRUE(worker.send(saveFile(set, "second — ポケ")));
    EXPECT_TRUE(worker.send(saveFile(series, "[]")));

    // Waits for the file sent last. The set file exists after its first version already, so
    // waiting for that one could read "first".
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(series); }));
    EXPECT_EQ(readAll(set), QString("second — ポケ").toUtf8()); // UTF-8, no byte-order mark
}

TEST(TeskWorker, TheWriterKeepsItsOwnCopyOfEachMessage)
{
    TeskWorker worker;
    ASSERT_TRUE(startWorker(worker));
    const QString path = storagePath("copy.json");
    QVariantMap message = saveFile(path, "as sent");
    ASSERT_TRUE(worker.send(message));
    // Changed without waiting for the writer, so the text on disk must come from what send() took
    // over and not from this map.
    message["filedata"] = "changed afterwards";
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(path); }));
    EXPECT_EQ(readAll(path), "as sent");
}

TEST(TeskWorker, IdleOnlyOnceEverythingSentSoFarIsOnDisk)
{
    TeskWorker worker;
    EXPECT_TRUE(worker.idle()); // nothing sent
    EXPECT_FALSE(worker.send(saveFile(storagePath("early.json"), "{}")));
    EXPECT_TRUE(worker.idle()); // a refused send is nothing to wait for
    ASSERT_TRUE(startWorker(worker));
    // A quarter of a million characters per file keeps the writer busy, so an idle() that turned
    // true too early would likely show as a missing file below.
    const QString big(256 * 1024, QChar(u'x'));
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths << storagePath(QString("batch/%1.json").arg(i));
        ASSERT_TRUE(worker.send(saveFile(paths.last(), big + QString::number(i))));
    }
    // A message without a file name is handled too, though nothing is written for it.
    ASSERT_TRUE(worker.send({{"action", "saveFile"}, {"filedata", "lost"}}));
    ASSERT_TRUE(testsupport::waitFor([&] { return worker.idle(); }));
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(readAll(paths[i]), (big + QString::number(i)).toUtf8()) << i;

    // A writer that ended has nothing left to do.
    ASSERT_TRUE(worker.send({{"action", "deleteFile"}}));
    ASSERT_TRUE(testsupport::waitFor([&] { return !worker.ready(); }));
    EXPECT_TRUE(worker.idle());
}

TEST(TeskWorker, AMessageWithoutAFileNameIsSkippedAndTheWriterGoesOn)
{
    TeskWorker worker;
    ASSERT_TRUE(startWorker(worker));
    EXPECT_TRUE(worker.send({{"action", "saveFile"}, {"filedata", "lost"}}));
    const QString next = storagePath("next.json");
    EXPECT_TRUE(worker.send(saveFile(next, "kept")));
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(next); }));
    EXPECT_TRUE(worker.ready());
}

TEST(TeskWorker, AnUnknownActionEndsTheWriterForTheRun)
{
    TeskWorker worker;
    ASSERT_TRUE(startWorker(worker));
    const QString before = storagePath("before.json");
    EXPECT_TRUE(worker.send(saveFile(before, "written")));
    // Accepted, because the writer still runs when it is sent. The action isn't carried out: the
    // file it names must still be there afterwards.
    EXPECT_TRUE(worker.send({{"action", "deleteFile"}, {"filename", before}}));

    ASSERT_TRUE(testsupport::waitFor([&] { return !worker.ready(); }));
    EXPECT_EQ(readAll(before), "written"); // what came before the stray message was done
    const QString after = storagePath("after.json");
    EXPECT_FALSE(worker.send(saveFile(after, "too late")));
    // The refused send must not count as outstanding work, or idle() would stay false with no
    // writer left to finish it.
    ASSERT_TRUE(testsupport::waitFor([&] { return worker.idle(); }));
    EXPECT_FALSE(worker.ready());
    EXPECT_FALSE(QFile::exists(after));
}

TEST(TeskWorker, AKillDuringAWriteNeverLeavesATornFile)
{
    testsupport::ScratchDir storage;
    QProcess child;
    child.start(WORKER_KILL_CHILD, {storage.path()});
    ASSERT_TRUE(child.waitForStarted());
    // Let a few whole versions land, then kill it while it has the next one open for writing.
    QByteArray output;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            // Output is collected over the polls because a line may arrive in pieces. The newline
            // in "written 3\n" keeps "written 30" from matching.
            output += child.readAllStandardOutput();
            return output.contains("written 3\n");
        },
        60000))
        << output.toStdString();
    // The links in /proc hold resolved paths, so the directory must be canonical for the prefix
    // comparison to match.
    const QString json = QDir(storage.path()).canonicalPath() + "/json";
    QDeadlineTimer deadline(30000);
    // Yields instead of sleeping, since a sleep could miss the short time in which the file is
    // open for writing.
    while (!writesBelow(child.processId(), json) && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    // Comes before the assertion, so the child is stopped even when no write was seen.
    child.kill(); // SIGKILL
    ASSERT_FALSE(deadline.hasExpired()) << "the writer was never seen writing";
    ASSERT_TRUE(child.waitForFinished());

    const QByteArray bytes = readAll(storage.file("json/big.json"));
    QJsonParseError error{};
    const QJsonObject data = QJsonDocument::fromJson(bytes, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.size() << " bytes";
    const int version = data.value("version").toInt();
    // Version 3 was reported as on disk before the kill, so nothing older may turn up; a later one
    // may.
    EXPECT_GE(version, 3);
    // Odd versions are filled with 'b' and even ones with 'a': version 3 gives 'a' + 1. A mix of
    // two neighbouring versions would therefore show in the payload.
    EXPECT_EQ(data.value("payload").toString(), QString(8 * 1024 * 1024, QChar('a' + version % 2)));
}

} // namespace
