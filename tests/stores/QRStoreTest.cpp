/*
 * Runs QRStore against real files in a scratch directory and checks what it keeps in memory, what
 * it writes and when, and what it does with files it cannot use. The store loads and saves through
 * the event loop, so the tests change it, wait for a signal, event or file, and then read the JSON
 * back. Most tests get a loaded store from open(); those that watch events during loading build
 * the store themselves and add listeners before any event runs. The import tests also create an
 * older SQLite file and follow it until it is moved or left in place.
 */
#include "objects/QRStore.h"

#include "core/AppConfig.h"
#include "objects/QRCode.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QRStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { AppConfig::instance().setStorageDir(storage.path()); }

    std::unique_ptr<QRStore> open() { return open(storage.path()); }
    // Returns the store even if loading times out; the test is then marked as failed but goes on.
    std::unique_ptr<QRStore> open(const QString &storageDir)
    {
        auto store = std::make_unique<QRStore>(storageDir);
        EXPECT_TRUE(testsupport::waitFor([&] { return store->isLoaded(); }));
        return store;
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        // Names such as "json/..." need their directory first, as QFile does not create it.
        QDir().mkpath(QFileInfo(storage.file(name)).absolutePath());
        QFile file(storage.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(storage.file(name));
        // A missing file and an empty one both give an empty array, so tests that care about the
        // difference check for the file itself.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList fileCodes() const
    {
        // Keeps the order of the file. Text that is not a JSON array gives an empty list.
        QStringList codes;
        for (const QJsonValue &v : QJsonDocument::fromJson(readFile(QRStore::FILE_NAME)).array())
            codes << v.toObject().value("code").toString();
        return codes;
    }
    static QStringList codesOf(const QList<QRCode *> &list)
    {
        QStringList codes;
        for (const QRCode *c : list)
            codes << c->code();
        return codes;
    }
    // The older database with rows (code, emailed, date_scanned).
    void writeLegacyDatabase(const QList<std::tuple<QString, int, int>> &rows)
    {
        {
            // The inner block makes the query and the connection object end before
            // removeDatabase(), since Qt warns about a connection that is still in use. Removing
            // it frees the name for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(storage.file(QRStore::LEGACY_FILE_NAME));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE scanned_codes (id INTEGER PRIMARY KEY, code TEXT, emailed INTEGER, "
                               "selected INTEGER, date_scanned INTEGER)"));
            for (const auto &[code, emailed, date] : rows) {
                // Each row is stored as selected, so the import test can tell that the mark is not
                // carried over.
                q.prepare("INSERT INTO scanned_codes (code, emailed, selected, date_scanned) VALUES (?, ?, 1, ?)");
                q.addBindValue(code);
                q.addBindValue(emailed);
                q.addBindValue(date);
                ASSERT_TRUE(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
    }

    testsupport::ScratchDir storage;
};

TEST_F(QRStoreTest, CodesAreKeptInUpperCaseAndOnce)
{
    auto store = open();
    EXPECT_TRUE(store->addCode("abc12"));
    EXPECT_FALSE(store->addCode("ABC12"));
    EXPECT_FALSE(store->addCode("Abc12"));
    EXPECT_TRUE(store->addCode("xyz9"));
    // The newest code comes first, and the refused duplicates do not move ABC12 to the front.
    EXPECT_EQ(codesOf(store->qrCodes()), QStringList({"XYZ9", "ABC12"}));

    QSignalSpy written(store.get(), &QRStore::fileWritten);
    int changes = 0;
    QObject context;
    store->addEventListener(QRStore::EVENT_CODES_CHANGED, &context, [&](const Event &) { ++changes; });
    // addCode() changes its text to upper case but removeCode() takes it as given, so "abc12"
    // matches nothing.
    store->removeCode("abc12"); // the stored text is upper case
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(store->qrCodes().size(), 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return written.count() == 1; })); // a save follows anyway
    store->removeCode("ABC12");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(codesOf(store->qrCodes()), QStringList({"XYZ9"}));
}

