// Renders the card detail with each drawer page, the price history and the variant dialog, in
// English and in Japanese, into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "PictureChecks.h"

#include "modals/ModalVariantDetail.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenCardDetail.h"
#include "ui/CardPriceHistoryPanel.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

// One card per language is taken through the states of the screen, from the swipe guide to the
// variant dialog. shootAll drives the screen and calls shot in each state; shot waits, checks that
// the state is the meant one, then saves the picture.
class CardDetailGallery : public ScreensFixture
{
protected:
    // The picture once the pictures have come and the motions ended; it must show the card
    // detail with the pop-ups meant (a modal counts with its backdrop) and the texts it is about.
    void shot(const QString &name, const QStringList &texts, int popUps = 0)
    {
        // shootAll calls shot many times, so the name in a failure message tells which picture it
        // belongs to.
        SCOPED_TRACE(name.toStdString());
        settle();
        waitFor(
            [&] {
                // The loaders are collected again on each poll, as settling may have created more.
                // A page without loaders passes at once, because none_of is true for an empty
                // list.
                settle();
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(window->contentItem());
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        // The condition stays false on purpose, so the wait runs its full 400 ms and keeps
        // settling meanwhile.
        waitFor([&] { settle(); return false; }, 400); // motions end
        EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
        EXPECT_EQ(app->popUpLayer()->children().size(), popUps);
        EXPECT_FALSE(app->loadingShown());
        EXPECT_TRUE(pictures::hasContent(window->grabWindow()));
        EXPECT_EQ(pictures::missingTexts(window->contentItem(), texts), QStringList())
            << pictures::shownTexts(window->contentItem()).join(" | ").toStdString();
        saveShot(name);
    }
    // Returns the first card that has variants and hands out its whole set, so the pager has
    // neighbours to show. When nothing is found the result is null and the list is left untouched.
    TeskCard *cardWithVariants(double language, QList<TeskCard *> *list)
    {
        for (TeskSeries *series : Mirabind::database->getSeries(language)) {
            for (TeskSet *set : series->sets()) {
                // Called for its effect: the result is dropped here and read again once the set
                // reports its cards loaded.
                set->cards();
                waitFor([&] { return set->cardsLoaded() && catalogueIdle(); }, 20000);
                for (TeskCard *card : set->cards()) {
                    if (!card->variants().isEmpty()) {
                        *list = set->cards();
                        return card;
                    }
                }
            }
        }
        return nullptr;
    }
    void shootAll(double language, const QString &suffix)
    {
        QList<TeskCard *> cards;
        TeskCard *card = cardWithVariants(language, &cards);
        // A failed ASSERT leaves this method only, so the test body still goes on to the next
        // language.
        ASSERT_TRUE(card);
        auto *screen = qobject_cast<ScreenCardDetail *>(navigator->getScreen(TeskScreen::SCREEN_CARD_DETAIL));
        app->showCard(card, cards);
        settle();
        const QString name = card->name;
        // The guide shows once, so the pass for the second language is expected to skip this
        // picture.
        if (screen->swipeGuideVisible()) {
            shot("card-detail-swipe-guide" + suffix, {name});
            screen->dismissSwipeGuide();
        }
        waitFor([&] { return card->prices().has_value(); }, 10000);
        shot("card-detail" + suffix, {name});
        EXPECT_FALSE(screen->swipeGuideVisible());
        screen->onPanelTouched();
        waitFor([&] { return screen->isDrawerOpen(); });
        shot("card-detail-info" + suffix, {name});
        EXPECT_TRUE(screen->isDrawerOpen());
        screen->selectTab(1);
        shot("card-detail-prices" + suffix, {"$", "¥", "€"}); // a price in each currency
        EXPECT_EQ(screen->selectedTab(), 1);
        // The prices are optional, so their presence is tested before the list inside is touched.
        if (card->prices() && !card->prices()->isEmpty()) {
            screen->onTapPriceChart(card->prices()->first().row());
            waitFor([&] { return !screen->priceHistoryPanel()->loading(); }, 10000);
            shot("card-detail-history" + suffix, {"$", LocaleLang::localize("carddetail.high").toUpper()});
            EXPECT_FALSE(screen->priceHistoryPanel()->loading());
        }
        screen->selectTab(2);
        shot("card-detail-variants" + suffix, {name, card->variants().first()->name});
        EXPECT_EQ(screen->selectedTab(), 2);
        screen->onVariantTapped(QVariant::fromValue(static_cast<QObject *>(card->variants().first())));
        // Two pop-ups are the dialog and its backdrop; the dialog must be the upper one.
        shot("card-detail-variant-dialog" + suffix, {card->variants().first()->name}, 2);
        EXPECT_EQ(app->popUpLayer()->topChild(), screen->variantModal());
        // Closed before leaving the screen, since the next pass expects an empty pop-up layer in
        // its first shots.
        screen->variantModal()->closeModal(false, true);
        navigator->popScreen();
        settle();
    }
};

} // namespace

TEST_F(CardDetailGallery, EnglishAndJapanese)
{
    shootAll(TeskDB::LANGUAGE_ENGLISH, "-english");
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    // The Japanese series screen becomes the one beneath the card detail, and popScreen at the end
    // of the pass leads back to it.
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_JAPANESE);
    settle();
    shootAll(TeskDB::LANGUAGE_JAPANESE, "-japanese");
}
