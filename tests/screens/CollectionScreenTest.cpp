// The collection overview: the tree's branch rule and the bar's figures as tables, then the
// real screen against the demo catalogue, tapped as a collector would; with its gallery pictures.
#include "ScreensFixture.h"

#include "core/AppConfig.h"
#include "modals/ModalCollectionSettings.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenCollection.h"
#include "screens/ScreenSetDetail.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/renderers/CollectionSeriesListRenderer.h"
#include "ui/renderers/CollectionSetListRenderer.h"
#include "ui/renderers/CollectionTreeModel.h"
#include "ui/renderers/TreeItemRenderer.h"
#include "utils/LocaleLang.h"
#include "workers/TeskWorker.h"

using testsupport::waitFor;

namespace {

QStringList visible(const CollectionTreeModel &tree)
{
    QStringList names;
    for (const QVariant &item : tree.visibleItems())
        names << item.toString();
    return names;
}

// Series "A", "B" with sets "a1", "a2", "b1"; "C" has no sets.
void fill(CollectionTreeModel &tree)
{
    tree.setHierarchy(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        [](const QVariant &item) {
            if (item.toString() == QLatin1String("A"))
                return QVariantList{QStringLiteral("a1"), QStringLiteral("a2")};
            if (item.toString() == QLatin1String("B"))
                return QVariantList{QStringLiteral("b1")};
            return QVariantList{};
        },
        [](const QVariant &item) { return item.toString().size() == 1 && item.toString().at(0).isUpper(); });
}

// A row's tap as the row does it: triggered with the branch rule, then selected.
void tapItem(CollectionTreeModel &tree, const QString &name)
{
    const QVariant item(name);
    const bool branch = name.size() == 1 && name.at(0).isUpper();
    TreeItemRenderer::branchTap(tree, item, branch, tree.isOpen(item));
    tree.selectItem(item);
}

} // namespace