TEST_F(QRStoreTest, ChangesWithinASecondGiveOneWriteASecondAfterTheLast)
{
    auto store = open();
    QSignalSpy written(store.get(), &QRStore::fileWritten);
    QElapsedTimer sinceLast;
    store->addCode("A1");
    store->addCode("B2");
    // The list is newest first, so this selects B2. The change to a code has to reach the store's
    // save just as an added code does.
    store->qrCodes().first()->setSelected(true);
    sinceLast.start();
    // No events have run yet, so the file can only come from the delayed save, not from addCode()
    // itself.
    EXPECT_FALSE(QFile::exists(storage.file(QRStore::FILE_NAME)));
    ASSERT_TRUE(testsupport::waitFor([&] { return written.count() == 1; }));
    // The clock starts just after the last change, so it can read slightly less than the delay.
    // With a delay of 1000 ms, a write after 999 ms on this clock still passes, as the limit is
    // 995.
    EXPECT_GE(sinceLast.elapsed(), QRStore::SAVE_DELAY_MS - 5);
    // Past another quiet time: a second write would have come by then.
    EXPECT_FALSE(testsupport::waitFor([&] { return written.count() > 1; }, QRStore::SAVE_DELAY_MS + 200));

    const QJsonArray saved = QJsonDocument::fromJson(readFile(QRStore::FILE_NAME)).array();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].toObject().value("code").toString(), "B2");
    EXPECT_TRUE(saved[0].toObject().value("selected").toBool());
    EXPECT_FALSE(saved[1].toObject().value("selected").toBool());

    // Setting the same value is no change; another one is, and is saved.
    store->qrCodes().first()->setSelected(true);
    testsupport::processEvents();
    store->qrCodes().last()->setSelected(true);
    // The count goes from 1 to 2, so the repeated value above must not have caused a write of its
    // own.
    ASSERT_TRUE(testsupport::waitFor([&] { return written.count() == 2; }));
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(QRStore::FILE_NAME)).array()[1].toObject().value("selected").toBool());
}

TEST_F(QRStoreTest, TheFileIsLoadedNewestFirst)
{
    // The dates come as a number, as text, with a fraction and not at all. 300.4 is read as 300
    // and "200" sorts between 100 and 300.
    writeFile(QRStore::FILE_NAME, R"([{"code":"OLD","date_scanned":100,"selected":true},
                                       {"code":"MID","date_scanned":"200"},
                                       {"code":"NEW","date_scanned":300.4},
                                       {"code":"UNDATED"}])");
    // Taken before the store exists, so it is a lower bound for a date given while loading.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QRStore store(storage.path());
    int loaded = 0;
    QObject context;
    store.addEventListener(QRStore::EVENT_CODES_LOADED, &context, [&](const Event &) { ++loaded; });
    ASSERT_TRUE(testsupport::waitFor([&] { return loaded == 1; }));
    const QList<QRCode *> codes = store.qrCodes();
    ASSERT_EQ(codes.size(), 4);
    EXPECT_EQ(codesOf(codes).mid(0, 3), QStringList({"NEW", "MID", "OLD"}));
    EXPECT_EQ(codes[0]->date(), 300);
    EXPECT_TRUE(codes[2]->selected());
    // The undated code gets the time of loading as its date but still stands last, so its place
    // does not follow from that date.
    EXPECT_EQ(codes[3]->code(), "UNDATED");
    EXPECT_GE(codes[3]->date(), before);
}

TEST_F(QRStoreTest, AnUnreadableFileIsMovedAsideAndNeverWrittenOver)
{
    // Three ways to be unreadable: JSON that is cut off, valid JSON that is an object and not an
    // array, and an empty file. Each gets its own directory, so the count of moved files below
    // covers one case only.
    for (const QByteArray &content : {QByteArray("[{\"code\":\"LOST"), QByteArray("{\"code\":\"X\"}"), QByteArray()}) {
        SCOPED_TRACE(content.toStdString());
        testsupport::ScratchDir dir;
        AppConfig::instance().setStorageDir(dir.path());
        QDir().mkpath(dir.file("json"));
        QFile file(dir.file(QRStore::FILE_NAME));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Puts the bytes on disk before the store reads them.
        file.close();

        auto store = open(dir.path());
        EXPECT_TRUE(store->qrCodes().isEmpty());
        const QStringList aside = QDir(dir.file("json")).entryList({"qrcodes.json.unreadable.*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile moved(dir.file("json/" + aside.first()));
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        // The moved file must hold the same bytes, so whatever it contained can still be recovered
        // by hand.
        EXPECT_EQ(moved.readAll(), content);

        QSignalSpy written(store.get(), &QRStore::fileWritten);
        store->addCode("NEW1");
        ASSERT_TRUE(testsupport::waitFor([&] { return written.count() == 1; }));
        QFile saved(dir.file(QRStore::FILE_NAME));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The new file holds NEW1 alone, which shows that saving goes on normally after the move.
        EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).array().size(), 1);
    }
}

