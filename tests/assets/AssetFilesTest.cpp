/*
 * Checks the built asset directory against what the application asks of it: textures, translated
 * texts, fonts, sounds and the window icon. Texture names and text keys come from two sources, the
 * lists kept here and the string literals found by scanning the code, so a name new in the code is
 * checked even if the lists lack it. Atlases and translations are loaded once into an AssetManager
 * that the tests share and just read; fonts, sounds and the icon are opened directly. The last
 * test draws the textures on one picture for a person to look at.
 */
#include "core/AssetManager.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kAppDir = QStringLiteral(MIRABIND_APP_DIR_BUILT);
// Its length is also the number of texts each key must have, so a new language goes here and into
// every entry of the translation file.
const QStringList kLanguages{"en", "ja", "de", "es", "pt", "fr"};

// Every texture the screens name. A name ending in "-" or "/" is a prefix: frames, rarities, flags.
const QStringList kTextures{
    "logo", "app-badge", "eclipse-loader/frame-", "icon-close", "icon-menu", "icon-search", "icon-camera",
    "icon-settings", "icon-logout", "icon-about", "icon-back", "icon-check", "icon-username", "icon-password",
    "icon-email", "icon-more", "icon-chart", "icon-copy", "icon-trash-color", "icon-email-color", "icon-sell-color",
    "icon-toggle-list", "icon-toggle-grid", "menu-english", "menu-japanese", "menu-scanner", "menu-collection",
    "no-image", "no-image-small", "no-image-small-black", "placeholder", "search-database", "swipe-hint",
    "set-detail-calendar", "set-detail-cards", "set-detail-secret", "logo-apple", "rarity-", "flags/united-kingdom",
    "flags/japan", "flags/germany", "flags/spain", "flags/portugal", "flags/france", "contact-email",
    "contact-facebook", "contact-twitter", "contact-messenger", "wn-collection-value", "wn-card-name", "wn-cache",
};

// Every localisation key the screens, dialogs and stores look up.
const QStringList kKeys{
    "about.about_main", "about.about_title", "about.contact_desc", "about.contact_title", "about.copyright",
    "about.version", "account.account_linked", "account.apple_already_linked", "account.apple_link_confirm_desc",
    "account.apple_link_confirm_title", "account.apple_linked", "account.change_email", "account.collecting_since",
    "account.confirm_password", "account.connect_failed", "account.create_account", "account.delete_account",
    "account.delete_account_disclaimer", "account.delete_account_prompt", "account.email", "account.error_connecting",
    "account.error_loading", "account.forgotpass", "account.invalid_email", "account.invalid_password",
    "account.link_account", "account.login", "account.login_code", "account.login_code_prompt",
    "account.login_error_unknown", "account.login_failed", "account.login_timeout", "account.login_with_apple",
    "account.login_with_code", "account.logout_prompt", "account.my_account", "account.new_password",
    "account.one_time_login_desc", "account.one_time_login_title", "account.password", "account.register_missing_fields",
    "account.register_welcome", "account.request_code", "account.request_code_prompt", "account.reset_code_sent",
    "account.reset_enter_nameoremail", "account.reset_missing_fields", "account.reset_tab_request", "account.resetpass",
    "account.sign_out", "account.signin", "account.signup", "account.sync_collection_prompt", "account.sync_doing",
    "account.title_info", "account.title_link_accounts", "account.title_link_accounts_desc", "account.update_info",
    "account.username", "carddetail.average", "carddetail.card_info", "carddetail.collection_local_affirmative",
    "carddetail.collection_local_warning_desc", "carddetail.collection_local_warning_title", "carddetail.fetching_prices",
    "carddetail.high", "carddetail.low", "carddetail.nopricing", "carddetail.novariants", "carddetail.pricing",
    "carddetail.variants", "collection.sync_done_desc", "collection.sync_done_title", "collection.sync_failed_desc",
    "collection.sync_failed_title", "collection.sync_timeout_desc", "collection.sync_timeout_title", "misc.cancel",
    "misc.cards", "misc.cards_english", "misc.cards_japanese", "misc.delete", "misc.gotit", "misc.secret",
    "misc.success", "misc.toggle_view", "peekmenu.about", "peekmenu.code_scanner", "peekmenu.guest",
    "peekmenu.manage_account", "peekmenu.my_collection", "peekmenu.quelm_codes", "peekmenu.register_login",
    "peekmenu.sets_english", "peekmenu.sets_japanese", "peekmenu.settings", "qrcodes.code_scanner",
    "qrcodes.confirm_delete", "qrcodes.delete_none", "qrcodes.delete_title", "qrcodes.done", "qrcodes.duplicate",
    "qrcodes.email_none", "qrcodes.instructions", "qrcodes.no_client", "qrcodes.scanner_unable",
    "qrcodes.scanner_unable_desc", "qrcodes.scanner_unavail_desc", "qrcodes.scanner_unavail_title",
    "qrcodes.select_all", "qrcodes.select_none", "qrcodes.sell_codes", "qrcodes.sell_desc", "qrcodes.sell_title",
    "rarities.amazing_rare", "rarities.common", "rarities.prism_star", "rarities.rare", "rarities.secret_rare",
    "rarities.super_secret", "rarities.ultra_rare", "rarities.uncommon", "search.error_searching",
    "search.no_results_desc", "search.no_results_title", "search.prompt", "search.search_desc", "search.search_title",
    "setdetail.confirm_select_all", "setdetail.confirm_select_none", "setdetail.filter_all", "setdetail.filter_have",
    "setdetail.filter_need", "setdetail.releases", "settings.cache_description", "settings.cache_settings",
    "settings.cache_size", "settings.clear_cache", "settings.collection_settings", "settings.done",
    "settings.enable_cache", "settings.include_srs", "settings.include_variants", "settings.refresh_database",
    "settings.refresh_description", "settings.reset_collection", "settings.reset_collection_desc", "settings.reset_desc",
    "settings.sets_not_in_collection", "settings.sync_collection",
};

