// The settings screen on the real app against the development gateway: the language bar
// re-texting every open screen, the counting and cache switches, the cache size and its clearing
// (never anything outside the two cache folders), and the catalogue refresh.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "core/AppConfig.h"
#include "core/TapSprite.h"
#include "core/TextureCache.h"
#include "modals/ModalResetCollection.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskDB.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSettings.h"
#include "screens/TeskScrollPane.h"
#include "ui/MainMenu.h"
#include "ui/TeskMenuBar.h"
#include "utils/LocaleLang.h"
#include "utils/MathUtils.h"
#include "workers/TeskWorker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

using testsupport::waitFor;

namespace {

// Opening with WriteOnly empties an existing file, so writing the same path again gives exactly
// the asked size and not a sum. A failed ASSERT here leaves only this helper, which is why the
// tests wrap each call in ASSERT_NO_FATAL_FAILURE.
void writeFile(const QString &path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Drives the settings screen through real taps and keeps one running log, writes, of stored switch
// changes and cache-clear events in the order they arrive. Tests empty the log just before the
// action they judge, since their own setBoolean calls and a showing of the screen may add to it.
class Settings : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the next line would go on to use the navigator of a setup that had failed.
        if (HasFatalFailure())
            return;
        settings = qobject_cast<ScreenSettings *>(navigator->getScreen(TeskScreen::SCREEN_SETTINGS));
        ASSERT_TRUE(settings);
        state.emplace();
        PlatformServices::nativeDefaults().addEventListener(NativeDefaults::CHANGED, app, [this](const Event &e) {
            const QString key = e.data.toMap().value("key").toString();
            // The value is read back from the store while the event is being handled, not taken
            // from the event's data. An entry such as "enable_cache=false" thus shows what was
            // stored at that moment.
            writes << key + "=" + (PlatformServices::nativeDefaults().getBoolean(key) ? "true" : "false");
        });
        // Goes into the same list as the switch writes, so that a test can compare the order of
        // clearing and switching and not only that both happened.
        app->events()->addEventListener(Mirabind::CLEAR_CACHE, app, [this](const Event &) {
            writes << "clear_cache";
        });
    }
    void TearDown() override
    {
        // Undone in the reverse of SetUp: the guard made last goes first, before the base fixture
        // tears down.
        state.reset();
        ScreensFixture::TearDown();
    }
    // Made once the app runs, so that it holds the app's language table.
    std::optional<AppStateGuard> state;

    // Takes the user's way in, through the drawer. The wait covers the drawer's closing as well as
    // the screen's showing, because a tap sent while the drawer is still visible could miss the
    // settings below it.
    void open()
    {
        app->showMenu();
        settle();
        app->mainMenu()->onTapSettings();
        ASSERT_TRUE(waitFor([&] { return navigator->activeScreenID() == TeskScreen::SCREEN_SETTINGS && settings->isVisible() && !app->mainMenu()->isVisible(); }));
        settle();
    }
    void scrollTo(qreal y)
    {
        qobject_cast<TeskScrollPane *>(settings->getScrollPane())->scrollTo(y);
        settle();
    }
    // The six flags of the bar, left to right: the settings' own tap areas below the header.
    QList<TapSprite *> flags() const
    {
        // The index of a flag rests on the order in which itemsOf finds the sprites. A further tap
        // area outside the header would join this list and shift or lengthen it; the language test
        // therefore asserts a size of six before it indexes.
        QList<TapSprite *> out;
        for (TapSprite *sprite : itemsOf<TapSprite>(settings)) {
            if (!settings->getMenuBar()->isAncestorOf(sprite))
                out << sprite;
        }
        return out;
    }
    QList<QQuickItem *> buttonsOf(const char *type) const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : itemsOf<QQuickItem>(settings)) {
            // Matching by class name also accepts subclasses, so styled buttons and switches are
            // found without including their private headers.
            if (item->inherits(type))
                out << item;
        }
        return out;
    }
    // Refresh, reset, clear cache.
    QQuickItem *button(int index) const { return buttonsOf("QQuickButton").value(index); }
    // Variants, secret rares, cache.
    QQuickItem *toggle(int index) const { return buttonsOf("QQuickSwitch").value(index); }
    void tapVisible(QQuickItem *item)
    {
        // button() and toggle() yield a null pointer for an index past the end, because
        // QList::value falls back to a default value. That ends the helper here before the item is
        // used.
        ASSERT_TRUE(item);
        // The target is the item's y within the scroll pane less 100, which leaves some room above
        // it: a y of 640 asks for 540.
        scrollTo(item->mapToItem(settings->getScrollPane(), QPointF(0, 0)).y() - 100);
        tap(item);
    }
    // Picks an alert's button by its text, so tests don't depend on button order; an empty label
    // stands for the close cross. It settles at the end, so a caller that must look before the
    // event loop runs has to call choose() itself, as the refresh test does.
    void answer(const QString &label)
    {
        TeskAlert *alert = topAlert();
        ASSERT_TRUE(alert);
        if (label.isEmpty()) {
            alert->chooseLast(); // the close cross
        } else {
            // Checked first because indexOf gives -1 for a missing label, and that would be passed
            // on to choose().
            ASSERT_TRUE(alert->labels().contains(label));
            alert->choose(int(alert->labels().indexOf(label)));
        }
        settle();
    }

    ScreenSettings *settings = nullptr;
    QStringList writes;
};

