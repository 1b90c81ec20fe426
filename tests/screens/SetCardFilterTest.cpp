// The set detail's filter rule and the select button's form, as tables.
#include "screens/SetCardFilter.h"

#include <gtest/gtest.h>

namespace {

// The three facts about a card that passes() decides on.
struct Card
{
    // UTF-8, turned into a QString when the case runs.
    const char *name;
    // The numeric rarity code that a keyword is compared with, such as 3 for "rare".
    double rarity;
    bool owned;
};

// One row of the table: a filter setting, a card and the answer expected for the pair.
struct Case
{
    // Printed when the row fails, so it should name the rule and not just the data.
    const char *what;
    SetCardFilter::Owned owned;
    // Given to the filter exactly as written. Leading and trailing blanks count.
    const char *search;
    Card card;
    bool in;
};

} // namespace

// Ownership is judged first and can reject a card whatever the text says. An empty text then
// passes; otherwise the name must begin with it in any case, or the whole text must be a keyword
// that fits the card. "rare " with its blank is no keyword, so it misses Ember Fox with code 3 but
// finds Rare Find by name. "ex" also looks at later words from rarity 3 on: Ember Fox ex passes
// with 3 and fails with 2.
TEST(SetCardFilter, PassesByOwnershipThenNameOrRarityKeyword)
{
    const Case cases[] = {
        {"All and no text: every card", SetCardFilter::All, "", {"Ember Fox", 1, false}, true},
        {"Have: an owned card", SetCardFilter::Have, "", {"Ember Fox", 1, true}, true},
        {"Have: a card not owned", SetCardFilter::Have, "", {"Ember Fox", 1, false}, false},
        {"Need: a card not owned", SetCardFilter::Need, "", {"Ember Fox", 1, false}, true},
        {"Need: an owned card", SetCardFilter::Need, "", {"Ember Fox", 1, true}, false},
        {"Have comes before the text", SetCardFilter::Have, "ember", {"Ember Fox", 1, false}, false},
        {"a name prefix in any case", SetCardFilter::All, "EMB", {"Ember Fox", 1, false}, true},
        {"not a prefix", SetCardFilter::All, "fox", {"Ember Fox", 1, false}, false},
        {"the text is not trimmed", SetCardFilter::All, " ember", {"Ember Fox", 1, false}, false},
        {"\"rare\" in capitals: rarity 3", SetCardFilter::All, "RARE", {"Ember Fox", 3, false}, true},
        {"\"rare\" in capitals: a name beginning with it", SetCardFilter::All, "Rare", {"Rarepaw", 1, false}, true},
        {"\"rare \" finds the name with a blank, no rarity", SetCardFilter::All, "rare ", {"Ember Fox", 3, false}, false},
        {"\"rare \" finds a name that begins with the word and a blank", SetCardFilter::All, "rare ", {"Rare Find", 1, false}, true},
        {"\"rare\" is code 3 only, not 20", SetCardFilter::All, "rare", {"Ember Fox", 20, false}, false},
        {"\"common\" is code 1", SetCardFilter::All, "common", {"Ember Fox", 1, false}, true},
        {"\"common\" is not code 14", SetCardFilter::All, "common", {"Ember Fox", 14, false}, false},
        {"\"uncommon\" is not code 15", SetCardFilter::All, "uncommon", {"Ember Fox", 15, false}, false},
        {"\"secret rare\" is code 4", SetCardFilter::All, "secret rare", {"Ember Fox", 4, false}, true},
        {"\"ultra rare\" is code 10", SetCardFilter::All, "ultra rare", {"Ember Fox", 10, false}, true},
        {"\"ultra rare\" is code 5", SetCardFilter::All, "ultra rare", {"Ember Fox", 5, false}, true},
        {"\"double rare\" is code 19", SetCardFilter::All, "double rare", {"Ember Fox", 19, false}, true},
        {"\"special art rare\" is code 17", SetCardFilter::All, "special art rare", {"Ember Fox", 17, false}, true},
        {"\"super secret\" is code 8", SetCardFilter::All, "super secret", {"Ember Fox", 8, false}, true},
        {"\"ex\" finds a later word of a rare card", SetCardFilter::All, "ex", {"Ember Fox ex", 3, false}, true},
        {"\"ex\" also finds a later word that begins so", SetCardFilter::All, "ex", {"Ember Exeggutor", 5, false}, true},
        {"\"ex\" needs rarity 3 or more", SetCardFilter::All, "ex", {"Ember Fox ex", 2, false}, false},
        {"\"ex\" under Have leaves a card not owned out", SetCardFilter::Have, "ex", {"Ember Fox ex", 3, false}, false},
        {"\"ex\" as the name's prefix", SetCardFilter::Have, "ex", {"Exeggcute", 1, true}, true},
        {"\"vmax\" after a blank", SetCardFilter::All, "vmax", {"Ember VMAX", 4, false}, true},
        {"a word that is no keyword", SetCardFilter::All, "fox", {"Ember fox", 4, false}, false},
    };
    for (const Case &c : cases) {
        // A new filter for each row, so no setting is carried over from the row before.
        SetCardFilter filter;
        filter.owned = c.owned;
        filter.searchText = QString::fromUtf8(c.search);
        // EXPECT goes on after a failure, so one run shows which rows of the table are broken.
        EXPECT_EQ(filter.passes(c.card.owned, QString::fromUtf8(c.card.name), c.card.rarity), c.in) << c.what;
    }
}

// With a list, the button ticks as long as fewer cards are owned than are in view: 4 of 5 still
// gives select, 5 of 5 gives deselect. An empty view has nothing left to tick, so 0 of 0 gives
// deselect. Without a list the form is select.
TEST(SetCardFilter, TheSelectButtonTicksWhileACardInViewIsNotOwned)
{
    // hasList keeps "no list" apart from "an empty list", which share the counts 0 and 0 but
    // differ in the answer.
    struct Form { const char *what; bool hasList; int inView; int owned; bool selectAll; };
    const Form forms[] = {
        {"no list at all", false, 0, 0, true},
        {"an empty view", true, 0, 0, false},
        {"none owned", true, 5, 0, true},
        {"some owned", true, 5, 4, true},
        {"all owned", true, 5, 5, false},
    };
    for (const Form &f : forms)
        EXPECT_EQ(SetCardFilter::shouldSelectAll(f.hasList, f.inView, f.owned), f.selectAll) << f.what;
}