// String literals in the app's code (C++ and QML) that match the pattern's first group.
QSet<QString> literalsInCode(const QRegularExpression &pattern)
{
    // A set, so a name used in many places is checked once. The pattern must have a first group,
    // as that is the part collected.
    QSet<QString> found;
    QDirIterator it(QStringLiteral(MIRABIND_CODE_DIR), {"*.cpp", "*.h", "*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is passed over without a failure, and its names are then
        // not checked.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = pattern.globalMatch(text); m.hasNext();)
            found.insert(m.next().captured(1));
    }
    return found;
}

// The tests share one loaded AssetManager, so none of them may change it: the order in which they
// run must not matter.
class AssetFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_assets = new AssetManager(kAppDir);
        for (const char *file : {"assets.png", "assets.xml", "whatsnew.png", "whatsnew.xml", "translations.json"})
            s_assets->enqueue(QString::fromLatin1(file));
        bool done = false;
        // Loading ends on a later turn of the event loop. The callback sets the flag, and
        // waitFor() gives up after its time limit, which fails the suite's set-up.
        s_assets->loadQueue([&done] { done = true; });
        ASSERT_TRUE(testsupport::waitFor([&done] { return done; }));
    }
    static void TearDownTestSuite()
    {
        // Cleared as well as deleted, so the pointer does not dangle if the suite is set up again
        // in the same run.
        delete s_assets;
        s_assets = nullptr;
    }

    static bool hasTexture(const QString &name)
    {
        // A prefix passes as soon as one texture begins with it; a full name has to exist exactly.
        if (name.endsWith('-') || name.endsWith('/'))
            return !s_assets->textureNames(name).isEmpty();
        return s_assets->texture(name) != nullptr;
    }

    static QJsonObject translations() { return s_assets->json("translations").object(); }

    static QString text(const QString &key, const QString &language)
    {
        // "about.version" is looked up as area "about", entry "version", then the language. A gap
        // at any of these levels gives an empty text and not an error, so callers test for
        // emptiness.
        const int dot = key.indexOf('.');
        return translations().value(key.left(dot)).toObject().value(key.mid(dot + 1)).toObject().value(language).toString();
    }

    static AssetManager *s_assets;
};
AssetManager *AssetFiles::s_assets = nullptr;