TEST_F(Settings, EachFlagReTextsEveryOpenScreenAndIsStored)
{
    // The bar is built at the first showing with the current language selected.
    state->setLanguage(LocaleLang::Japanese);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(settings->selectedLanguage(), "ja");
    const QString ageLine = settings->txtDBLastUpdated();
    const QString sizeLine = settings->txtCacheSize();

    // Position in this list is the flag's position in the bar: "fr" is at 5, so the tap goes to
    // bar.at(5).
    const QStringList order = {"en", "ja", "de", "es", "pt", "fr"};
    // The test starts in Japanese, so beginning with French and ending with Japanese makes each of
    // the six taps a real change. It also leaves "ja" selected for the repeated tap after the
    // loop.
    for (const QString &code : {QString("fr"), QString("de"), QString("pt"), QString("es"), QString("en"), QString("ja")}) {
        SCOPED_TRACE(code.toStdString());
        // Fetched anew in each round, so the test doesn't rely on the sprites outliving a language
        // change.
        const QList<TapSprite *> bar = flags();
        ASSERT_EQ(bar.size(), 6);
        tap(bar.at(order.indexOf(code)));
        EXPECT_EQ(LocaleLang::language(), code);
        EXPECT_EQ(settings->selectedLanguage(), code);
        EXPECT_EQ(app->getApplicationData("current_language").toString(), code);
        const auto text = [](const char *key) { return LocaleLang::localize(key); };
        // The sections and the switch labels take the new texts; titles in capitals.
        EXPECT_EQ(settings->titleRefresh()->text(), text("settings.refresh_database").toUpper());
        EXPECT_EQ(settings->descRefresh()->text(), text("settings.refresh_description"));
        EXPECT_EQ(settings->btnRefresh()->text(), text("settings.refresh_database"));
        EXPECT_EQ(settings->titleCollection()->text(), text("settings.collection_settings").toUpper());
        EXPECT_EQ(settings->variantLabel()->text(), text("settings.include_variants"));
        EXPECT_EQ(settings->secretLabel()->text(), text("settings.include_srs"));
        EXPECT_EQ(settings->descReset()->text(), text("settings.reset_desc"));
        EXPECT_EQ(settings->btnCollection()->text(), text("settings.reset_collection"));
        EXPECT_EQ(settings->titleCache()->text(), text("settings.cache_settings").toUpper());
        EXPECT_EQ(settings->cacheLabel()->text(), text("settings.enable_cache"));
        EXPECT_EQ(settings->btnCache()->text(), text("settings.clear_cache"));
        EXPECT_EQ(settings->statusFace(), TeskFont::PrimaryFont());
        EXPECT_EQ(settings->getMenuBar()->title(), text("peekmenu.settings").toUpper());
        // Screens not shown follow at once too.
        EXPECT_EQ(english->getMenuBar()->title(), text("peekmenu.sets_english"));
        // The two status lines keep their texts until the next showing.
        EXPECT_EQ(settings->txtDBLastUpdated(), ageLine);
        EXPECT_EQ(settings->txtCacheSize(), sizeLine);
    }

    // The flag already selected changes nothing.
    int changes = 0;
    // Registered only after the loop, so the six changes made there are not counted.
    LocaleLang::getInstance()->addEventListener(LocaleLang::EVENT_LANG_CHANGED, app, [&](const Event &) { ++changes; });
    tap(flags().at(order.indexOf("ja")));
    EXPECT_EQ(changes, 0);

    // The size line's label follows at the next showing.
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    settle();
    ASSERT_NO_FATAL_FAILURE(open());
    // The expected label is the Japanese one, as "ja" was the last flag tapped.
    EXPECT_TRUE(settings->txtCacheSize().startsWith(LocaleLang::localize("settings.cache_size") + ": "));
}