TEST(CollectionTree, BranchRule)
{
    const struct
    {
        const char *what;
        QStringList taps;
        QStringList shown;
    } cases[] = {
        {"closed at first", {}, {"A", "B", "C"}},
        {"a tap opens a branch", {"A"}, {"A", "a1", "a2", "B", "C"}},
        {"a second tap closes it", {"A", "A"}, {"A", "B", "C"}},
        {"two branches stay open side by side", {"A", "B"}, {"A", "a1", "a2", "B", "b1", "C"}},
        {"tapping an open branch closes the selected one first", {"A", "B", "A"}, {"A", "B", "C"}},
        {"a selected leaf is no branch to close", {"A", "B", "a1", "B"}, {"A", "a1", "a2", "B", "C"}},
        {"a leaf tap changes no branch", {"A", "a2"}, {"A", "a1", "a2", "B", "C"}},
        {"a series without sets opens to nothing", {"C"}, {"A", "B", "C"}},
    };
    for (const auto &c : cases) {
        CollectionTreeModel tree;
        fill(tree);
        for (const QString &tap : c.taps)
            tapItem(tree, tap);
        EXPECT_EQ(visible(tree), c.shown) << c.what;
    }

    // A new hierarchy starts closed, with nothing selected.
    CollectionTreeModel tree;
    fill(tree);
    tapItem(tree, "A");
    fill(tree);
    EXPECT_EQ(visible(tree), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(tree.selectedItem().isValid());

    // Unless it keeps the open state: open branches stay open, the selection stays.
    tapItem(tree, "A");
    tapItem(tree, "B");
    tree.setHierarchy({QStringLiteral("B"), QStringLiteral("C")}, [](const QVariant &item) {
        return item.toString() == QLatin1String("B") ? QVariantList{QStringLiteral("b1"), QStringLiteral("b2")} : QVariantList{};
    }, [](const QVariant &item) { return item.toString().size() == 1; }, CollectionTreeModel::OpenState::Keep);
    EXPECT_EQ(visible(tree), (QStringList{"B", "b1", "b2", "C"}));
    EXPECT_EQ(tree.selectedItem().toString(), "B");
}

TEST(CollectionTree, FiguresCountOnlySetsWithAnOwnedCard)
{
    using Tally = ScreenCollection::SetTally;
    const QList<Tally> sets = {{0, 11, 3, 100}, {0, 12, 0, 50}, {1, 21, 0, 80}, {2, 31, 7, 20}, {2, 32, 1, 10}};
    const struct
    {
        const char *what;
        QList<double> owning;
        bool showUncollected;
        double owned;
        double total;
        QList<int> noted;
    } cases[] = {
        {"nothing owned", {}, false, 0, 0, {}},
        {"one set", {11}, false, 3, 100, {0}},
        {"sets of two series, each series noted once", {11, 31, 32}, false, 11, 130, {0, 2}},
        {"a set whose cards are not loaded counts with 0 owned", {21}, false, 0, 80, {1}},
        {"showing every series notes none", {11, 31}, true, 10, 120, {}},
    };
    for (const auto &c : cases) {
        const auto figures = ScreenCollection::tallyFigures(
            sets, [&](double id) { return c.owning.contains(id); }, c.showUncollected);
        EXPECT_EQ(figures.owned, c.owned) << c.what;
        EXPECT_EQ(figures.total, c.total) << c.what;
        EXPECT_EQ(figures.notedSeries, c.noted) << c.what;
    }
    EXPECT_EQ(CollectionSetListRenderer::countTextOf(12, 98), "12/98");
    EXPECT_EQ(CollectionSetListRenderer::countTextOf(1234, 5000), "1234/5000");
}

namespace {

class CollectionScreen : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        screen = qobject_cast<ScreenCollection *>(navigator->getScreen(TeskScreen::SCREEN_COLLECTION));
        ASSERT_TRUE(screen);
    }
    void open()
    {
        navigator->replaceScreen(TeskScreen::SCREEN_COLLECTION);
        settle();
    }
    // Signed in as a collector the gateway knows: the collection's updates are answered.
    void signIn()
    {
        AMFLoader loader(gateway->baseUrl(), 20);
        AMFLoaderEventPtr outcome;
        loader.makeRequest("TeskUser.register", {"kai", "kai@example.org", "a long pass"},
                           [&](const AMFLoaderEventPtr &e) { outcome = e; });
        ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000));
        const QVariantMap params = outcome->params.toMap();
        Mirabind::user->setUserData(params.value("user").toMap(), params.value("sessionid").toString(), false);
        ASSERT_TRUE(Mirabind::user->loggedIn());
    }
    QList<CollectionSeriesListRenderer *> seriesRows() { return itemsOf<CollectionSeriesListRenderer>(screen); }
    QList<CollectionSetListRenderer *> setRows() { return itemsOf<CollectionSetListRenderer>(screen); }
    // A toast is the pop-up that is neither an alert nor a dialog.
    bool toastShown()
    {
        const QList<QQuickItem *> popUps = app->popUpLayer()->children();
        return std::any_of(popUps.begin(), popUps.end(), [](QQuickItem *p) {
            return !qobject_cast<TeskAlert *>(p) && !qobject_cast<TeskModal *>(p);
        });
    }
    // Owns the first n cards of the set, once its cards are in.
    void own(TeskSet *set, int n)
    {
        set->cards();
        ASSERT_TRUE(waitFor([&] { return set->cardsLoaded(); }, 20000));
        const QList<TeskCard *> cards = set->cards();
        for (int i = 0; i < n && i < cards.size(); ++i)
            cards.at(i)->setInCollection(true);
        settle();
        dismissAlerts();
    }
    void shoot(const QString &name)
    {
        settle();
        waitFor([&] { return !toastShown(); }, 10000);
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(screen);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        saveShot(name);
    }

    ScreenCollection *screen = nullptr;
};

} // namespace

TEST_F(CollectionScreen, FirstShowingOffersSignInOnceAndLoadsEverySet)
{
    ASSERT_FALSE(Mirabind::user->loggedIn());
    open();
    EXPECT_TRUE(Mirabind::database->hasDoneFullLoad);
    EXPECT_TRUE(toastShown());
    TeskAlert *alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LocaleLang::localize("carddetail.collection_local_warning_title"));
    EXPECT_EQ(alert->labels(), (QStringList{LocaleLang::localize("account.signin"),
                                            LocaleLang::localize("carddetail.collection_local_affirmative")}));
    // Written before the alert shows, so a kill meanwhile does not ask again.
    EXPECT_EQ(app->getApplicationData(ScreenCollection::SHOWN_COLLECTION_LOGIN).toBool(), true);
    shoot("collection-signed-out");
    alert->choose(1);
    settle();
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_COLLECTION);

    // Leaving and coming back: no toast, no alert.
    ASSERT_TRUE(waitFor([&] { return !toastShown(); }, 10000));
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    settle();
    open();
    EXPECT_FALSE(topAlert());
    EXPECT_FALSE(toastShown());
}

TEST_F(CollectionScreen, SignedInSeesNoPrompt)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    settle();
    open();
    EXPECT_FALSE(topAlert());
    EXPECT_TRUE(app->getApplicationData(ScreenCollection::SHOWN_COLLECTION_LOGIN).isNull());
}

