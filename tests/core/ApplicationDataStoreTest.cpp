/*
 * Checks the store through its file: what is written by one store object is read back by another
 * opened on the same directory and name. This covers values that read as null, writes that are
 * visible without closing the store, and files that can't be read. Each test has its own scratch
 * directory, so no file carries over.
 */
#include "core/ApplicationDataStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RoundTrip
{
    const char *what;
    QVariant stored;
    QVariant expected; // invalid means null
};

TEST(ApplicationDataStore, FalsyValuesReadAsNullAlsoAfterARestart)
{
    // The description is also the key, so it has to be unique. False, zero, NaN and empty text
    // must come back as an invalid QVariant, exactly like a key that was never written.
    const RoundTrip cases[] = {
        {"false", false, {}},
        {"zero", 0, {}},
        {"zero double", 0.0, {}},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), {}},
        {"empty text", QString(), {}},
        {"empty literal", QStringLiteral(""), {}},
        {"true", true, true},
        {"one", 1, 1},
        {"negative", -2.5, -2.5},
        {"text", QStringLiteral("x"), QStringLiteral("x")},
        {"japanese text", QStringLiteral("ホーム"), QStringLiteral("ホーム")},
        {"object", QVariantMap{{"id", 7}, {"name", "ash"}}, QVariantMap{{"id", 7}, {"name", "ash"}}},
        {"list", QVariantList{1, "a", true}, QVariantList{1, "a", true}},
    };
    testsupport::ScratchDir dir;
    {
        ApplicationDataStore store;
        store.open(dir.path(), "AppSettings");
        for (const RoundTrip &c : cases) {
            store.setValue(c.what, c.stored);
            // The same run reads what the next one will.
            EXPECT_EQ(store.value(c.what).isValid(), c.expected.isValid()) << c.what;
        }
    }
    ApplicationDataStore restarted;
    restarted.open(dir.path(), "AppSettings");
    for (const RoundTrip &c : cases) {
        const QVariant v = restarted.value(c.what);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(v.isValid()) << c.what << " read back as " << qPrintable(v.toString());
        } else if (c.expected.typeId() == QMetaType::QVariantMap || c.expected.typeId() == QMetaType::QVariantList) {
            EXPECT_EQ(v, c.expected) << c.what;
        } else {
            // Plain values are compared as text, because a number may change its type on the way
            // through the file: 1 gives "1" both as an integer and as a double.
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.what;
            // A boolean that comes back must be true, since a stored false reads as null. Values
            // of other types pass.
            EXPECT_TRUE(v.toBool() || v.typeId() != QMetaType::Bool) << c.what;
        }
    }
    EXPECT_FALSE(restarted.value("never written").isValid());
}

// The first store stays open and is not told to save; a second one must see the value all the
// same.
TEST(ApplicationDataStore, EveryWriteReachesTheFileAtOnce)
{
    testsupport::ScratchDir dir;
    ApplicationDataStore store;
    store.open(dir.path(), "AppSettings");
    store.setValue("current_language", "ja");
    ApplicationDataStore other;
    other.open(dir.path(), "AppSettings");
    EXPECT_EQ(other.value("current_language").toString(), "ja");
}

// The user record, the sync time and an older collection may still be recovered from a file the
// store can't read: it goes aside before the empty store is written under its name.
TEST(ApplicationDataStore, AnUnreadableFileIsMovedAsideBeforeTheEmptyStoreIsWritten)
{
    struct Case
    {
        const char *what;
        QByteArray text;
    };
    // The last two are well-formed JSON and must be refused too: one has an array at the top
    // instead of an object, the other nests 5000 levels deep.
    const Case cases[] = {
        {"garbage", "\x89PNG not a settings file"},
        {"truncated", "{\"user\": {\"userid\": 3, \"username\": \"ash"},
        {"empty", ""},
        {"an array", "[{\"user\": {\"userid\": 3}}]"},
        {"deep nesting", "{\"user\": " + QByteArray(5000, '[') + QByteArray(5000, ']') + "}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        {
            QFile file(dir.file("AppSettings.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        ApplicationDataStore store;
        store.open(dir.path(), "AppSettings");
        EXPECT_FALSE(store.value("user").isValid());
        // A wildcard, because the end of the name is chosen by the store.
        const QStringList aside = QDir(dir.path()).entryList({"AppSettings.json.unreadable.*"}, QDir::Files);
        // Stops here on failure, as the code below uses the first entry.
        ASSERT_EQ(aside.size(), 1);
        // Moved, not copied: until the next write there is no file under the store's own name.
        EXPECT_FALSE(QFile::exists(dir.file("AppSettings.json")));

        // This write creates a new, readable file. Opening that one must leave the set-aside list
        // as it was, and the set-aside file must still hold the original bytes.
        store.setValue("shown_whats_new3.1.0", true);
        ApplicationDataStore again;
        again.open(dir.path(), "AppSettings");
        EXPECT_TRUE(again.value("shown_whats_new3.1.0").toBool());
        QFile kept(dir.file(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.text);
        EXPECT_EQ(QDir(dir.path()).entryList({"AppSettings.json.unreadable.*"}, QDir::Files), aside)
            << "a readable file is not moved";
    }
}

} // namespace
