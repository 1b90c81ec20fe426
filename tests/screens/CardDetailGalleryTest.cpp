// Renders the card detail with each drawer page, the price history and the variant dialog, in
// English and in Japanese, into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "modals/ModalVariantDetail.h"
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

class CardDetailGallery : public ScreensFixture
{
protected:
    void shot(const QString &name)
    {
        settle();
        waitFor(
            [&] {
                settle();
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(window->contentItem());
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        waitFor([&] { settle(); return false; }, 400); // motions end
        saveShot(name);
    }
    TeskCard *cardWithVariants(double language, QList<TeskCard *> *list)
    {
        for (TeskSeries *series : Mirabind::database->getSeries(language)) {
            for (TeskSet *set : series->sets()) {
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
        ASSERT_TRUE(card);
        auto *screen = qobject_cast<ScreenCardDetail *>(navigator->getScreen(TeskScreen::SCREEN_CARD_DETAIL));
        app->showCard(card, cards);
        settle();
        if (screen->swipeGuideVisible()) {
            shot("card-detail-swipe-guide" + suffix);
            screen->dismissSwipeGuide();
        }
        waitFor([&] { return card->prices().has_value(); }, 10000);
        shot("card-detail" + suffix);
        screen->onPanelTouched();
        waitFor([&] { return screen->isDrawerOpen(); });
        shot("card-detail-info" + suffix);
        screen->selectTab(1);
        shot("card-detail-prices" + suffix);
        if (card->prices() && !card->prices()->isEmpty()) {
            screen->onTapPriceChart(card->prices()->first().row());
            waitFor([&] { return !screen->priceHistoryPanel()->loading(); }, 10000);
            shot("card-detail-history" + suffix);
        }
        screen->selectTab(2);
        shot("card-detail-variants" + suffix);
        screen->onVariantTapped(QVariant::fromValue(static_cast<QObject *>(card->variants().first())));
        shot("card-detail-variant-dialog" + suffix);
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
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_JAPANESE);
    settle();
    shootAll(TeskDB::LANGUAGE_JAPANESE, "-japanese");
}