TEST_F(Settings, SwitchesShowTheStoredValuesAndWriteEveryChange)
{
    // The two values differ on purpose: if the screen mixed up the two switches, both checks below
    // would fail.
    PlatformServices::nativeDefaults().setBoolean("collection_include_variants", true);
    PlatformServices::nativeDefaults().setBoolean("collection_include_secrets", false);
    writes.clear();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(settings->variantToggle());
    EXPECT_FALSE(settings->secretToggle());
    // Compared with the app's flag and not with a fixed value, since this test never sets the
    // cache switch.
    EXPECT_EQ(settings->cacheToggle(), Mirabind::CACHE_ENABLED);

    writes.clear();
    tapVisible(toggle(0));
    tapVisible(toggle(1));
    // One entry for each tap, in tap order, each the opposite of the value stored above. Comparing
    // the whole list also rules out extra writes, for example to the cache switch.
    EXPECT_EQ(writes, (QStringList{"collection_include_variants=false", "collection_include_secrets=true"}));
    EXPECT_FALSE(Mirabind::COLLECTION_INCLUDE_VARIANTS);
    EXPECT_TRUE(Mirabind::COLLECTION_INCLUDE_SECRETS);
}

TEST_F(Settings, ClearingDeletesOnlyTheTwoCacheFoldersAndFlipsTheSwitchOnce)
{
    // Each row holds the complete log expected from one clearing. The switch ends where it began,
    // so both starting positions are needed to see the two orders of events.
    const struct
    {
        const char *what;
        bool cacheOn;
        QStringList writes;
    } rows[] = {
        // "clear_cache" comes from inside the write that turns the cache off.
        {"caching on: off now, on again later", true, {"clear_cache", "enable_cache=false", "enable_cache=true"}},
        {"caching off: on now, off again later", false, {"enable_cache=true", "clear_cache", "enable_cache=false"}},
    };
    const QString storageDir = AppConfig::instance().storageDir();
    // Neighbours that a too broad deletion would take along: another folder under cache, a folder
    // beside cache, and one whose name merely begins with "logos".
    const QStringList outside = {storageDir + "/cache/other/keep.png", storageDir + "/json/keep.json",
                                 storageDir + "/cache/logos-old/keep.png"};
    ASSERT_NO_FATAL_FAILURE(open());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        PlatformServices::nativeDefaults().setBoolean("enable_cache", row.cacheOn);
        ASSERT_EQ(Mirabind::CACHE_ENABLED, row.cacheOn);
        // The pictures the app saved so far are written before the folders are filled.
        ASSERT_TRUE(waitFor([&] { return app->teskWorker->idle(); }, 10000));
        QDir(Mirabind::LOGO_CACHE_DIR()).removeRecursively();
        QDir(Mirabind::CARD_CACHE_DIR()).removeRecursively();
        // The three sizes add up to 1000 + 500 + 36 = 1536 bytes, which is 1.5 times 1024 and so
        // reads "1.50Kb". The file in "deeper" is only counted if the size is taken through
        // subfolders.
        ASSERT_NO_FATAL_FAILURE(writeFile(Mirabind::LOGO_CACHE_DIR() + "/a.png", 1000));
        ASSERT_NO_FATAL_FAILURE(writeFile(Mirabind::CARD_CACHE_DIR() + "/b.png", 500));
        ASSERT_NO_FATAL_FAILURE(writeFile(Mirabind::CARD_CACHE_DIR() + "/deeper/c.png", 36));
        for (const QString &path : outside)
            ASSERT_NO_FATAL_FAILURE(writeFile(path, 10));
        navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
        settle();
        ASSERT_NO_FATAL_FAILURE(open());
        if (!row.cacheOn) {
            // Nothing else is saved now: the size is that of these files alone.
            EXPECT_EQ(settings->cacheSize(), 1536);
            EXPECT_EQ(settings->txtCacheSize(), "Cache Size: 1.50Kb");
        }

        // Logos the series screen downloaded again are saved before the clearing, not after it.
        ASSERT_TRUE(waitFor([&] { return app->teskWorker->idle(); }, 10000));
        // Emptied after the wait and right before the tap, so the log holds nothing from the setup
        // of this row.
        writes.clear();
        tapVisible(button(2));
        ASSERT_NO_FATAL_FAILURE(answer(ScreenSettings::CLEAR_CACHE));
        // The folders themselves must be gone, not just their files.
        EXPECT_FALSE(QFileInfo::exists(Mirabind::LOGO_CACHE_DIR()));
        EXPECT_FALSE(QFileInfo::exists(Mirabind::CARD_CACHE_DIR()));
        for (const QString &path : outside)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(settings->txtCacheSize(), "Cache Size: " + MathUtils::bytesToString(0));
        // Only the first flip is due by now. With caching on that is two entries, "clear_cache"
        // and "enable_cache=false"; with caching off it is just "enable_cache=true".
        EXPECT_EQ(writes, row.writes.mid(0, row.cacheOn ? 2 : 1));
        // The flip back comes later without another tap, so the remaining entries are waited for:
        // one with caching on, two with caching off.
        ASSERT_TRUE(waitFor([&] { return writes.size() == 3; }, 3000));
        EXPECT_EQ(writes, row.writes);
        EXPECT_EQ(Mirabind::CACHE_ENABLED, row.cacheOn);
        EXPECT_EQ(settings->cacheToggle(), row.cacheOn);
    }
}

