// The rows' and screens' pure rules: texts, pictures, colours, years, and the pass over search
// entries, without a window.
#include "objects/TeskCard.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "ui/renderers/CardListSearchRenderer.h"
#include "ui/renderers/CardListTextRenderer.h"
#include "ui/renderers/CardListThumbRenderer.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "ui/renderers/SetListRenderer.h"
#include "utils/LocaleLang.h"

#include "AppStateGuard.h"
#include "TestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the static helpers behind rows and titles with hand-made data, then runs
// ScreenSeries::resolveEntries over an in-memory store. FakeStore::lookup gives that pass three
// callbacks: find a card, ask for a set, and tell whether a set is loading. A test picks how each
// set responds, runs a pass, and may finish a load by hand before running the same entries again.
// The store notes each request, so tests can check what was asked as well as what is shown.
QVariantMap cardRow(qint64 id, const QString &name, const QString &prefix, const QString &number, int rarity = 1)
{
    return {{"id", id}, {"name", name}, {"card_number_prefix", prefix}, {"card_number", number}, {"rarity", rarity}};
}

// Built in local time, so expected dates hold in whatever zone the test runs. Noon as the default
// keeps a date well away from midnight.
double localTime(int year, int month, int day, int hour = 12)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch());
}

} // namespace

TEST(CardRowTexts, FirstAndSecondLines)
{
    // Declared before the card, which is given its address, so it outlives the card. The Japanese
    // name is there to show up if the search row followed the interface language.
    TeskSet set({{"setid", 7}, {"name", "Night Market"}, {"name_alt", "ナイト"}});
    TeskCard card(cardRow(1, "Kasumi Wanderer", "SV", "12", 3));
    card.setSet(&set);
    EXPECT_EQ(CardListThumbRenderer::caption(card), "#SV12 - Kasumi Wanderer");
    EXPECT_EQ(CardListTextRenderer::secondLine(card), "#SV12 " + card.rarityName());
    // The set's own name even while the interface is Japanese.
    {
        AppStateGuard state;
        state.setLanguage(LocaleLang::Japanese);
        EXPECT_EQ(CardListSearchRenderer::secondLine(card), "Night Market #SV12");
    }

    TeskCard bare(cardRow(2, "Loose", "", "3"));
    EXPECT_EQ(CardListThumbRenderer::caption(bare), "#3 - Loose");
    // A card without a set gives an empty name, but the space that separates name and number
    // stays.
    EXPECT_EQ(CardListSearchRenderer::secondLine(bare), " #3");
}

TEST(CardRowTexts, Pictures)
{
    const auto withThumb = CardListThumbRenderer::pictureFor("/cache/cards/1.png");
    EXPECT_EQ(withThumb.source, "/cache/cards/1.png");
    EXPECT_EQ(withThumb.alpha, 1);
    const auto without = CardListThumbRenderer::pictureFor({});
    EXPECT_TRUE(without.source.isEmpty());
    EXPECT_EQ(without.fallback, "no-image-small");
    EXPECT_EQ(without.alpha, 0.25);

    // The crop query is appended as it is, even to an address that has a query.
    EXPECT_EQ(CardListSearchRenderer::thumbnailSource("http://h/c/1.png"),
              "http://h/c/1.png?crop=250,250&crop_gravity=north");
    EXPECT_EQ(CardListSearchRenderer::thumbnailSource("http://h/c/1.png?v=2"),
              "http://h/c/1.png?v=2?crop=250,250&crop_gravity=north");
    EXPECT_TRUE(CardListSearchRenderer::thumbnailSource({}).isEmpty());

    // Knows a single picture, so rarity 4 gets an address and rarity 99 gets an empty one instead
    // of a link to a missing image.
    const auto atlasHas = [](const QString &name) { return name == "rarity-4"; };
    EXPECT_EQ(CardListTextRenderer::rarityIcon(4, atlasHas), "image://atlas/rarity-4");
    EXPECT_TRUE(CardListTextRenderer::rarityIcon(99, atlasHas).isEmpty());
}

