/*
 * Checks the lookup of localized texts: the order of its fallbacks, the loading and replacing of
 * the table, the change of language with its event, the choice of the start language and the
 * access from QML. The table is static and shared, while the current language is set through an
 * instance, and the static calls work on the instance made last. The fixture therefore clears the
 * table and makes a new instance around each of its tests.
 */
#include "utils/LocaleLang.h"

#include "core/AssetManager.h"

#include "AppStateGuard.h"
#include "TestSupport.h"
#include "WarningCatcher.h"

#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

// The order matters: the warning about an unsupported language prints this list joined by commas.
const QStringList kLanguages = {"en", "ja", "de", "es", "pt", "fr"};

// Text that is not valid JSON gives an empty object and no error, so a slip in a literal shows up
// as missing keys.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The lookup cases rely on the gaps in this table: login_failed has an empty Japanese text and no
// French one, only_ja has no English, and "loose" is a bare string where an entry is expected.
const char *kTranslations = R"({
    "qrcodes": {
        "instructions": {"en": "Align the QR code from your code cards in the camera view",
                         "ja": "QRコードを合わせてください", "de": "QR-Code ausrichten"}
    },
    "account": {
        "login_failed": {"en": "Login failed", "ja": "", "de": "Anmeldung fehlgeschlagen"},
        "only_ja": {"ja": "日本語だけ"}
    },
    "misc": {
        "gotit": {"en": "Got it", "fr": "Compris"},
        "loose": "a string member of an area with entries"
    },
    "standalone": {"en": "Standalone", "de": "Eigenständig"}
})";

class LocaleLangTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is static and outlives any instance, so it is cleared before a test as well as
        // after it.
        LocaleLang::resetTranslationsForTests();
        lang = std::make_unique<LocaleLang>(kLanguages);
        lang->setCurrentLang("en");
    }
    void TearDown() override
    {
        lang.reset();
        LocaleLang::resetTranslationsForTests();
    }

    std::unique_ptr<LocaleLang> lang;
};

} // namespace

TEST_F(LocaleLangTest, LookupBeforeAnyTableFails)
{
    WarningCatcher warnings;
    // Without a table the lookup still returns something usable: the lower-cased key, along with a
    // warning, or the caller's default if there is one.
    EXPECT_EQ(LocaleLang::localize("Misc.GotIt"), "misc.gotit");
    EXPECT_TRUE(warnings.saw("No translation file loaded"));
    EXPECT_EQ(LocaleLang::localize("misc.gotit", "Got it!"), "Got it!");
}

TEST_F(LocaleLangTest, LookupFallsBackInOrder)
{
    LocaleLang::addTranslations(parse(kTranslations));
    // The order is current language, caller's default, English, lower-cased key. For login_failed
    // in French there is no text, so "Défaut" wins if given and "Login failed" if not; only_ja in
    // German finds none of the first three and ends as its key.
    const struct
    {
        const char *language;
        const char *key;
        const char *defaultText;
        const char *result;
        const char *shows;
    } cases[] = {
        {"de", "account.login_failed", "", "Anmeldung fehlgeschlagen", "current language"},
        {"de", "ACCOUNT.Login_Failed", "", "Anmeldung fehlgeschlagen", "key lower-cased"},
        {"ja", "account.login_failed", "Fallback", "Fallback", "empty text: caller's default"},
        {"ja", "account.login_failed", "", "Login failed", "empty text, no default: English"},
        {"fr", "account.login_failed", "Défaut", "Défaut", "the default beats English"},
        {"fr", "account.login_failed", "", "Login failed", "no text: English"},
        {"fr", "misc.gotit", "", "Compris", "current language"},
        {"de", "account.only_ja", "", "account.only_ja", "no text anywhere: the key"},
        {"en", "PRIVACY & TERMS", "", "privacy & terms", "missing key: lower-cased key"},
        {"en", "PRIVACY & TERMS", "PRIVACY & TERMS", "PRIVACY & TERMS", "missing key: default"},
        {"de", "standalone", "", "Eigenständig", "top-level entry of texts"},
        {"es", "Standalone", "", "Standalone", "top-level entry, English"},
        {"en", "misc", "", "misc", "an area is not a key"},
        {"en", "misc.loose", "", "misc.loose", "string members of an area are dropped"},
        {"ja", "qrcodes.instructions", "", "QRコードを合わせてください", "current language"},
    };
    for (const auto &c : cases) {
        // Stops the test at once, because a row read in the wrong language would say nothing about
        // the fallbacks.
        ASSERT_TRUE(lang->setCurrentLang(QString::fromUtf8(c.language)));
        // As a std::string the result is compared with the C string by content, and a mismatch
        // prints readable text.
        EXPECT_EQ(LocaleLang::localize(QString::fromUtf8(c.key), QString::fromUtf8(c.defaultText)).toStdString(),
                  c.result)
            << c.shows << " (" << c.language << ", " << c.key << ")";
    }
}

TEST_F(LocaleLangTest, SecondTableReplacesTheFirst)
{
    LocaleLang::addTranslations(parse(kTranslations));
    LocaleLang::addTranslations(parse(R"({"misc": {"other": {"en": "Other"}}})"));
    // Both tables have a "misc" area, and still the old entry is gone: tables are not merged, so
    // the lookup falls through to the key.
    EXPECT_EQ(LocaleLang::localize("misc.gotit"), "misc.gotit");
    EXPECT_EQ(LocaleLang::localize("misc.other"), "Other");
}

