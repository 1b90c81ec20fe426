// What the card detail works out without drawing: the pager's pages, the number line, the
// price texts, the history's order and colours, the shop link check and the variant texts.
#include "objects/CardPrice.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskSet.h"
#include "screens/ScreenCardDetail.h"
#include "ui/renderers/CardPriceListRenderer.h"
#include "ui/renderers/CardVariantListRenderer.h"
#include "ui/renderers/PriceHistoryRenderer.h"
#include "utils/TimeUtils.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// A given list wins, then the card alone, then the pages already there. The page is then looked up
// in whichever list came out.
TEST(CardDetailPager, PagesTheListElseTheCardElseWhatItHad)
{
    TeskCard a{QVariantMap{{"id", 1}}}, b{QVariantMap{{"id", 2}}}, c{QVariantMap{{"id", 3}}};
    // A separate object with the id of b. It shows that pages are found by id and not by pointer.
    TeskCard sameIdAsB{QVariantMap{{"id", 2}}};
    const QList<TeskCard *> list{&a, &b, &c};
    struct Case
    {
        const char *what;
        TeskCard *card;
        QList<TeskCard *> cards;
        QList<TeskCard *> current;
        QList<TeskCard *> pages;
        // The expected index into pages, or -1 when the card is null or not among them.
        int page;
    };
    // In the last row the card is missing from its list. The list is still paged as given and the
    // card is not added to it.
    const Case cases[] = {
        {"the list it was given", &b, list, {}, list, 1},
        {"no list: the card alone", &c, {}, list, {&c}, 0},
        {"neither: the pages stay", nullptr, {}, list, list, -1},
        {"another object of the same card finds its page by id", &sameIdAsB, list, {}, list, 1},
        {"a card outside the list has no page", &c, {&a, &b}, {}, {&a, &b}, -1},
    };
    for (const Case &k : cases) {
        const QList<TeskCard *> pages = ScreenCardDetail::pagerItems(k.card, k.cards, k.current);
        EXPECT_EQ(pages, k.pages) << k.what;
        // pageOf gets the list that pagerItems just returned, so the two are tested together.
        EXPECT_EQ(ScreenCardDetail::pageOf(pages, k.card), k.page) << k.what;
    }
}

TEST(CardDetailPager, ScreenKeepsTheShownCardForTheSameIdAndTakesTheListBeforeItIsBuilt)
{
    // The screen stands alone here and is not put on a window, which is why the pager model stays
    // empty while cards() already holds two.
    ScreenCardDetail screen;
    TeskCard first{QVariantMap{{"id", 7}}}, again{QVariantMap{{"id", 7}}}, other{QVariantMap{{"id", 8}}};
    screen.setCard(&first);
    // Another object with id 7. The screen keeps the first pointer, so code holding it still
    // matches what is shown.
    screen.setCard(&again);
    EXPECT_EQ(screen.card(), &first) << "the same id keeps the card object";
    screen.setCard(&other);
    EXPECT_EQ(screen.card(), &other);
    screen.setCards({&first, &other});
    EXPECT_EQ(screen.cards().size(), 2);
    EXPECT_EQ(screen.pagerModel()->count(), 0) << "nothing is paged before the screen is built";
}

TEST(CardDetailText, NumberLineWithAndWithoutAPrefix)
{
    // The count after the slash comes from the set, so the cards need setSet before their line is
    // asked for.
    TeskSet set{QVariantMap{{"id", 5}, {"card_count", 98}}};
    TeskCard plain{QVariantMap{{"id", 1}, {"card_number", "12"}, {"rarity", 10}}};
    // A prefix drops both the set's count and the rarity name: TG and 7 give TG7, although the
    // rarity is the same 10 as on the plain card.
    TeskCard prefixed{QVariantMap{{"id", 2}, {"card_number", "7"}, {"card_number_prefix", "TG"}, {"rarity", 10}}};
    plain.setSet(&set);
    prefixed.setSet(&set);
    EXPECT_EQ(ScreenCardDetail::rarityLine(plain), "12/98 Ultra Rare");
    EXPECT_EQ(ScreenCardDetail::rarityLine(prefixed), "TG7");
}