TEST(SeriesRowTexts, NamesAndColours)
{
    TeskSeries series({{"setid", 1}, {"name", "Glass Harbor"}, {"name_alt", "ガラス"}, {"accent_color", "#E4572E"}});
    EXPECT_EQ(SeriesListRenderer::displayName(series, "en"), "Glass Harbor");
    EXPECT_EQ(SeriesListRenderer::displayName(series, "ja"), "ガラス");
    // Only "ja" picks the alternative name here; a language with no name of its own falls back to
    // the main one.
    EXPECT_EQ(SeriesListRenderer::displayName(series, "de"), "Glass Harbor");
    // 0xE4 * 0.8 = 182.4, 0x57 * 0.8 = 69.6, 0x2E * 0.8 = 36.8: each channel cut.
    EXPECT_EQ(SeriesListRenderer::darken(0xE4572E, 0.8), 0xB64524u);
    // 255 * 0.8 is 204, or 0xCC, so cutting the fraction loses nothing in this case.
    EXPECT_EQ(SeriesListRenderer::darken(0xFFFFFF, 0.8), 0xCCCCCCu);
    EXPECT_EQ(ScreenSeries::menuBarTitleKey(1), "peekmenu.sets_english");
    EXPECT_EQ(ScreenSeries::menuBarTitleKey(2), "peekmenu.sets_japanese");
}

TEST(SeriesDetailTexts, YearSpan)
{
    const struct
    {
        const char *what;
        // Seconds since the epoch; NaN as the end means there is none, and the start year then
        // stands alone.
        double start, end;
        QString text;
    } cases[] = {
        {"one year", localTime(2021, 1, 2), localTime(2021, 11, 30), "2021"},
        {"a span", localTime(2019, 3, 7), localTime(2023, 6, 1), "2019 - 2023"},
        {"no end", localTime(2019, 3, 7), std::nan(""), "2019"},
        {"New Year's Eve, local time", localTime(2020, 12, 31, 23), localTime(2021, 1, 1, 0), "2020 - 2021"},
    };
    // The New Year's case has its dates one hour apart. In a zone one hour ahead of UTC they are
    // 22:00 and 23:00 UTC on the same day, so reading them as UTC would give only "2020".
    for (const auto &c : cases)
        EXPECT_EQ(ScreenSeriesDetail::yearSpanText(c.start, c.end), c.text) << c.what;
}

TEST(SeriesDetailTexts, ReleaseStrip)
{
    const double release = localTime(2031, 3, 7);
    // Month and day carry no leading zero.
    EXPECT_EQ(SetListRenderer::monthDayYear(release), "3/7/2031");
    // The second argument plays the current time: the strip shows one second before the release
    // and is gone from the release second on.
    EXPECT_EQ(SetListRenderer::releaseStripText(release, release - 1, "Releases"), "Releases 3/7/2031");
    EXPECT_FALSE(SetListRenderer::releaseStripText(release, release, "Releases").has_value()) << "this very second";
    EXPECT_FALSE(SetListRenderer::releaseStripText(release, release + 60, "Releases").has_value());
    EXPECT_FALSE(SetListRenderer::releaseStripText(std::nan(""), release, "Releases").has_value());
}

namespace {

// A store of cards by id and sets that load when asked: loaded at once, later, or never.
struct FakeStore
{
    // AtOnce has the cards ready when the request returns. Later counts as loading until the test
    // calls loadSet. Never leaves the set without cards and not loading, as after a failed fetch.
    enum class SetLoad { AtOnce, Later, Never };
    std::map<double, std::vector<double>> setCards; // set id -> its card ids
    std::map<double, SetLoad> how;
    std::map<double, std::unique_ptr<TeskCard>> cards;
    std::set<double> loadedSets;
    // Requests in order, repeats included, so a set asked twice would show.
    std::vector<double> asked;

    // With loaded true the cards are there from the start, and nothing is added to asked.
    void addSet(double setID, std::vector<double> ids, SetLoad load, bool loaded = false)
    {
        setCards[setID] = ids;
        how[setID] = load;
        if (loaded)
            loadSet(setID);
    }
    // Loading a set a second time replaces its cards, so pointers from an earlier pass would then
    // dangle.
    void loadSet(double setID)
    {
        loadedSets.insert(setID);
        for (double id : setCards[setID])
            cards[id] = std::make_unique<TeskCard>(cardRow(qint64(id), "c", "", ""));
    }
    ScreenSeries::CatalogueLookup lookup()
    {
        // The callbacks hold a pointer to this store, which must outlive the lookup. Counting
        // first keeps operator[] from inserting an empty card for an unknown id.
        return {[this](double id) { return cards.count(id) ? cards[id].get() : nullptr; },
                [this](double setID) {
                    asked.push_back(setID);
                    if (how[setID] == SetLoad::AtOnce)
                        loadSet(setID);
                },
                [this](double setID) { return how[setID] == SetLoad::Later && !loadedSets.count(setID); }};
    }
};

QVariantMap entry(QVariant id, QVariant setid, QVariant variantid = {})
{
    // An invalid variantid leaves the key out altogether, which is not the same as an entry with
    // an empty value. Ids are variants so that tests can pass numbers or text.
    QVariantMap e{{"id", id}, {"setid", setid}};
    if (variantid.isValid())
        e.insert("variantid", variantid);
    return e;
}

QList<double> ids(const QList<TeskCard *> &cards)
{
    QList<double> out;
    for (TeskCard *c : cards)
        out << c->id;
    return out;
}

} // namespace

