/*
 * Checks a card's rarity name, its picture addresses and its ownership announcements, along with
 * the cache file names that addresses map to. The fixture points the application at a scratch
 * storage and gives records a context that knows the cache folders. With caching on, a record
 * answers with a local path if a file exists for exactly its address, and with the remote address
 * otherwise. A found path is kept by the record until the context, or the application's
 * clear-cache notice, makes it look again.
 */
#include "AppStateGuard.h"
#include "Mirabind.h"
#include "core/AppConfig.h"
#include "objects/CatalogueContext.h"
#include "objects/ImageCachePath.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "utils/LocaleLang.h"

#include "CatalogueFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Records with the picture caches of a scratch storage, caching on.
class TeskCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first: the cache folders asked for next belong to this storage.
        AppConfig::instance().setStorageDir(storage.path());
        context.logos.folder = Mirabind::LOGO_CACHE_DIR();
        context.cards.folder = Mirabind::CARD_CACHE_DIR();
        context.setCacheEnabled(true);
        // Only the card folder is made here; tests that put a logo in its cache create that folder
        // themselves.
        QDir().mkpath(Mirabind::CARD_CACHE_DIR());
    }

    // Puts an empty file where the picture of this address would be cached; the lookup goes by
    // name and presence, so no picture data is needed. A failed ASSERT leaves only this helper,
    // and the calling test runs on.
    void cache(const QString &address)
    {
        QFile file(QDir(Mirabind::CARD_CACHE_DIR()).filePath(ImageCachePath::fileName(address)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The local path a record is expected to answer, whether or not the file exists. Native
    // separators matter on Windows, where a path with forward slashes would not compare equal.
    QString cached(const QString &address) const
    {
        return QDir::toNativeSeparators(QDir(Mirabind::CARD_CACHE_DIR()).filePath(ImageCachePath::fileName(address)));
    }

    testsupport::ScratchDir storage;
    CatalogueContext context;
};

void loadTranslations()
{
    QFile file(QDir(AppConfig::instance().appDir()).filePath("translations.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    LocaleLang::addTranslations(QJsonDocument::fromJson(file.readAll()));
}

} // namespace

// Codes 1 to 21 each have a name, some shared, such as 1 and 14 for common; 0 and 22 lie just
// outside on either side. A row sets either a translation key or a fixed English name, and the
// null one selects the check.
TEST(TeskCardRarity, NamesByCode)
{
    loadTranslations();
    LocaleLang locale({LocaleLang::English, LocaleLang::Japanese}, LocaleLang::English);
    ASSERT_TRUE(LocaleLang::setLanguage(LocaleLang::English));
    const struct
    {
        int code;
        const char *key;
        const char *fixed;
    } cases[] = {
        {1, "rarities.common", nullptr},     {14, "rarities.common", nullptr},  {2, "rarities.uncommon", nullptr},
        {15, "rarities.uncommon", nullptr},  {3, "rarities.rare", nullptr},     {20, "rarities.rare", nullptr},
        {4, "rarities.secret_rare", nullptr}, {5, "rarities.ultra_rare", nullptr}, {6, "rarities.prism_star", nullptr},
        {7, "rarities.amazing_rare", nullptr}, {8, "rarities.super_secret", nullptr},
        {9, nullptr, "Double Rare"},         {19, nullptr, "Double Rare"},     {10, nullptr, "Ultra Rare"},
        {11, nullptr, "Illustration Rare"},  {12, nullptr, "Special Illustration Rare"}, {13, nullptr, "Hyper Rare"},
        {16, nullptr, "Super Rare"},         {17, nullptr, "Special Art Rare"}, {18, nullptr, "Art Rare"},
        {21, nullptr, "Shiny"},              {0, nullptr, "Unknown Rarity"},    {22, nullptr, "Unknown Rarity"},
    };
    for (const auto &c : cases) {
        const TeskCard card({{"id", 1}, {"rarity", c.code}});
        if (c.key) {
            EXPECT_EQ(card.rarityName(), LocaleLang::localize(c.key)) << c.code;
            // If localize() handed back a key it has no text for, the line above would compare the
            // key with itself and pass. This one catches that.
            EXPECT_NE(card.rarityName(), QString(c.key)) << c.code << " has a translation";
        } else {
            EXPECT_EQ(card.rarityName(), c.fixed) << c.code;
        }
    }
    // A fraction is not cut down to a code: 1.5 must not become 1, common. The text "x" reads as
    // no number and ends up as unknown too.
    EXPECT_EQ(TeskCard({{"rarity", 1.5}}).rarityName(), "Unknown Rarity");
    EXPECT_EQ(TeskCard({{"rarity", "x"}}).rarityName(), "Unknown Rarity");

    // Translated names follow the interface language at every read.
    const TeskCard common({{"rarity", 1}});
    const QString english = common.rarityName();
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    // The record was built while English was set, so a name stored at construction would fail
    // here.
    EXPECT_EQ(common.rarityName(), LocaleLang::localize("rarities.common"));
    EXPECT_NE(common.rarityName(), english);
}

TEST(TeskCardRarity, SecretCodes)
{
    for (int code = 0; code <= 22; ++code) {
        // The flag can't be derived from the name: 9 and 19 are both "Double Rare", yet only 19
        // counts as secret, and 8 does not count although its key says super_secret.
        const bool secret = code == 4 || code == 5 || (code >= 10 && code <= 13) || (code >= 16 && code <= 19);
        EXPECT_EQ(TeskCard::isSecretRarity(code), secret) << code;
    }
}

TEST(TeskCardRarity, AVariantNamesItsParentsRarity)
{
    TeskCard parent({{"id", 1}, {"rarity", 4}});
    // The two rarities differ so that the result shows whose is used. Only the name comes from the
    // parent; the variant's own rarity field stays 1.
    const TeskCardVariant variant(&parent, {{"id", 2}, {"rarity", 1}});
    EXPECT_EQ(variant.rarityName(), parent.rarityName());
    EXPECT_EQ(variant.rarity, 1);
}

TEST(ImageCacheName, FromTheAddress)
{
    // The name starts with the last piece of the path and ends with its extension; the part
    // between tells addresses apart. A query affects that middle part but must not end up behind
    // the extension.
    const QString plain = ImageCachePath::fileName("https://img.example/cards/12.png");
    EXPECT_TRUE(plain.startsWith("12-") && plain.endsWith(".png")) << plain.toStdString();
    const QString queried = ImageCachePath::fileName("https://img.example/cards/12.png?v=3");
    EXPECT_TRUE(queried.startsWith("12-") && queried.endsWith(".png")) << queried.toStdString();
    // A thumbnail and its full picture never share one file, nor do two sets' logos.
    EXPECT_NE(queried, plain);
    // The last path piece is the same in both, so the distinguishing part has to depend on the
    // whole address.
    EXPECT_NE(ImageCachePath::fileName("https://img.example/a/12.png?width=150"),
              ImageCachePath::fileName("https://img.example/b/12.png?width=150"));
    EXPECT_NE(ImageCachePath::fileName("https://img.example/sets/101/logo.png"),
              ImageCachePath::fileName("https://img.example/sets/102/logo.png"));
    // A "?" in first place is part of the name.
    EXPECT_TRUE(ImageCachePath::fileName("https://img.example/cards/?id=4").startsWith("?id=4-"));
    // The last pieces here are empty, "..", "." or contain backslashes, and can't serve as the
    // start of a file name inside the cache folder. Such names drop the readable start: 36
    // characters, of which ".png" takes 4 and the distinguishing part 32.
    for (const char *unsafe : {"https://img.example/cards/", "https://img.example/..", "https://img.example/.",
                               "https://img.example/a\\..\\b.png"}) {
        const QString name = ImageCachePath::fileName(unsafe);
        EXPECT_EQ(name.size(), 36) << unsafe;
        EXPECT_FALSE(name.contains('/') || name.contains('\\') || name.startsWith('.')) << unsafe;
        EXPECT_TRUE(name.endsWith(".png")) << unsafe;
    }
}

// Thumb and image share one address on purpose, so the width suffix is all that separates their
// cache files.
QVariantMap cardRow(bool hasImage = true)
{
    return {{"id", 12}, {"has_image", hasImage ? 1 : 0}, {"thumb", "https://img.example/cards/12.png"},
            {"image", "https://img.example/cards/12.png"}, {"image_full", "https://img.example/full/12.png"}};
}

TEST_F(TeskCardTest, RemoteAddressesWhileNothingIsCached)
{
    TeskCard card(cardRow(), &context);
    EXPECT_EQ(card.thumb_url_local(), "https://img.example/cards/12.png?width=150");
    EXPECT_EQ(card.image_url_local(), "https://img.example/cards/12.png");
    EXPECT_EQ(card.image_large_url_local(), "https://img.example/full/12.png");

    // The suffix goes on unchanged, also behind a query.
    QVariantMap row = cardRow();
    row["thumb"] = "https://img.example/cards/12.png?v=3";
    TeskCard queried(row, &context);
    EXPECT_EQ(queried.thumb_url_local(), "https://img.example/cards/12.png?v=3?width=150");
}

// The thumbnail is looked up under its address with the suffix, the image under the bare one. With
// caching off, existing files and paths already found are passed over, and the thumbnail's address
// loses its suffix.
TEST_F(TeskCardTest, CachedFilesServeOnlyTheirOwnAddressAndOnlyWithCachingOn)
{
    TeskCard card(cardRow(), &context);
    // The full picture's file does not serve as the thumbnail.
    cache("https://img.example/cards/12.png");
    EXPECT_EQ(card.image_url_local(), cached("https://img.example/cards/12.png"));
    EXPECT_EQ(card.thumb_url_local(), "https://img.example/cards/12.png?width=150");
    cache("https://img.example/cards/12.png?width=150");
    EXPECT_EQ(card.thumb_url_local(), cached("https://img.example/cards/12.png?width=150"));

    context.setCacheEnabled(false);
    EXPECT_EQ(card.image_url_local(), "https://img.example/cards/12.png");
    EXPECT_EQ(card.thumb_url_local(), "https://img.example/cards/12.png");
}

TEST_F(TeskCardTest, AFoundPathIsKeptUntilTheCacheIsCleared)
{
    TeskCard card(cardRow(), &context);
    cache("https://img.example/full/12.png");
    const QString found = card.image_large_url_local();
    EXPECT_EQ(found, cached("https://img.example/full/12.png"));
    // With the file gone the record still answers its path, since a found path is not checked
    // again on disk.
    QFile::remove(found);
    EXPECT_EQ(card.image_large_url_local(), found);
    context.forgetCachedPaths();
    EXPECT_EQ(card.image_large_url_local(), "https://img.example/full/12.png");
    // Until found, every read looks again.
    cache("https://img.example/full/12.png");
    // The miss just before was not remembered, so the new file is found without another call to
    // forgetCachedPaths().
    EXPECT_EQ(card.image_large_url_local(), found);
}

TEST_F(TeskCardTest, ADirectoryOfThatNameIsNoCachedFile)
{
    TeskCard card(cardRow(), &context);
    // Makes a directory under the exact cache name; a lookup that only asked whether the path
    // exists would take it for the picture.
    QDir().mkpath(QDir(Mirabind::CARD_CACHE_DIR()).filePath(ImageCachePath::fileName("https://img.example/cards/12.png")));
    EXPECT_EQ(card.image_url_local(), "https://img.example/cards/12.png");
}

// The address fields are null, but the methods answer texts that are empty and not null. The
// thumbnail must not become a bare "?width=150" either, which is why both caching states are run.
TEST_F(TeskCardTest, ACardWithoutImagesAnswersEmptyTexts)
{
    for (const bool caching : {true, false}) {
        context.setCacheEnabled(caching);
        TeskCard card(cardRow(false), &context);
        EXPECT_TRUE(card.thumb_url.isNull());
        EXPECT_EQ(card.thumb_url_local(), "") << caching;
        EXPECT_FALSE(card.thumb_url_local().isNull()) << caching;
        EXPECT_EQ(card.image_url_local(), "") << caching;
        EXPECT_EQ(card.image_large_url_local(), "") << caching;
    }
}

TEST_F(TeskCardTest, SetLogosLookInTheLogoCache)
{
    TeskSet set({{"setid", 3}, {"image_logo", "https://img.example/sets/3/logo.png"}}, &context);
    EXPECT_EQ(set.logo_url_local(), "https://img.example/sets/3/logo.png");
    EXPECT_EQ(set.symbol_url_local(), "");
    QDir().mkpath(Mirabind::LOGO_CACHE_DIR());
    QFile file(QDir(Mirabind::LOGO_CACHE_DIR()).filePath(ImageCachePath::fileName("https://img.example/sets/3/logo.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(set.logo_url_local(), QDir::toNativeSeparators(file.fileName()));
}

// A new record starts as not owned, so setting false changes nothing. Of the two calls with true
// only the first is a change, which leaves the count at 1.
TEST(TeskCardOwned, OnlyAChangeIsAnnounced)
{
    TeskCard card({{"id", 1}});
    QObject context;
    int announced = 0;
    card.addEventListener(TeskCard::COLLECTION_UPDATED, &context, [&](const Event &) { ++announced; });
    card.setInCollection(false);
    EXPECT_EQ(announced, 0);
    card.setInCollection(true);
    card.setInCollection(true);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(card.in_collection());
}

TEST_F(TeskCardTest, TheApplicationsClearCacheNoticeMakesRecordsLookAgain)
{
    Mirabind app; // its catalogue store passes the notice on to every record it built
    Mirabind::database->setCacheEnabled(true);
    // The records must hang on the store's own context. The fixture's context is a separate
    // object, which the application's notice would not reach.
    const CatalogueContext *built = Mirabind::database->context();
    TeskCard card(cardRow(), built);
    TeskSet set({{"setid", 3}, {"image_logo", "https://img.example/sets/3/logo.png"}}, built);
    cache("https://img.example/cards/12.png");
    QDir().mkpath(Mirabind::LOGO_CACHE_DIR());
    QFile logo(QDir(Mirabind::LOGO_CACHE_DIR()).filePath(ImageCachePath::fileName("https://img.example/sets/3/logo.png")));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();
    // These reads also make both records keep the local paths. Without them the final checks would
    // pass even if the notice did nothing.
    ASSERT_NE(card.image_url_local(), "https://img.example/cards/12.png");
    ASSERT_NE(set.logo_url_local(), "https://img.example/sets/3/logo.png");
    // With both files removed, only a kept path could still give a local answer after the notice.
    QFile::remove(cached("https://img.example/cards/12.png"));
    logo.remove();

    app.events()->dispatchEvent(Mirabind::CLEAR_CACHE);
    EXPECT_EQ(card.image_url_local(), "https://img.example/cards/12.png");
    EXPECT_EQ(set.logo_url_local(), "https://img.example/sets/3/logo.png");
}
