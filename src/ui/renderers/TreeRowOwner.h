#pragma once

#include <QVariant>

class TeskDB;

// What a tree row needs of its tree: the selected item, opening and closing branches (false
// when the item is no branch), selecting an item, and the catalogue store whose loads its rows
// show (none unless the tree's maker handed one).
class TreeRowOwner
{
public:
    virtual ~TreeRowOwner() = default;
    virtual TeskDB *database() const { return nullptr; }
    virtual QVariant selectedItem() const = 0;
    virtual bool openBranch(const QVariant &item) = 0;
    virtual bool closeBranch(const QVariant &item) = 0;
    virtual void selectItem(const QVariant &item) = 0;
};
