/*
 * Checks the key-value store for booleans and objects, first the version kept in a JSON file, then
 * the in-memory double. A write updates the value, then notifies listeners before it returns, so
 * the tests read results without waiting. Persistence is checked by opening a second store on the
 * same scratch directory.
 */
#include "platform/DesktopNativeDefaults.h"
#include "platform/FakeNativeDefaults.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

TEST(DesktopNativeDefaults, NeverWrittenBooleansReadFalseAndObjectsNull)
{
    testsupport::ScratchDir dir;
    DesktopNativeDefaults defaults(dir.path());
    EXPECT_FALSE(defaults.getBoolean("hasPreviouslyRun"));
    EXPECT_FALSE(defaults.getObject("valuation_12_3").isValid());

    // A key holding an object is no boolean, and a boolean no object.
    defaults.setObject("valuation_12_3", QVariantMap{{"total", 1.5}});
    defaults.setBoolean("enable_cache", true);
    // Reading a key as the other type gives the same answer as a key that was never written, not a
    // converted value.
    EXPECT_FALSE(defaults.getBoolean("valuation_12_3"));
    EXPECT_FALSE(defaults.getObject("enable_cache").isValid());
}

TEST(DesktopNativeDefaults, EveryWriteIsAnnouncedWithItsKeyInOrderFromInsideTheWrite)
{
    testsupport::ScratchDir dir;
    DesktopNativeDefaults defaults(dir.path());
    QObject listener;
    QStringList keys;
    QList<bool> seen;
    // The listener asks the store itself for the value, so the write must be applied before the
    // event goes out. The event carries the key.
    defaults.addEventListener(NativeDefaults::CHANGED, &listener, [&](const Event &e) {
        const QString key = e.data.toMap().value("key").toString();
        keys.append(key);
        // The listener reads the new value at once.
        seen.append(defaults.getBoolean(key));
    });

    defaults.setBoolean("hasPreviouslyRun", true);
    defaults.setBoolean("collection_include_variants", false);
    defaults.setBoolean("collection_include_variants", false); // the same value again still notifies
    defaults.setObject("valuation_5_9", QVariantMap{{"usd", 12}});

    EXPECT_EQ(keys, QStringList({"hasPreviouslyRun", "collection_include_variants",
                                 "collection_include_variants", "valuation_5_9"}));
    // The last entry is false because that key holds an object, which getBoolean reads as false.
    EXPECT_EQ(seen, QList<bool>({true, false, false, false}));
}

TEST(DesktopNativeDefaults, ValuesSurviveARestartAndTheFileIsWholeJson)
{
    testsupport::ScratchDir dir;
    const QVariantMap valuation{{"usd", 12.5}, {"cards", QVariantList{1, 2}}};
    {
        DesktopNativeDefaults defaults(dir.path());
        defaults.setBoolean("enable_cache", true);
        defaults.setBoolean("collection_include_secrets", false);
        defaults.setObject("valuation_5_9", valuation);
        // Saving is called explicitly while the store is alive, so the result of the write can be
        // checked.
        EXPECT_TRUE(defaults.save());
    }
    QFile file(dir.file("NativeDefaults.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).isObject());

    DesktopNativeDefaults restarted(dir.path());
    EXPECT_TRUE(restarted.getBoolean("enable_cache"));
    EXPECT_FALSE(restarted.getBoolean("collection_include_secrets"));
    // The list's integers may come back from JSON as another number type. QVariant compares
    // numbers by value, so the maps still match.
    EXPECT_EQ(restarted.getObject("valuation_5_9").toMap(), valuation);
}

TEST(DesktopNativeDefaults, AnUnreadableFileCountsAsEmpty)
{
    testsupport::ScratchDir dir;
    QFile file(dir.file("NativeDefaults.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON is cut off in the middle of true, as after an interrupted write.
    file.write("{\"enable_cache\": tr");
    file.close();

    DesktopNativeDefaults defaults(dir.path());
    EXPECT_FALSE(defaults.getBoolean("enable_cache"));
    defaults.setBoolean("enable_cache", true);
    // The first store is still alive and save was not called, so the value can only be found if
    // setBoolean itself wrote the file.
    DesktopNativeDefaults restarted(dir.path());
    EXPECT_TRUE(restarted.getBoolean("enable_cache"));
}

TEST(DesktopNativeDefaults, ASaveThatCannotWriteReportsFailure)
{
    testsupport::ScratchDir dir;
    // The storage "directory" is a file: nothing can be written under it.
    QFile blocker(dir.file("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DesktopNativeDefaults defaults(dir.file("blocked"));
    defaults.setBoolean("enable_cache", true);
    EXPECT_TRUE(defaults.getBoolean("enable_cache")); // still readable in this run
    EXPECT_FALSE(defaults.save());
}

TEST(FakeNativeDefaults, RecordsWritesAndSavesAndPlaysOutsideChanges)
{
    FakeNativeDefaults defaults;
    QStringList log;
    // Set before preset so that the expected log also proves that preset records nothing.
    defaults.recorder = [&](const QString &call) { log.append(call); };
    defaults.preset("hasPreviouslyRun", true);
    QObject listener;
    QStringList notices;
    defaults.addEventListener(NativeDefaults::CHANGED, &listener,
                              [&](const Event &e) { notices.append(e.data.toMap().value("key").toString()); });

    EXPECT_TRUE(defaults.getBoolean("hasPreviouslyRun"));
    defaults.setBoolean("enable_cache", false);
    defaults.setObject("valuation_1_2", QVariantMap{{"usd", 3}});
    defaults.save();
    // Changes the value and notifies like a write but leaves no entry in the log, since the app
    // did not make the call. That is why enable_cache appears twice in the notices and once in the
    // log.
    defaults.changeExternally("enable_cache", true);

    EXPECT_EQ(log, QStringList({"defaults.set(enable_cache,false)", "defaults.set(valuation_1_2,{\"usd\":3})",
                                "defaults.save"}));
    EXPECT_EQ(notices, QStringList({"enable_cache", "valuation_1_2", "enable_cache"}));
    EXPECT_TRUE(defaults.getBoolean("enable_cache"));
}

} // namespace