TEST(SearchPass, CardsOfLoadedSetsShowAtOnceWithoutTheOverlay)
{
    FakeStore store;
    store.addSet(10, {1, 2}, FakeStore::SetLoad::Later, true);
    // The second entry has its ids as text and must find the same card as numbers would.
    const auto pass = ScreenSeries::resolveEntries({entry(2, 10), entry("1", "10")}, store.lookup());
    EXPECT_EQ(ids(pass.cards), (QList<double>{2, 1})) << "answer order";
    EXPECT_TRUE(pass.askedSets.isEmpty());
    EXPECT_FALSE(pass.overlayOn);
}

TEST(SearchPass, VariantsAreSkipped)
{
    const struct
    {
        const char *what;
        QVariant variantid;
        bool shown;
    } cases[] = {
        {"absent", {}, true},     {"zero", 0, true},         {"zero text", "0", true}, {"empty text", "", true},
        {"number", 12, false},    {"numeric text", "12", false}, {"not a number", "abc", true},
    };
    // Only a value that reads as a number other than zero marks a variant: 12 and "12" hide the
    // card, while "" and "abc" do not. The new store keeps the cases apart.
    for (const auto &c : cases) {
        FakeStore store;
        store.addSet(10, {1}, FakeStore::SetLoad::AtOnce, true);
        const auto pass = ScreenSeries::resolveEntries({entry(1, 10, c.variantid)}, store.lookup());
        EXPECT_EQ(pass.cards.size(), c.shown ? 1 : 0) << c.what;
    }
}

TEST(SearchPass, MissingSetsAreAskedOncePerPass)
{
    FakeStore store;
    store.addSet(10, {1}, FakeStore::SetLoad::Later, true);
    store.addSet(20, {5, 6}, FakeStore::SetLoad::Later);
    store.addSet(30, {7}, FakeStore::SetLoad::AtOnce);
    // Card 5 is missing, so set 20 is asked; card 1 is found; card 6 is missing too, but set 20 is
    // not asked again; set 30 loads during its request, so card 7 is found within the same pass.
    const QVariantList entries = {entry(5, 20), entry(1, 10), entry(6, 20), entry(7, 30)};
    auto pass = ScreenSeries::resolveEntries(entries, store.lookup());
    // Some cards show at once; the loading set's join later, so no overlay.
    EXPECT_EQ(ids(pass.cards), (QList<double>{1, 7}));
    EXPECT_EQ(store.asked, (std::vector<double>{20, 30}));
    EXPECT_FALSE(pass.overlayOn);

    store.loadSet(20);
    pass = ScreenSeries::resolveEntries(entries, store.lookup());
    // The second pass starts afresh from the entries, so cards 5 and 6 take their places in the
    // answer's order instead of going to the end.
    EXPECT_EQ(ids(pass.cards), (QList<double>{5, 1, 6, 7}));
}

TEST(SearchPass, OverlayOnlyWhileNothingShowsAndAnAskedSetLoads)
{
    FakeStore store;
    store.addSet(20, {5}, FakeStore::SetLoad::Later);
    store.addSet(40, {9}, FakeStore::SetLoad::Never);
    // Set 20 was asked, is still loading and no card shows: the three conditions for the overlay
    // together.
    auto pass = ScreenSeries::resolveEntries({entry(5, 20)}, store.lookup());
    EXPECT_TRUE(pass.cards.isEmpty());
    EXPECT_TRUE(pass.overlayOn);

    // A set whose fetch failed (not loading, still without cards): nothing shows, no overlay.
    pass = ScreenSeries::resolveEntries({entry(9, 40)}, store.lookup());
    EXPECT_TRUE(pass.cards.isEmpty());
    EXPECT_FALSE(pass.overlayOn);

    // All variants: nothing asked, nothing shown, no overlay.
    pass = ScreenSeries::resolveEntries({entry(5, 20, 3)}, store.lookup());
    EXPECT_TRUE(pass.cards.isEmpty());
    EXPECT_TRUE(pass.askedSets.isEmpty());
    // Set 20 is still loading in the store from the first pass, yet this pass did not ask for it,
    // so it does not bring up the overlay.
    EXPECT_FALSE(pass.overlayOn);
}
