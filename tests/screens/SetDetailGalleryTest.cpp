// Renders the set detail in both views and both card languages, the empty filters, the search
// panel and the dialogs into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "modals/ModalCollectionSettings.h"
#include "modals/ModalResetCollection.h"
#include "modals/ModalSetValuation.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenSetDetail.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

class SetDetailGallery : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        screen = qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL));
        ASSERT_TRUE(screen);
    }
    void shot(const QString &name)
    {
        settle();
        // The wait's result is not checked: after ten seconds the picture is taken with whatever
        // has arrived. The search starts at the app, so images in dialogs count as well.
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(app);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        // Let the floating panel's fade and the header's tween end.
        waitFor([] { return false; }, 800);
        saveShot(name);
    }
    void open(double language)
    {
        TeskSet *set = Mirabind::database->getSeries(language).first()->sets().first();
        app->showSet(set);
        // Both conditions are needed: a screen that is not loading may still be empty, and a
        // picture of it would show no cards.
        ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->cardsModel()->count() > 0; }, 20000));
    }

    ScreenSetDetail *screen = nullptr;
};

} // namespace

TEST_F(SetDetailGallery, ViewsFiltersSearchAndDialogs)
{
    ASSERT_NO_FATAL_FAILURE(open(TeskDB::LANGUAGE_ENGLISH));
    const QList<TeskCard *> cards = screen->set()->cards();
    // Two owned cards give the Have view something to show. Ticking as a guest brings a caution,
    // which is dismissed before the picture.
    cards[1]->setInCollection(true);
    cards[4]->setInCollection(true);
    dismissAlerts();
    shot("set-detail-grid-english");
    screen->setFilterIndex(SetCardFilter::Have);
    screen->onTapToggle();
    shot("set-detail-list-have-english");
    // Back to the grid, so that the pictures that follow do not depend on this one.
    screen->onTapToggle();

    // Both filters with nothing in view.
    for (TeskCard *card : cards)
        card->setInCollection(false);
    // Unticking does not filter the view again by itself. Going to All and back to Have makes the
    // filter run on the now empty collection.
    screen->setFilterIndex(SetCardFilter::All);
    screen->setFilterIndex(SetCardFilter::Have);
    shot("set-detail-have-empty");
    for (TeskCard *card : cards)
        card->setInCollection(true);
    screen->setFilterIndex(SetCardFilter::Need);
    shot("set-detail-need-empty");
    screen->setFilterIndex(SetCardFilter::All);

    screen->showSearch();
    // The start of the first card's own name is sure to match at least that card, whatever the
    // catalogue holds.
    screen->setSearchText(cards[0]->name.left(3));
    shot("set-detail-search");
    screen->hideSearch();

    screen->onTapCollectionTile();
    shot("dialog-collection-settings-set");
    dismissAlerts();
    // dismissAlerts() leaves the settings dialog standing, so what remains on the layer is closed
    // here.
    for (QQuickItem *item : app->popUpLayer()->children()) {
        if (auto *dialog = qobject_cast<TeskModal *>(item))
            dialog->closeModal(false, true);
    }
    settle();

    auto *overview = ModalCollectionSettings::create(true);
    app->showModal(overview);
    shot("dialog-collection-settings");
    overview->closeModal(false, true);

    auto *reset = ModalResetCollection::create(app->context());
    app->showModal(reset);
    shot("dialog-reset-collection");
    reset->closeModal(false, true);
    settle();

    screen->onTapValueTile();
    shot("dialog-valuation-disclaimer");
    // Two alerts come one after the other, and the first button of each leads on. Only then is the
    // valuation dialog looked up and its figures awaited.
    ASSERT_TRUE(topAlert());
    topAlert()->choose(0);
    settle();
    ASSERT_TRUE(topAlert());
    topAlert()->choose(0);
    ModalSetValuation *valuation = nullptr;
    for (QQuickItem *item : app->popUpLayer()->children()) {
        if (auto *dialog = qobject_cast<ModalSetValuation *>(item))
            valuation = dialog;
    }
    ASSERT_TRUE(valuation);
    // The overlay must be gone as well, or it would lie over the figures in the picture.
    ASSERT_TRUE(waitFor([&] { return valuation->valuesModel()->count() > 0 && !app->loadingShown(); }, 20000));
    shot("dialog-set-valuation");
    valuation->closeModal(false, true);
    settle();

    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    // The set detail is left before the Japanese set opens, so the screen is shown anew under the
    // new language.
    navigator->popScreen();
    ASSERT_NO_FATAL_FAILURE(open(TeskDB::LANGUAGE_JAPANESE));
    shot("set-detail-grid-japanese");
    screen->onTapToggle();
    shot("set-detail-list-japanese");
    screen->onTapToggle();
}