TEST_F(LocaleLangTest, FileThatDidNotLoadGivesAnEmptyTable)
{
    WarningCatcher warnings;
    // A null document counts as a loaded table without entries: keys and defaults come back as
    // before any loading, but without the warning.
    LocaleLang::addTranslations(QJsonDocument());
    EXPECT_TRUE(LocaleLang::hasTranslations());
    EXPECT_EQ(LocaleLang::localize("Misc.GotIt"), "misc.gotit");
    EXPECT_EQ(LocaleLang::localize("misc.gotit", "Got it"), "Got it");
    EXPECT_TRUE(warnings.warnings.isEmpty());
}

TEST_F(LocaleLangTest, LanguageChangesAreAnnounced)
{
    QStringList seen;
    QObject listener;
    // The listener reads the language itself, so the entries also show that the new value is in
    // place by the time the event is sent.
    lang->addEventListener(LocaleLang::EVENT_LANG_CHANGED, &listener,
                           [&](const Event &) { seen << LocaleLang::language(); });

    EXPECT_TRUE(lang->setCurrentLang("en")); // the current value again: nothing
    EXPECT_TRUE(seen.isEmpty());

    // The static setter goes through the current instance, so its value changes and its listeners
    // hear of it.
    EXPECT_TRUE(LocaleLang::setLanguage("ja"));
    EXPECT_EQ(lang->currentLang(), "ja");
    EXPECT_EQ(seen, QStringList{"ja"});

    WarningCatcher warnings;
    // A language outside the list is refused: false is returned, "ja" stays and no event is sent.
    EXPECT_FALSE(lang->setCurrentLang("it"));
    EXPECT_EQ(LocaleLang::language(), "ja");
    EXPECT_EQ(seen, QStringList{"ja"});
    EXPECT_TRUE(warnings.saw("Lang: it is not added to the supported languages array: en,ja,de,es,pt,fr"));
}

TEST_F(LocaleLangTest, LastMadeIsTheInstance)
{
    AppStateGuard state; // the default language the second table sets
    EXPECT_EQ(LocaleLang::getInstance(), lang.get());
    auto second = std::make_unique<LocaleLang>(QStringList{"en", "de"}, "de");
    EXPECT_EQ(LocaleLang::getInstance(), second.get());
    // The default is static: making the second instance has changed it for the first one too.
    EXPECT_EQ(LocaleLang::DefaultLanguage, "de");
    // Deleting the newest instance leaves none at all; the older one does not take over again,
    // though it still exists.
    second.reset();
    EXPECT_EQ(LocaleLang::getInstance(), nullptr);
}

TEST(LocaleLangStart, DeviceLanguagePicksTheStartLanguage)
{
    // Only the part before the first "-" or "_" counts, in any case: "ES-es" gives "es", while
    // "zh-Hant-TW" gives "zh", which is not in the list, so the default is used.
    const struct
    {
        const char *device;
        const char *start;
    } cases[] = {
        {"ja-JP", "ja"}, {"pt-BR", "pt"}, {"de", "de"}, {"fr_CA", "fr"}, {"ES-es", "es"},
        {"it-IT", "en"}, {"", "en"},      {"zh-Hant-TW", "en"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaleLang::startLanguage(kLanguages, "en", QString::fromUtf8(c.device)).toStdString(), c.start)
            << c.device;
    // The fallback is the default that was passed in, not a fixed English.
    EXPECT_EQ(LocaleLang::startLanguage(kLanguages, "de", "it"), "de");
}

TEST_F(LocaleLangTest, TableFromTheTranslationFile)
{
    testsupport::ScratchDir dir;
    QFile file(dir.file("translations.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kTranslations);
    // Closing writes out what is still buffered, so the loader finds the whole file.
    file.close();

    AssetManager assets(dir.path());
    assets.enqueue("translations.json");
    bool done = false;
    assets.loadQueue([&] { done = true; });
    // The callback writes to a local variable, so the test waits for it here before it reads the
    // result.
    ASSERT_TRUE(testsupport::waitFor([&] { return done; }));

    // The file is queued with its extension but asked for by its bare name.
    LocaleLang::addTranslations(assets.json("translations"));
    EXPECT_EQ(LocaleLang::localize("qrcodes.instructions"), "Align the QR code from your code cards in the camera view");
}

TEST_F(LocaleLangTest, QmlReadsAKeysText)
{
    LocaleLang::addTranslations(parse(kTranslations));
    lang->setCurrentLang("de");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQml
import Mirabind
QtObject {
    property string text: LocaleLang.text("account.login_failed")
    property string fallback: LocaleLang.text("missing.key", "Default")
    property string language: LocaleLang.currentLang
})",
                      QUrl("qrc:/LocaleLangProbe.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << qPrintable(component.errorString());
    EXPECT_EQ(object->property("text").toString(), "Anmeldung fehlgeschlagen");
    EXPECT_EQ(object->property("fallback").toString(), "Default");
    EXPECT_EQ(object->property("language").toString(), "de");
    lang->setCurrentLang("fr");
    // The property was bound while the language was German, so reading "fr" shows that the binding
    // is told of the change.
    EXPECT_EQ(object->property("language").toString(), "fr");
    object.reset();
    EXPECT_EQ(LocaleLang::getInstance(), lang.get()); // the engine did not take it
}