TEST_F(AssetFiles, BothAtlasesLoadAtPhoneScale)
{
    for (const char *name : {"assets", "whatsnew"}) {
        const TextureAtlas *atlas = s_assets->atlas(QString::fromLatin1(name));
        // ASSERT, because the lines below use the pointer.
        ASSERT_NE(atlas, nullptr) << name;
        EXPECT_EQ(atlas->scale(), 3.0) << name;
        EXPECT_EQ(atlas->imagePath(), QString::fromLatin1(name) + ".png");
        // The longer side counts, so neither width nor height may pass 4096 pixels.
        EXPECT_LE(std::max(atlas->image().width(), atlas->image().height()), 4096) << name;
    }
    // A 32-point icon at scale 3 is 96 pixels across.
    EXPECT_EQ(s_assets->picture("icon-back").size(), QSize(96, 96));
}

TEST_F(AssetFiles, EveryTextureTheScreensNameExists)
{
    for (const QString &name : kTextures)
        EXPECT_TRUE(hasTexture(name)) << qPrintable(name);
    // The prefix "rarity-" in the list is satisfied by a single texture, so the codes 1 to 21 are
    // checked one by one.
    for (int code = 1; code <= 21; ++code)
        EXPECT_TRUE(hasTexture(QStringLiteral("rarity-%1").arg(code))) << code;
}

TEST_F(AssetFiles, EveryTextureNamedInTheCodeExists)
{
    const QSet<QString> used = literalsInCode(QRegularExpression(
        R"re("(?:image://atlas/)?((?:icon|menu|contact|set-detail|rarity|no-image|wn)-[a-z0-9-]*|flags/[a-z-]*|eclipse-loader/[a-z-]*|logo(?:-apple)?|app-badge|placeholder|swipe-hint|search-database)")re"));
    for (const QString &name : used)
        EXPECT_TRUE(hasTexture(name)) << "the code names \"" << qPrintable(name) << "\", the atlas has no such texture";
}

TEST_F(AssetFiles, LoaderFramesLoopOneSecondAtThirtyFramesInPlayOrder)
{
    const QStringList frames = s_assets->textureNames("eclipse-loader/frame-");
    // ASSERT, as frames 0 and 1 are read by index further down.
    ASSERT_EQ(frames.size(), 30);
    // The number is padded to two digits, giving frame-00 to frame-29. With the padding, order by
    // name is also play order; without it frame-10 would sort before frame-2.
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], QStringLiteral("eclipse-loader/frame-%1").arg(i, 2, 10, QLatin1Char('0')));
    // Frames of one turn differ from each other and all have the untrimmed size.
    EXPECT_NE(s_assets->picture(frames[0]), s_assets->picture(frames[1]));
    for (const QString &f : frames)
        EXPECT_EQ(s_assets->picture(f).size(), s_assets->picture(frames[0]).size()) << qPrintable(f);
}

TEST_F(AssetFiles, EveryKeyHasATextInAllSixLanguages)
{
    // Stops here if the file did not load, instead of reporting each key in each language.
    ASSERT_FALSE(translations().isEmpty());
    // Starts from the fixed list, and the keys found in the code are added to it. The list still
    // matters for keys that code puts together from parts, which the scan cannot see.
    QSet<QString> keys(kKeys.begin(), kKeys.end());
    // Keys the code looks up; file names ("qrcodes.json") share the form and are left out.
    const QSet<QString> inCode = literalsInCode(QRegularExpression(
        R"re("((?:about|account|carddetail|collection|misc|peekmenu|qrcodes|rarities|search|setdetail|settings)\.[a-z0-9_]+)")re"));
    for (const QString &key : inCode) {
        // The suffix is anchored to the end, so "qrcodes.json" is dropped while a key that merely
        // contains such a word stays.
        if (!QRegularExpression(R"(\.(json|db|png|xml|txt)$)").match(key).hasMatch())
            keys.insert(key);
    }
    for (const QString &key : keys) {
        // Trimmed first, so a text of nothing but spaces counts as missing.
        for (const QString &language : kLanguages)
            EXPECT_FALSE(text(key, language).trimmed().isEmpty()) << qPrintable(key) << " has no \"" << qPrintable(language) << "\" text";
    }
}

TEST_F(AssetFiles, TheTranslationFileIsWellFormed)
{
    const QJsonObject areas = translations();
    const QRegularExpression lowerName(R"(^[a-z0-9_]+$)");
    for (auto area = areas.begin(); area != areas.end(); ++area) {
        EXPECT_TRUE(lowerName.match(area.key()).hasMatch()) << qPrintable(area.key());
        const QJsonObject entries = area.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            const QString key = area.key() + '.' + entry.key();
            EXPECT_TRUE(lowerName.match(entry.key()).hasMatch()) << qPrintable(key);
            const QJsonObject texts = entry.value().toObject();
            // Together with the check of each language name below, this means exactly the six:
            // names in a JSON object are unique, so six known names leave none out.
            EXPECT_EQ(texts.size(), kLanguages.size()) << qPrintable(key) << " has other languages than the six";
            // Refused are angle brackets, "%" followed by a digit and "{" followed by a digit, as
            // in "%1" or "{0}". A percent sign followed by a space passes.
            for (auto t = texts.begin(); t != texts.end(); ++t) {
                EXPECT_TRUE(kLanguages.contains(t.key())) << qPrintable(key) << ": " << qPrintable(t.key());
                // Texts are plain: callers join further text themselves.
                EXPECT_FALSE(t.value().toString().contains(QRegularExpression(R"([<>]|%\d|\{\d)"))) << qPrintable(key);
            }
        }
    }
    // A few English texts are compared word for word, which also shows that text() reaches the
    // right entry.
    EXPECT_EQ(text("qrcodes.instructions", "en"), "Align the QR code from your code cards in the camera view");
    EXPECT_EQ(text("qrcodes.select_all", "en"), "Select All");
    EXPECT_EQ(text("qrcodes.select_none", "en"), "Deselect All");
}