TEST_F(Settings, ClearingWithoutAnyCacheFolderStillFlipsAndShowsZero)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Pictures the screens behind downloaded may still be on their way to the cache folders.
    const auto writerIdle = [] { return Mirabind::instance->teskWorker->idle(); };
    // The folders may be removed only once the worker is idle, as a picture saved afterwards could
    // bring them back.
    ASSERT_TRUE(waitFor(writerIdle));
    QDir(Mirabind::LOGO_CACHE_DIR()).removeRecursively();
    QDir(Mirabind::CARD_CACHE_DIR()).removeRecursively();
    // Fixes the starting position, and with it the log expected below: off first, then on again.
    PlatformServices::nativeDefaults().setBoolean("enable_cache", true);
    settle();
    ASSERT_TRUE(waitFor(writerIdle));
    writes.clear();
    settings->onTapCache();
    ASSERT_NO_FATAL_FAILURE(answer(ScreenSettings::CLEAR_CACHE));
    EXPECT_EQ(settings->txtCacheSize(), "Cache Size: " + MathUtils::bytesToString(0));
    ASSERT_TRUE(waitFor([&] { return writes.size() == 3; }, 3000));
    EXPECT_EQ(writes, (QStringList{"clear_cache", "enable_cache=false", "enable_cache=true"}));
}

TEST_F(Settings, CancelOrTheCrossChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(writeFile(Mirabind::CARD_CACHE_DIR() + "/b.png", 500));
    // Confirming a refresh replaces this cache object, so an unchanged pointer shows that the
    // refresh did not run.
    TextureCache *cards = Mirabind::cardCache;
    for (const QString &label : {ScreenSettings::CANCEL, QString()}) {
        // Refresh and clear cache only: button 1 opens the reset dialog, which answer() does not
        // handle.
        for (int which : {0, 2}) {
            SCOPED_TRACE(QString("%1 on button %2").arg(label.isEmpty() ? "cross" : label).arg(which).toStdString());
            writes.clear();
            tapVisible(button(which));
            ASSERT_NO_FATAL_FAILURE(answer(label));
            EXPECT_FALSE(topAlert());
            EXPECT_TRUE(writes.isEmpty());
            EXPECT_TRUE(QFileInfo::exists(Mirabind::CARD_CACHE_DIR() + "/b.png"));
            EXPECT_FALSE(app->loadingShown());
            EXPECT_EQ(Mirabind::cardCache, cards);
            EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SETTINGS);
        }
    }
}

TEST_F(Settings, TheResetButtonOpensANewResetDialogEachTime)
{
    ASSERT_NO_FATAL_FAILURE(open());
    tapVisible(button(1));
    // A QPointer turns null when its object is deleted, which is how the check after closing can
    // tell that the dialog is gone.
    QPointer<ModalResetCollection> first = qobject_cast<ModalResetCollection *>(app->popUpLayer()->topChild());
    ASSERT_TRUE(first);
    first->closeModal(false, true);
    settle();
    EXPECT_FALSE(first); // disposed on close
    tapVisible(button(1));
    EXPECT_TRUE(qobject_cast<ModalResetCollection *>(app->popUpLayer()->topChild()));
}