TEST(CardDetailText, PriceRowsInTheirSourcesCurrency)
{
    struct Case
    {
        const char *what;
        QVariantMap row;
        QString text;
        QString symbol;
    };
    // The flags arrive as true, 1 or "1" and count the same. A yen row takes its amount from
    // price_yen, so the 9.99 in the fourth row is ignored.
    const Case cases[] = {
        {"dollars with cents and grouped thousands", {{"price", 1234.5}}, "$1,234.50", "$"},
        {"a numeric text", {{"price", "3.2"}}, "$3.20", "$"},
        {"euro with cents", {{"price", 12.05}, {"is_euro", true}}, "€12.05", "€"},
        {"yen from price_yen, without cents", {{"price", 9.99}, {"price_yen", 14980}, {"is_yen", "1"}}, "¥14,980", "¥"},
        {"yen wins over euro", {{"price_yen", 500}, {"is_yen", 1}, {"is_euro", 1}}, "¥500", "¥"},
    };
    for (const Case &k : cases) {
        const CardPrice price(k.row);
        EXPECT_EQ(CardPriceListRenderer::priceText(price), k.text) << k.what;
        EXPECT_EQ(price.currencySymbol(), k.symbol) << k.what;
    }
}

TEST(CardDetailText, UpdatedTimeAndAMissingOne)
{
    const double now = 2000000000;
    // The clock answers in milliseconds while date_updated is in seconds, hence the factor of
    // 1000. A fixed clock keeps the texts the same on every run.
    TimeUtils::setClock([now] { return now * 1000; });
    // The age is 3 × 86400 + 500 = 259700 seconds, a little over three days, and part days are
    // dropped.
    EXPECT_EQ(CardPriceListRenderer::updatedText(CardPrice({{"date_updated", now - 3 * 86400 - 500}})), "Updated 3 days ago");
    EXPECT_EQ(CardPriceListRenderer::updatedText(CardPrice({{"date_updated", now - 3600}})), "Updated 1 hour ago");
    EXPECT_EQ(CardPriceListRenderer::updatedText(CardPrice({{"price", 1}})), "") << "no time, no text";
    // A text that is not a number counts as a missing time.
    EXPECT_EQ(CardPriceListRenderer::updatedText(CardPrice({{"date_updated", "soon"}})), "");
    // The clock is shared by the whole process. Clearing it keeps later tests off the fixed time,
    // and the checks above are EXPECTs, so this line is reached even when one fails.
    TimeUtils::setClock({});
}