TEST_F(CollectionScreen, TreeFollowsTapsFiguresAndTheSetting)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.setBoolean(ScreenCollection::SHOW_UNCOLLECTED, true);
    open();
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    settle();
    const QList<TeskSeries *> english = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH);
    ASSERT_GE(english.size(), 2);
    EXPECT_FALSE(screen->totalShown()) << "nothing owned yet";
    EXPECT_EQ(seriesRows().size(), std::min<qsizetype>(english.size(), seriesRows().size()));
    ASSERT_FALSE(seriesRows().isEmpty());
    EXPECT_TRUE(setRows().isEmpty()) << "every branch starts closed";
    // The full load fetched the series' ids as sets too; their logos stay.
    EXPECT_FALSE(seriesRows().first()->logoSource().isEmpty());
    shoot("collection-closed");

    // A tap on the first series opens its sets under it; a set row opens the set.
    TeskSeries *first = english.first();
    tap(seriesRows().first());
    const QList<CollectionSetListRenderer *> rows = setRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first()->set(), first->sets().first());
    EXPECT_EQ(rows.first()->nameText(), first->sets().first()->name);
    shoot("collection-series-open");
    tap(rows.first());
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
    auto *setDetail = qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL));
    ASSERT_TRUE(setDetail);
    EXPECT_EQ(setDetail->set(), first->sets().first());
    navigator->popScreen();
    settle();
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_COLLECTION);

    // Owned cards in the second series' newest set fill the bar and that set's row.
    TeskSeries *second = english.at(1);
    TeskSet *owned = second->sets().first();
    ASSERT_NO_FATAL_FAILURE(own(owned, 3));
    EXPECT_TRUE(screen->totalShown());
    ASSERT_GT(owned->cards_have(), 0);
    EXPECT_EQ(screen->haveText(), QString::number(qint64(owned->cards_have())));
    EXPECT_EQ(screen->needText(), QString::number(qint64(owned->cards_total())));

    // Uncollected sets hidden through the header's settings: only the second series remains,
    // with only that set.
    screen->getMenuBar()->events()->dispatchEvent(TeskMenuBar::TAPPED_SETTINGS);
    settle();
    QList<ModalCollectionSettings *> dialogs;
    for (QQuickItem *popUp : app->popUpLayer()->children()) {
        if (auto *dialog = qobject_cast<ModalCollectionSettings *>(popUp))
            dialogs << dialog;
    }
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first()->showSetsGroup());
    dialogs.first()->setShowUncollected(false);
    dialogs.first()->closeModal();
    // The tree is rebuilt on a later turn of the event loop, not by the close itself.
    waitFor(
        [&] {
            settle();
            const QList<CollectionSeriesListRenderer *> shown = seriesRows();
            return shown.size() == 1 && shown.first()->series() == second;
        },
        5000);
    ASSERT_EQ(seriesRows().size(), 1);
    EXPECT_EQ(seriesRows().first()->series(), second);
    tap(seriesRows().first());
    ASSERT_EQ(setRows().size(), 1);
    EXPECT_EQ(setRows().first()->set(), owned);
    EXPECT_EQ(setRows().first()->countText(), screen->haveText() + "/" + screen->needText());
    EXPECT_EQ(setRows().first()->percentage(), int(TeskSet::percentage(owned->cards_have(), owned->cards_total())));

    shoot("collection-owned-only");
    defaults.setBoolean(ScreenCollection::SHOW_UNCOLLECTED, true);
}

