/*
 * Decides whether a card is in view in two stages: the ownership choice can reject it first, then
 * the search text must match the start of its name, a rarity keyword or a suffix word. An empty
 * search text accepts whatever the first stage let through.
 */
#include "screens/SetCardFilter.h"

#include "objects/TeskCard.h"

#include <QList>

#include <array>
#include <initializer_list>

namespace {

struct Keyword
{
    const char *text;
    std::initializer_list<int> rarities;
};

// Narrower than the rarity names: "common" is code 1 only, not 14.
const std::array<Keyword, 18> keywords = {{
    {"common", {1}},
    {"uncommon", {2}},
    {"rare", {3}},
    {"secret", {4}},
    {"secret rare", {4}},
    {"prism", {6}},
    {"prism star", {6}},
    {"amazing", {7}},
    {"amazing rare", {7}},
    {"super secret", {8}},
    {"super secret rare", {8}},
    {"hyper rare", {13}},
    {"illustration rare", {11}},
    {"special illustration rare", {12}},
    {"ultra rare", {10, 5}},
    {"double rare", {9, 19}},
    {"art rare", {18}},
    {"special art rare", {17}},
}};

// Words that also match a later word of the name, for cards of rarity 3 or more.
const std::array<const char *, 5> suffixWords = {"gx", "ex", "vmax", "vstar", "break"};

// The whole query must equal a keyword: "ultra rare" accepts rarity 10 or 5, while "ultra" accepts
// neither. Case matters here, so the caller passes the query already lower-cased.
bool keywordMatches(const QString &query, double rarity)
{
    for (const Keyword &keyword : keywords) {
        if (!keyword.text || query != QLatin1String(keyword.text))
            continue;
        for (const int code : keyword.rarities) {
            if (rarity == code)
                return true;
        }
    }
    return false;
}

} // namespace

bool SetCardFilter::passes(bool inCollection, const QString &name, double rarity) const
{
    if (owned == Have && !inCollection)
        return false;
    if (owned == Need && inCollection)
        return false;
    if (searchText.isEmpty())
        return true;
    // As typed: not trimmed.
    const QString query = searchText.toLower();
    const QString lowerName = name.toLower();
    if (lowerName.startsWith(query))
        return true;
    if (keywordMatches(query, rarity))
        return true;
    for (const char *word : suffixWords) {
        // The added space keeps the match off the first word. "gx" finds "Mew GX" at position 3
        // when the rarity is 3, but not when it is 2.
        if (query == QLatin1String(word) && rarity >= 3 && lowerName.indexOf(QLatin1Char(' ') + query) > 0)
            return true;
    }
    return false;
}

bool SetCardFilter::passes(const TeskCard &card) const
{
    return passes(card.in_collection(), card.name, card.rarity);
}

bool SetCardFilter::shouldSelectAll(bool hasList, int inView, int ownedInView)
{
    if (!hasList)
        return true;
    // With 10 cards in view, 9 owned gives true and 10 owned gives false.
    return ownedInView < inView;
}
