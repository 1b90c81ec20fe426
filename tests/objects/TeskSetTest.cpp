/*
 * Checks how sets, series and set collections turn owned cards into counts, totals and
 * percentages, and which changes they announce. Cards holds the card objects while a TeskSet sees
 * only raw pointers, so a test declares its Cards before its set and the set is destroyed first.
 * Marking a card or variant as owned is expected to reach its set, and from there the series,
 * which drops its kept mean. The two counting switches live in the shared context and are turned
 * after the cards are assigned, so counts must follow their current state. The last tests go
 * through the store of CatalogueFixture instead of building their objects by hand.
 */
#include "objects/CatalogueContext.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskSetCollection.h"

#include "CatalogueFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Cards of one set, owned by the test.
struct Cards
{
    // Holds cards and variants alike, so both count towards the ids given out below.
    std::vector<std::unique_ptr<TeskCard>> owned;
    // Plain cards only, in the order they were added, so list[i] is the card from the i-th add().
    // A set given this list reaches the variants through their parents.
    QList<TeskCard *> list;

    // The id is built before the push, so ids start at 1. Ownership is set before the card is
    // given to any set, so it raises no event there.
    TeskCard *add(int rarity, bool inCollection = false)
    {
        owned.push_back(std::make_unique<TeskCard>(QVariantMap{{"id", qint64(owned.size() + 1)}, {"rarity", rarity}}));
        owned.back()->setInCollection(inCollection);
        list.append(owned.back().get());
        return owned.back().get();
    }
    // Attaches the variant to its parent but leaves it out of list. The raw pointer is taken first
    // because the unique_ptr is moved into owned at the end. The id starts from 10000, clear of
    // the small ids of the cards: after 90 cards the first variant gets 10090.
    TeskCardVariant *addVariant(TeskCard *parent, bool inCollection)
    {
        auto variant = std::make_unique<TeskCardVariant>(parent, QVariantMap{{"id", qint64(10000 + owned.size())}});
        TeskCardVariant *raw = variant.get();
        raw->setInCollection(inCollection);
        parent->addVariant(raw);
        owned.push_back(std::move(variant));
        return raw;
    }
};

// Sets built with a context whose counting switches the test turns.
class TeskSetTest : public ::testing::Test
{
protected:
    // Takes secrets first, while setCounting takes variants first, so the arguments are swapped
    // here on purpose.
    void counting(bool secrets, bool variants)
    {
        catalogue.setCounting(variants, secrets);
    }

    // GoogleTest builds a new fixture for each test, so a switch turned in one test does not carry
    // over to the next. It also outlives the sets and series declared in the test bodies that
    // point to it.
    CatalogueContext catalogue;
};

} // namespace