TEST(CardDetailText, OnlyWebAddressesAreShopLinks)
{
    const struct
    {
        const char *url;
        bool opens;
    } cases[] = {
        {"https://shop.example/cards/12", true},
        {"http://shop.example/cards/12", true},
        {"HTTPS://shop.example/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"shop.example/cards/12", false},
        {"", false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(CardPriceListRenderer::isShopLink(k.url), k.opens) << k.url;
}

TEST(PriceHistory, NewestFirstAndColouredByTheChangeAgainstTheOlderEntry)
{
    // The entries are out of order and one date is a text, so the sort has to compare numbers and
    // cannot lean on the order of arrival.
    const QVariantList history{
        QVariantMap{{"date", 300}, {"price", 5.0}}, QVariantMap{{"date", 100}, {"price", 4.0}},
        QVariantMap{{"date", "400"}, {"price", 5.0}}, QVariantMap{{"date", 200}, {"price", 6.0}},
    };
    const QVariantList rows = PriceHistoryRenderer::rows(history);
    ASSERT_EQ(rows.size(), 4);
    QList<double> dates;
    for (const QVariant &row : rows)
        dates << row.toMap().value("date").toDouble();
    // Sorted, the prices read 5, 5, 6, 4 from newest to oldest. The colour checks below follow
    // that order.
    EXPECT_EQ(dates, (QList<double>{400, 300, 200, 100}));

    const auto colour = [&](int i) {
        const QVariantMap row = rows.at(i).toMap();
        // A row carries the price of the next older entry under "older". The oldest row has no
        // such key, which becomes nullopt here and gives the rising colour.
        const std::optional<double> older = row.contains("older") ? std::optional(row.value("older").toDouble()) : std::nullopt;
        return PriceHistoryRenderer::changeColor(row.value("price").toDouble(), older);
    };
    EXPECT_EQ(colour(0), PriceHistoryRenderer::SAME) << "5 after 5 stayed";
    EXPECT_EQ(colour(1), PriceHistoryRenderer::FELL) << "5 after 6 fell";
    EXPECT_EQ(colour(2), PriceHistoryRenderer::ROSE) << "6 after 4 rose";
    EXPECT_EQ(colour(3), PriceHistoryRenderer::ROSE) << "the oldest is green";
    EXPECT_TRUE(PriceHistoryRenderer::rows({}).isEmpty());
}

TEST(PriceHistory, DatesWithEnglishOrdinals)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21, 22 and 23 follow their
    // last digit.
    const struct
    {
        int day;
        const char *text;
    } cases[] = {
        {1, "January 1st, 2031"},   {2, "January 2nd, 2031"},   {3, "January 3rd, 2031"},   {4, "January 4th, 2031"},
        {11, "January 11th, 2031"}, {12, "January 12th, 2031"}, {13, "January 13th, 2031"}, {21, "January 21st, 2031"},
        {22, "January 22nd, 2031"}, {23, "January 23rd, 2031"}, {31, "January 31st, 2031"},
    };
    for (const auto &k : cases) {
        // Noon local time stays well away from both midnights, so the day in the text cannot slip
        // to a neighbour.
        const double at = double(QDateTime(QDate(2031, 1, k.day), QTime(12, 0)).toSecsSinceEpoch());
        EXPECT_EQ(PriceHistoryRenderer::dateText(at), k.text) << k.day;
    }
}

TEST(VariantRow, DescriptionNoticeAndTheMoreButton)
{
    TeskCard parent{QVariantMap{{"id", 1}}};
    const struct
    {
        const char *what;
        QVariantMap row;
        QString description;
        // Either a description or a picture is enough for the button. The third row has only the
        // picture, so it shows the notice and the button together.
        bool more;
    } cases[] = {
        {"neither picture nor description", {{"id", 2}}, CardVariantListRenderer::NO_DESCRIPTION, false},
        {"a description alone", {{"id", 3}, {"description", "Stamped"}}, "Stamped", true},
        {"a picture with an empty description", {{"id", 4}, {"description", ""}, {"has_image", 1}, {"image", "https://img.example/4.png"}},
         CardVariantListRenderer::NO_DESCRIPTION, true},
    };
    for (const auto &k : cases) {
        TeskCardVariant variant(&parent, k.row);
        EXPECT_EQ(CardVariantListRenderer::descriptionOf(variant), k.description) << k.what;
        EXPECT_EQ(CardVariantListRenderer::hasMore(variant), k.more) << k.what;
    }
}

TEST(CardDetailLayout, TheOpenDrawerEndsOnTheStagesBottomEdge)
{
    // By width the pager would be round(540 × 0.95 ÷ 0.71) = 723 high, which is over the cap of
    // 0.75 × 960 = 720.
    const CardDetailMetrics m = CardDetailMetrics::forStage(540, 960, 20, 960, 77);
    EXPECT_DOUBLE_EQ(m.pagerHeight, 720) << "three quarters of the proportional height caps the pager";
    EXPECT_DOUBLE_EQ(m.pagerTop, 20 + 0.48 * 77);
    EXPECT_DOUBLE_EQ(m.drawerHeight, 940 * 0.55);
    // The open offset closes the sum: 56.96 + 720 + 517 is 1293.96, so the drawer must move by
    // -333.96 to end at 960. Negative means upwards.
    EXPECT_DOUBLE_EQ(m.pagerTop + m.pagerHeight + m.drawerOpenOffset + m.drawerHeight, 960);
    EXPECT_LT(m.drawerOpenOffset, 0);
    const CardDetailMetrics wide = CardDetailMetrics::forStage(300, 1000, 0, 1000, 80);
    // Here the cap is 750, so the width decides.
    EXPECT_DOUBLE_EQ(wide.pagerHeight, 401) << "round(300 × 0.95 ÷ 0.71)";
}

} // namespace