TEST_F(AssetFiles, FontsSoundsAndWindowIconAreInPlace)
{
    // The faces the app names, by the families their files report.
    const struct
    {
        const char *file;
        const char *family;
    } fonts[] = {
        {"fonts/Lato-Regular.ttf", "Lato"},
        {"fonts/Lato-Bold.ttf", "Lato"},
        {"fonts/Dosis-Medium.otf", "Dosis"},
        {"fonts/MTLmr3m.ttf", "MotoyaLMaru"},
    };
    for (const auto &font : fonts) {
        const int id = QFontDatabase::addApplicationFont(kAppDir + '/' + font.file);
        // Qt returns -1 for a font it cannot load, and that id has no families to ask for.
        ASSERT_GE(id, 0) << font.file;
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(font.family))) << font.file;
    }
    EXPECT_TRUE(QFontDatabase::families().contains("MotoyaLMaru"));
    // Asks for a Japanese letter, because a family name being known does not show that the font
    // can draw Japanese text.
    EXPECT_TRUE(QFontMetricsF(QFont("MotoyaLMaru")).inFontUcs4(U'カ'));

    for (const char *sound : {"audio/scan-beep", "audio/scan-dupe"}) {
        QFile mp3(kAppDir + '/' + sound + ".mp3"), wav(kAppDir + '/' + sound + ".wav");
        ASSERT_TRUE(mp3.open(QIODevice::ReadOnly)) << sound;
        // An MP3 file begins either with an "ID3" tag or directly with a frame, whose first eleven
        // bits are set. That is 0xFF and then a byte with its top three bits on: 0xFB & 0xE0 is
        // 0xE0.
        const QByteArray head = mp3.read(3);
        EXPECT_TRUE(head == "ID3" || (uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0)) << sound;
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly)) << sound;
        // The first twelve bytes are "RIFF", a four-byte size and "WAVE", hence the check of both
        // ends and not of the middle.
        const QByteArray riff = wav.read(12);
        EXPECT_TRUE(riff.startsWith("RIFF") && riff.endsWith("WAVE")) << sound;
    }
    const QImage icon(kAppDir + "/icon.png");
    // A file that is missing or unreadable gives a null image of size 0 x 0, so this line covers
    // that case too.
    EXPECT_EQ(icon.size(), QSize(256, 256));
}