// Counting variants changes the set rows and the bar, and the series rings follow at once: the
// open branch stays open, and the rings agree after leaving and coming back too.
TEST_F(CollectionScreen, ACountingSwitchChangeMovesTheSeriesRingsWithTheSetRows)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    PlatformServices::nativeDefaults().setBoolean(ScreenCollection::SHOW_UNCOLLECTED, true);
    open();
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    settle();
    TeskSeries *series = nullptr;
    TeskSet *owned = nullptr;
    for (TeskSeries *s : Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH)) {
        if (!s->sets().isEmpty() && s->sets().first()->variant_count > 0) {
            series = s;
            owned = s->sets().first();
            break;
        }
    }
    ASSERT_TRUE(owned) << "a set with variants";
    // Its variants, none of their cards: the percentage counts them only with the switch on.
    owned->cards();
    ASSERT_TRUE(waitFor([&] { return owned->cardsLoaded(); }, 20000));
    for (TeskCard *card : owned->cards()) {
        for (TeskCard *variant : card->variants())
            variant->setInCollection(true);
    }
    settle();
    dismissAlerts();
    ASSERT_TRUE(waitFor([&] { settle(); return !seriesRows().isEmpty(); }, 5000));
    CollectionSeriesListRenderer *seriesRow = nullptr;
    for (CollectionSeriesListRenderer *row : seriesRows()) {
        if (row->series() == series)
            seriesRow = row;
    }
    ASSERT_TRUE(seriesRow);
    tap(seriesRow);
    ASSERT_FALSE(setRows().isEmpty());
    const auto shownMean = [&] {
        QList<double> percentages;
        for (TeskSet *set : series->sets())
            percentages << set->collectionPercentage();
        return int(TeskSeries::meanPercentage(percentages));
    };
    const auto ownedRow = [&]() -> CollectionSetListRenderer * {
        for (CollectionSetListRenderer *row : setRows()) {
            if (row->set() == owned)
                return row;
        }
        return nullptr;
    };
    const auto seriesRing = [&] {
        for (CollectionSeriesListRenderer *row : seriesRows()) {
            if (row->series() == series)
                return row->percentage();
        }
        return -1;
    };
    ASSERT_TRUE(ownedRow());
    EXPECT_EQ(ownedRow()->percentage(), 0);
    const int before = seriesRing();
    EXPECT_EQ(before, shownMean());

    const auto settings = [&]() -> ModalCollectionSettings * {
        screen->getMenuBar()->events()->dispatchEvent(TeskMenuBar::TAPPED_SETTINGS);
        settle();
        for (QQuickItem *popUp : app->popUpLayer()->children()) {
            if (auto *dialog = qobject_cast<ModalCollectionSettings *>(popUp))
                return dialog;
        }
        return nullptr;
    };
    ModalCollectionSettings *dialog = settings();
    ASSERT_TRUE(dialog);
    dialog->setIncludeVariants(true);
    const int counted = int(TeskSet::percentage(owned->cards_have(), owned->cards_total()));
    ASSERT_GT(counted, 0);
    EXPECT_TRUE(waitFor([&] { settle(); return ownedRow() && ownedRow()->percentage() == counted; }, 5000))
        << "the branch stays open and its set row counts anew";
    ASSERT_TRUE(ownedRow());
    EXPECT_EQ(ownedRow()->countText(), screen->haveText() + "/" + screen->needText());
    const int after = shownMean();
    ASSERT_NE(after, before);
    EXPECT_EQ(seriesRing(), after);

    // Leaving and coming back shows the same ring.
    dialog->closeModal();
    settle();
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    settle();
    open();
    ASSERT_TRUE(waitFor([&] { settle(); return seriesRing() >= 0; }, 5000));
    EXPECT_EQ(seriesRing(), after);

    // And back without variants, with the branch closed.
    dialog = settings();
    ASSERT_TRUE(dialog);
    dialog->setIncludeVariants(false);
    EXPECT_TRUE(waitFor([&] { settle(); return seriesRing() == before; }, 5000));
    dialog->closeModal();
    settle();
}

// A row learns the store whose loads it shows from the tree it is in, which its view may hand it
// after the item: a set asked for again turns the row's spinner on.
TEST_F(CollectionScreen, ASetRowSpinsWhileItsSetLoadsAgainAndStopsWhenItHasCome)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    open();
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    settle();
    ASSERT_FALSE(seriesRows().isEmpty());
    tap(seriesRows().first());
    ASSERT_FALSE(setRows().isEmpty());
    CollectionSetListRenderer *row = setRows().first();
    ASSERT_TRUE(row->set());
    EXPECT_FALSE(row->loading());

    QList<bool> seen;
    QObject::connect(row, &CollectionSetListRenderer::loadingChanged, row, [&] { seen << row->loading(); });
    // Without its file the store asks the server for the set again.
    const QString file = QDir(AppConfig::instance().storageDir())
                             .filePath(QStringLiteral("json/sets/%1.json").arg(qint64(row->set()->id)));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(file); }, 20000)) << qPrintable(file);
    ASSERT_TRUE(waitFor([&] { return app->teskWorker->idle(); }, 10000));
    ASSERT_TRUE(QFile::remove(file));
    Mirabind::database->loadCardsForSet(row->set()->id);
    ASSERT_TRUE(waitFor([&] { return !seen.isEmpty(); }, 20000));
    EXPECT_TRUE(seen.first());
    // ...and stops once the set has come.
    ASSERT_TRUE(waitFor([&] { return !row->loading(); }, 20000));
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_FALSE(Mirabind::database->isSetLoading(row->set()->id));
}
