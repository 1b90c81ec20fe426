#pragma once

#include <QVariant>

// What a tree row needs of its tree: the selected item, opening and closing branches (false
// when the item is no branch), and selecting an item.
class TreeRowOwner
{
public:
    virtual ~TreeRowOwner() = default;
    virtual QVariant selectedItem() const = 0;
    virtual bool openBranch(const QVariant &item) = 0;
    virtual bool closeBranch(const QVariant &item) = 0;
    virtual void selectItem(const QVariant &item) = 0;
};