// Every texture at 1x and 3x, each on a backdrop that shows it (dark behind white icons),
// written into the build folder for a look.
TEST_F(AssetFiles, WritesAContactSheet)
{
    QStringList names;
    for (const char *atlas : {"assets", "whatsnew"})
        names += s_assets->atlas(QString::fromLatin1(atlas))->names();
    const int sheetWidth = 2400, gap = 16, label = 22;
    struct Cell
    {
        QString name;
        QImage at3, at1;
        QColor backdrop;
    };
    QList<Cell> cells;
    for (const QString &name : names) {
        Cell c{name, s_assets->picture(name), {}, {}};
        // A third of the size in each direction: a 96-pixel icon becomes 32 pixels.
        c.at1 = c.at3.scaled(c.at3.size() / 3, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Finds the mean brightness with each pixel weighted by its opacity, so transparent
        // surroundings do not count. A white icon on a clear ground gives 255 however little of
        // the picture it covers.
        double sum = 0, weight = 0;
        // Plain colours are needed here: in a premultiplied format a half-transparent white is
        // stored as mid-grey.
        const QImage straight = c.at3.convertToFormat(QImage::Format_ARGB32);
        // Steps of two in both directions read about a quarter of the pixels, enough for a mean.
        for (int y = 0; y < straight.height(); y += 2)
            for (int x = 0; x < straight.width(); x += 2) {
                const QRgb p = straight.pixel(x, y);
                sum += qGray(p) * qAlpha(p);
                weight += qAlpha(p);
            }
        // Above 200 the picture is light and gets the dark backdrop. The weight is tested first,
        // as a wholly transparent picture has weight 0 and would divide by zero; it gets white.
        c.backdrop = weight > 0 && sum / weight > 200 ? QColor(0x464646) : QColor(0xFFFFFF);
        cells.push_back(c);
    }
    // Lay the cells out in rows.
    QList<QPoint> at;
    int x = gap, y = gap, rowHeight = 0;
    for (const Cell &c : cells) {
        // Both sizes side by side with a gap before, between and after them: a 96-pixel icon takes
        // 32 + 96 + 48 = 176 across, and 96 + 32 + 22 = 150 down with its label.
        const int w = c.at1.width() + c.at3.width() + 3 * gap, h = c.at3.height() + 2 * gap + label;
        // Wraps when the cell would pass the right edge. The second condition keeps a cell wider
        // than the sheet in the row it starts, as wrapping again would not make room.
        if (x + w > sheetWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        // One position per cell in the same order, so the drawing loop can use one index for both
        // lists.
        at.push_back(QPoint(x, y));
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is known once all cells are placed. The last row has not been added to y yet, so
    // its height is added here.
    QImage sheet(sheetWidth, y + rowHeight + gap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xD1D1D1));
    QPainter p(&sheet);
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        // Must use the same widths and gaps as the layout above, or cells would overlap. The
        // label's height is left out, so the name stands below the backdrop.
        const QRect box(at[i], QSize(c.at1.width() + c.at3.width() + 3 * gap, c.at3.height() + 2 * gap));
        p.fillRect(box, c.backdrop);
        p.drawImage(box.topLeft() + QPoint(gap, gap), c.at1);
        p.drawImage(box.topLeft() + QPoint(2 * gap + c.at1.width(), gap), c.at3);
        p.setPen(Qt::black);
        // At least 200 pixels wide, so that the name under a small icon is not cut to the icon's
        // width; a long one can run under the next cell.
        p.drawText(QRect(box.left(), box.bottom() + 2, std::max(box.width(), 200), label), Qt::AlignLeft | Qt::AlignTop, c.name);
    }
    // Ends painting before the image is saved, so that the file holds all that was drawn.
    p.end();
    // Just a failed write fails this test; how the textures look is left to the eye.
    EXPECT_TRUE(sheet.save(QStringLiteral(MIRABIND_CONTACT_SHEET)));
}

} // namespace