TEST_F(QRStoreTest, TheOlderDatabaseIsImportedOnceAfterTheLoad)
{
    writeFile(QRStore::FILE_NAME, R"([{"code":"D4","date_scanned":50}])");
    // The row d4 matches D4 from the file once in upper case, and the row without a code is
    // dropped, so three of the five rows are added.
    writeLegacyDatabase({{"a1", 0, 300}, {"c3", 1, 400}, {"b2", 0, 200}, {"d4", 0, 100}, {"", 0, 10}});
    writeFile(QRStore::LEGACY_BACKUP_NAME, "an earlier backup");
    const qint64 before = QDateTime::currentSecsSinceEpoch();

    QRStore store(storage.path());
    QStringList events;
    QObject context;
    store.addEventListener(QRStore::EVENT_CODES_LOADED, &context, [&](const Event &) { events << "loaded"; });
    store.addEventListener(QRStore::EVENT_CODES_CHANGED, &context, [&](const Event &) { events << "changed"; });
    // The backup name exists from the start here, so it is the disappearance of the older file
    // that marks the end of the import.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(storage.file(QRStore::LEGACY_BACKUP_NAME))
                                                  && !QFile::exists(storage.file(QRStore::LEGACY_FILE_NAME)); }));

    EXPECT_EQ(events, QStringList({"loaded", "changed", "changed", "changed"})); // D4 is there already
    // Each new code goes to the front, so this order means A1 was added first, then B2, then C3.
    // That is neither the order of the rows nor that of their dates (300, 200, 400).
    EXPECT_EQ(codesOf(store.qrCodes()), QStringList({"C3", "B2", "A1", "D4"}));
    // Leaves out D4, which keeps its date of 50 from the file. The imported codes get the time of
    // the import, not the date in their row.
    for (const QRCode *code : store.qrCodes().mid(0, 3)) {
        EXPECT_GE(code->date(), before);
        EXPECT_FALSE(code->selected());
    }
    // The codes were on disk before the older file moved.
    EXPECT_EQ(fileCodes(), QStringList({"C3", "B2", "A1", "D4"}));
    // The earlier backup is replaced; it does not stop the import.
    EXPECT_NE(readFile(QRStore::LEGACY_BACKUP_NAME), "an earlier backup");
}

TEST_F(QRStoreTest, AFailedImportLeavesTheOlderFileForTheNextStart)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"not a database", [&] { writeFile(QRStore::LEGACY_FILE_NAME, "not sqlite at all, just text"); }},
        {"no such table", [&] { writeLegacyDatabase({}); {
             // Leaves a valid database without the table, unlike the plain text of the first case.
             // The braces end the connection object before its name is removed.
             QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "drop");
             db.setDatabaseName(storage.file(QRStore::LEGACY_FILE_NAME));
             ASSERT_TRUE(db.open());
             QSqlQuery(db).exec("DROP TABLE scanned_codes");
             db.close(); }
             QSqlDatabase::removeDatabase("drop"); }},
        // "json" is a file, so the codes cannot be saved: the older file must stay.
        {"the codes cannot be saved", [&] { writeLegacyDatabase({{"a1", 0, 1}}); writeFile("json", "x"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory. Otherwise the text file of the first case
        // would still be there when the second tries to create its database.
        QDir(storage.path()).removeRecursively();
        QDir().mkpath(storage.path());
        c.arrange();
        // Read after arrange(), so the comparison at the end shows that the failed import did not
        // change a byte.
        const QByteArray before = readFile(QRStore::LEGACY_FILE_NAME);
        auto store = open();
        // The store can count as loaded before the import has run, so more events are processed to
        // give it its turn before the checks.
        testsupport::processEvents(10);
        EXPECT_TRUE(QFile::exists(storage.file(QRStore::LEGACY_FILE_NAME)));
        EXPECT_FALSE(QFile::exists(storage.file(QRStore::LEGACY_BACKUP_NAME)));
        EXPECT_EQ(readFile(QRStore::LEGACY_FILE_NAME), before);
    }
}

} // namespace