// The expected 28 for 29 of 100 depends on dividing first: 29 / 100 * 100 in doubles lands just
// under 29 and is rounded down. Multiplying first would give 29 and fail here; 57 of 100 behaves
// the same way. The second row of cases pins the limits: more owned than the total stops at 100,
// and a zero total or a negative count gives 0.
TEST(SetPercentage, OwnedOverTotalRoundedDown)
{
    const struct
    {
        double owned, total, percent;
    } cases[] = {
        {29, 100, 28}, {57, 100, 56}, {1, 3, 33}, {2, 3, 66}, {100, 100, 100},
        {120, 100, 100}, {0, 0, 0}, {5, 0, 0}, {0, 80, 0}, {-3, 80, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TeskSet::percentage(c.owned, c.total), c.percent) << c.owned << "/" << c.total;
}

// A mean halfway between two whole numbers goes to the even one: 14.5 gives 14 but 33.5 gives 34.
// Rounding halves up would break the first case. An empty list gives 0 rather than a division by
// zero.
TEST(SeriesPercentage, MeanToTheNearestWholeNumber)
{
    EXPECT_EQ(TeskSeries::meanPercentage({14, 15}), 14);
    EXPECT_EQ(TeskSeries::meanPercentage({33, 34}), 34);
    EXPECT_EQ(TeskSeries::meanPercentage({}), 0);
    EXPECT_EQ(TeskSeries::meanPercentage({100, 0, 50}), 50);
}

// A leading # means hexadecimal, so #00B5FF is 0xB5FF, or 46591. Text without it is read as
// decimal, which is why 123 stays 123 while 00B5FF and red give 0.
TEST(SeriesAccentColor, ReadFromItsText)
{
    const struct
    {
        QVariant text;
        uint32_t color;
    } cases[] = {
        {"#00B5FF", 46591}, {"#1A2B3C", 0x1A2B3C}, {"123", 123}, {"00B5FF", 0}, {QVariant(), 0}, {"", 0}, {"#", 0},
        {"red", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TeskSeries::accentColorOf(c.text), c.color) << c.text.toString().toStdString();
}

TEST_F(TeskSetTest, CountsUnderTheTwoSwitches)
{
    Cards cards;
    // 80 ordinary cards with 20 owned.
    for (int i = 0; i < 80; ++i)
        cards.add(1, i < 20);
    // 10 cards of rarity 4, which count as secret, with 5 owned.
    for (int i = 0; i < 10; ++i)
        cards.add(4, i < 5);
    // One variant on each of the first 30 cards, 3 of them owned.
    for (int i = 0; i < 30; ++i)
        cards.addVariant(cards.list[i], i < 3);
    TeskSet set({{"setid", 1}, {"card_count", 80}, {"secret_count", 10}, {"variant_count", 30}}, &catalogue);
    set.setCards(cards.list);

    const struct
    {
        bool secrets, variants;
        // Both sides of the fraction grow with a switch: secrets add 5 owned and 10 to the total,
        // variants add 3 and 30. With both on that is 28 of 120, or 23.3, rounded down to 23.
        double have, total, percent;
    } cases[] = {{false, false, 20, 80, 25}, {true, false, 25, 90, 27}, {true, true, 28, 120, 23}, {false, true, 23, 110, 20}};
    for (const auto &c : cases) {
        counting(c.secrets, c.variants);
        EXPECT_EQ(set.cards_have(), c.have) << c.secrets << c.variants;
        EXPECT_EQ(set.cards_total(), c.total) << c.secrets << c.variants;
        EXPECT_EQ(set.collectionPercentage(), c.percent) << c.secrets << c.variants;
    }
}

TEST_F(TeskSetTest, LoadedListRaisesTheCardCountNeverLowersIt)
{
    Cards cards;
    for (int i = 0; i < 72; ++i)
        cards.add(1);
    // The secret card must not raise card_count: 73 cards are loaded, yet the count of 70 becomes
    // 72.
    cards.add(4);
    TeskSet small({{"setid", 1}, {"card_count", 70}});
    small.setCards(cards.list);
    EXPECT_EQ(small.card_count, 72);
    TeskSet large({{"setid", 2}, {"card_count", 90}});
    large.setCards(cards.list);
    EXPECT_EQ(large.card_count, 90);
}

TEST_F(TeskSetTest, AllSecretAndNotCountedGivesNoTotal)
{
    Cards cards;
    // Rarities 10 and 12 are secret too. If either passed as ordinary, the loaded list would raise
    // card_count above 0 and the total would no longer be 0.
    cards.add(10, true);
    cards.add(12, true);
    TeskSet set({{"setid", 1}, {"card_count", 0}, {"secret_count", 2}});
    set.setCards(cards.list);
    EXPECT_EQ(set.cards_total(), 0);
    EXPECT_EQ(set.collectionPercentage(), 0);
}

TEST_F(TeskSetTest, AssigningAnnouncesUpdatedThenCollectionAndAVariantChangeRecounts)
{
    Cards cards;
    TeskCard *parent = cards.add(1, false);
    TeskCardVariant *variant = cards.addVariant(parent, false);
    TeskSet set({{"setid", 1}, {"card_count", 1}, {"variant_count", 1}}, &catalogue);
    QStringList heard;
    QObject context;
    // Both types write into one list, so the comparison below checks their order as well as their
    // number.
    for (const QString &type : {TeskSet::CARDS_UPDATED, TeskSet::COLLECTION_UPDATED})
        set.addEventListener(type, &context, [&](const Event &e) { heard << e.type; });
    set.setCards(cards.list);
    EXPECT_EQ(heard, (QStringList{"cards_updated", "event_collection_updated"}));

    counting(false, true);
    // Cleared after the switch is turned, so only the variant's own change can fill the list.
    heard.clear();
    // An owned variant counts even while its parent is not owned.
    variant->setInCollection(true);
    EXPECT_EQ(heard, QStringList{"event_collection_updated"});
    EXPECT_EQ(set.cards_have(), 1);
}

TEST_F(TeskSetTest, AReplacedListIsNoLongerHeard)
{
    Cards first;
    TeskCard *old = first.add(1);
    TeskSet set({{"setid", 1}, {"card_count", 1}});
    set.setCards(first.list);
    // The old card stays alive in first, so its later change is a real one that the set must
    // ignore.
    set.setCards({});
    int heard = 0;
    QObject context;
    // Added after both assignments, since setCards announces a collection update itself.
    set.addEventListener(TeskSet::COLLECTION_UPDATED, &context, [&](const Event &) { ++heard; });
    old->setInCollection(true);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(set.cards_have(), 0);
}

TEST_F(TeskSetTest, ADetachedSetAnnouncesNothing)
{
    Cards cards;
    TeskCard *card = cards.add(1);
    TeskSet set({{"setid", 1}, {"card_count", 1}});
    set.setCards(cards.list);
    int heard = 0;
    QObject context;
    set.addEventListener(TeskSet::COLLECTION_UPDATED, &context, [&](const Event &) { ++heard; });
    set.detach();
    card->setInCollection(true);
    // Assigning cards normally announces two events; after detach() even this must stay silent.
    set.setCards(cards.list);
    EXPECT_EQ(heard, 0);
}

TEST_F(TeskSetTest, SeriesBuildsItsSetsNewestFirstWithItsColourAndLanguage)
{
    // The sets are deliberately out of order and set 3 has no date. Newest first gives 2 (40), 4
    // (30), 1 (20), then the undated 3. The colour and language stand only on the series row and
    // must be handed down to the sets, with the text "2" read as the number 2.
    const QVariantMap row{
        {"setid", 100}, {"name", "Series"}, {"accent_color", "#00B5FF"}, {"language", "2"}, {"date_released", 10},
        {"sets", QVariantList{QVariantMap{{"setid", 1}, {"date_released", 20}}, QVariantMap{{"setid", 2}, {"date_released", 40}},
                              QVariantMap{{"setid", 3}}, QVariantMap{{"setid", 4}, {"date_released", 30}}}},
        {"collections", QVariantList{QVariantMap{{"setid", 7}, {"date_released", 5}, {"cards", QVariantList{}}}}},
    };
    TeskSeries series(row);
    QList<double> ids;
    for (const TeskSet *set : series.sets()) {
        ids << set->id;
        EXPECT_EQ(set->accent_color, 46591u);
        EXPECT_EQ(set->language, 2);
    }
    EXPECT_EQ(ids, (QList<double>{2, 4, 1, 3}));
    // The latest release among the sets wins over the series' own date of 10.
    EXPECT_EQ(series.date_end, 40);
    ASSERT_EQ(series.collections().size(), 1);
    EXPECT_EQ(series.collections()[0]->language, 2);

    // A plain set row (what a full load gets back for a series id) keeps the sets, the colour,
    // the language and the latest release.
    series.setData({{"setid", 100}, {"name", "Renamed"}, {"date_released", 10}});
    EXPECT_EQ(series.sets().size(), 4);
    EXPECT_EQ(series.name, "Renamed");
    EXPECT_EQ(series.accent_color, 46591u);
    EXPECT_EQ(series.language, 2);
    EXPECT_EQ(series.date_end, 40);
}

TEST_F(TeskSetTest, SeriesMeanIsKeptAndRecomputedOnASetChange)
{
    Cards a;
    Cards b;
    for (int i = 0; i < 100; ++i) {
        a.add(1, i < 14);
        b.add(1, i < 15);
    }
    TeskSeries series({{"setid", 100},
                       {"sets", QVariantList{QVariantMap{{"setid", 1}, {"card_count", 100}},
                                             QVariantMap{{"setid", 2}, {"card_count", 100}}}}});
    series.sets()[0]->setCards(a.list);
    series.sets()[1]->setCards(b.list);
    int heard = 0;
    QObject context;
    series.addEventListener(TeskSet::COLLECTION_UPDATED, &context, [&](const Event &) { ++heard; });
    // Sets at 14 and 15 percent average 14.5, which goes to the even 14. This call also makes the
    // series keep a mean that the next change has to drop.
    EXPECT_EQ(series.collectionPercentage(), 14);
    // Only the first 14 cards of a are owned, so card 50 is a real change and lifts that set to
    // 15.
    a.list[50]->setInCollection(true);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(series.collectionPercentage(), 15); // 15 and 15
}

// The kept mean was counted under the switches of its time: a change of one counts it again.
TEST_F(TeskSetTest, ACountingSwitchChangeDropsTheSeriesKeptMean)
{
    Cards a;
    Cards b;
    for (int i = 0; i < 100; ++i) {
        a.add(1, i < 10);
        b.add(1, i < 20);
    }
    // Half of the variants are owned. Counting them takes the first set from 10 of 100 to 60 of
    // 200, or 30 percent, and the mean from 15 to 25.
    for (int i = 0; i < 100; ++i)
        a.addVariant(a.list[i], i < 50);
    TeskSeries series({{"setid", 100},
                       {"sets", QVariantList{QVariantMap{{"setid", 1}, {"card_count", 100}, {"variant_count", 100}},
                                             QVariantMap{{"setid", 2}, {"card_count", 100}, {"variant_count", 0}}}}},
                      &catalogue);
    // Relies on undated sets keeping the order of the row: the cards with variants must go to the
    // set whose variant_count is 100.
    series.sets()[0]->setCards(a.list);
    series.sets()[1]->setCards(b.list);
    const struct
    {
        const char *what;
        bool variants;
        double sets[2];
        double mean;
    } steps[] = {
        {"variants not counted", false, {10, 20}, 15},
        {"variants counted", true, {30, 20}, 25},
        {"and off again", false, {10, 20}, 15},
    };
    // No card changes between the steps, so no card event can refresh the mean; only the switch
    // can.
    for (const auto &step : steps) {
        counting(false, step.variants);
        EXPECT_EQ(series.sets()[0]->collectionPercentage(), step.sets[0]) << step.what;
        EXPECT_EQ(series.sets()[1]->collectionPercentage(), step.sets[1]) << step.what;
        EXPECT_EQ(series.collectionPercentage(), step.mean) << step.what;
    }
}

class SetCollectionTest : public CatalogueFixture
{
};

TEST_F(SetCollectionTest, NamesLoadedCardsOnlyAndCountsNothing)
{
    // The collection lists three ids, but 5555 is not among the loaded cards and is left out. The
    // others keep the order of the row, 1002 before 1001, and are the store's own card objects,
    // not copies.
    loadSeries({rows::series(100, 1, 100, {1})});
    store->fetchCardsForSet(1); // no file: a fetch; no cards yet
    answerSets([](qint64 id) { return rows::setResult(id, 3); });
    // The answer arrives later, so the test waits for a card before it builds a collection that
    // looks cards up.
    ASSERT_TRUE(testsupport::waitFor([&] { return store->fetchCard(1001) != nullptr; }));
    TeskSetCollection collection({{"setid", 9},
                                  {"card_count", 2},
                                  {"cards", QVariantList{QVariantMap{{"id", 1002}, {"setid", 1}},
                                                         QVariantMap{{"id", 5555}, {"setid", 1}},
                                                         QVariantMap{{"id", 1001}, {"setid", 1}}}}},
                                 store->context());
    const QList<TeskCard *> cards = collection.cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0], store->fetchCard(1002));
    EXPECT_EQ(cards[1], store->fetchCard(1001));
    store->fetchCard(1001)->setInCollection(true);
    EXPECT_EQ(collection.cards_have(), 0);
    EXPECT_EQ(collection.collectionPercentage(), 0);
    // Building collection 9 must not start a load of a set with that id.
    EXPECT_FALSE(store->isSetLoading(9));
}

TEST_F(SetCollectionTest, SetsCollectedAreThoseWithOwnedCards)
{
    loadSeries({rows::series(100, 1, 100, {1, 2})});
    // value(0) gives a null pointer for an empty list, so a missing series fails the check below
    // instead of crashing.
    TeskSeries *series = store->getSeries(1).value(0);
    ASSERT_TRUE(series);
    EXPECT_TRUE(series->sets_collected().isEmpty());
    store->collection()->addSetToCollection(2);
    // Stops the test on a wrong size, before the element is read.
    ASSERT_EQ(series->sets_collected().size(), 1);
    EXPECT_EQ(series->sets_collected()[0]->id, 2);
}
