#pragma once

#include <QString>

class TeskCard;

// Which of a set's cards are in view: the All / Have / Need choice and the search text, by
// name prefix or by a rarity keyword. The screen applies it only at the moments it means to.
struct SetCardFilter
{
    enum Owned { All = 0, Have = 1, Need = 2 };

    Owned owned = All;
    QString searchText;

    bool passes(bool inCollection, const QString &name, double rarity) const;
    bool passes(const TeskCard &card) const;

    // Whether the select button would tick cards: with no list at all, yes; otherwise while
    // fewer cards in view are owned than there are in view (so an empty view gives no).
    static bool shouldSelectAll(bool hasList, int inView, int ownedInView);
};