TEST_F(Settings, ClearDirectoryRefusesAnythingButAFolderInsideTheStorage)
{
    const QString storageDir = AppConfig::instance().storageDir();
    testsupport::ScratchDir elsewhere;
    ASSERT_NO_FATAL_FAILURE(writeFile(elsewhere.file("victim/keep.txt"), 3));
    ASSERT_NO_FATAL_FAILURE(writeFile(storageDir + "/plain.txt", 3));
    ASSERT_NO_FATAL_FAILURE(writeFile(storageDir + "/cache/cards/x.png", 3));
    ASSERT_TRUE(QFile::link(elsewhere.file("victim"), storageDir + "/cache/link"));
    // The rows run in order on the same files. The cache folder comes last because its removal
    // takes away x.png, which the relative path row needs as its survivor. An empty survivor means
    // there is no file to look for. The ".." row builds a path that starts with the storage folder
    // as text but leads to the victim folder outside.
    const struct
    {
        const char *what;
        QString path;
        bool removed;
        QString survivor;
    } rows[] = {
        {"an empty path (the working folder)", QString(), false, {}},
        {"a relative path", "cache/cards", false, storageDir + "/cache/cards/x.png"},
        {"the storage folder itself", storageDir, false, storageDir + "/plain.txt"},
        {"a folder outside the storage", elsewhere.file("victim"), false, elsewhere.file("victim/keep.txt")},
        {"a link inside to a folder outside", storageDir + "/cache/link", false, elsewhere.file("victim/keep.txt")},
        {"a way out through ..", storageDir + "/cache/" + QDir(storageDir + "/cache").relativeFilePath(elsewhere.file("victim")),
         false, elsewhere.file("victim/keep.txt")},
        {"a file", storageDir + "/plain.txt", false, storageDir + "/plain.txt"},
        {"a missing folder", storageDir + "/cache/none", false, {}},
        {"a cache folder", storageDir + "/cache/cards", true, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ScreenSettings::clearDirectory(row.path), row.removed);
        // The return value alone could hide a deletion, so a file that had to stay is looked up as
        // well.
        if (!row.survivor.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(row.survivor));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(storageDir + "/cache/cards"));
    // A missing folder counts as zero bytes and not as an error.
    EXPECT_EQ(ScreenSettings::getDirectorySize(storageDir + "/cache/none"), 0);
}

TEST_F(Settings, RefreshReplacesTheCachesAndHoldsTheOverlayUntilTheCatalogueIsBack)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const double before = Mirabind::database->last_updated;
    TextureCache *logos = Mirabind::logoCache;
    TextureCache *thumbs = Mirabind::thumbCache;
    TextureCache *cards = Mirabind::cardCache;
    // Kept to check that the new card cache takes over the old one's limit while starting empty.
    const int cardLimit = cards->maxUnretainedTextures();
    tapVisible(button(0));
    TeskAlert *alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Refresh Database?");
    EXPECT_EQ(alert->message(), "This will connect to Mirabind and download new set information");
    // Looked at before the event loop runs again: the gateway may answer within a turn.
    alert->choose(int(alert->labels().indexOf(ScreenSettings::REFRESH)));
    EXPECT_NE(Mirabind::logoCache, logos);
    EXPECT_NE(Mirabind::thumbCache, thumbs);
    EXPECT_NE(Mirabind::cardCache, cards);
    EXPECT_EQ(Mirabind::cardCache->maxUnretainedTextures(), cardLimit);
    EXPECT_EQ(Mirabind::cardCache->size(), 0);
    EXPECT_TRUE(app->loadingShown());

    // The splash covers the settings while the series come again, then leaves them shown.
    ASSERT_TRUE(waitFor([&] { return !app->loadingShown() && navigator->activeScreenID() == TeskScreen::SCREEN_SETTINGS; },
                        20000));
    // Equal is accepted too, so the check only demands that the time has not gone back.
    EXPECT_GE(Mirabind::database->last_updated, before);
    EXPECT_TRUE(settings->txtDBLastUpdated().startsWith("Last Updated: "));
    EXPECT_TRUE(settings->txtDBLastUpdated().endsWith(" ago"));
    EXPECT_FALSE(settings->txtDBLastUpdated().contains("N/A"));

    // A later load no longer touches the overlay.
    app->setShowLoading(true);
    // Sent by hand in place of a real load. If the refresh were still listening for it, it would
    // take down the overlay that has just been put up.
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOADED);
    settle();
    EXPECT_TRUE(app->loadingShown());
    app->setShowLoading(false);
}

} // namespace
