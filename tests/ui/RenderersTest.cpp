/*
 * Checks when list and tree rows draw themselves and what a tap on them sets off. The two counting
 * rows replace renderData() with a counter, so a test sees how often a row was drawn and not what
 * it drew, while FakeTree logs the calls that a tapped tree row makes on its owner. Rows::place()
 * readies a row; data, owner and branch state are set after it, and settle() or a tap then brings
 * the result.
 */
#include "UiFixture.h"

#include "ui/renderers/ListItemRenderer.h"
#include "ui/renderers/TreeItemRenderer.h"
#include "ui/renderers/TreeRowOwner.h"

namespace {

class CountingRow : public ListItemRenderer
{
public:
    explicit CountingRow(bool triggers) { _canBeTriggered = triggers; }
    using ListItemRenderer::initialize;
    int renders = 0;

protected:
    void renderData() override { ++renders; }
};

class CountingTreeRow : public TreeItemRenderer
{
public:
    using TreeItemRenderer::initialize;
    int renders = 0;

protected:
    void renderData() override { ++renders; }
};

class FakeTree : public QObject, public TreeRowOwner
{
public:
    QVariant selected;
    QStringList calls;
    // Items outside this list make openBranch() and closeBranch() return false, which is how
    // "leaf" is turned down as a branch.
    QStringList branches{"A", "B"};
    QVariant selectedItem() const override { return selected; }
    bool openBranch(const QVariant &item) override
    {
        calls << "open " + item.toString();
        return branches.contains(item.toString());
    }
    bool closeBranch(const QVariant &item) override
    {
        calls << "close " + item.toString();
        return branches.contains(item.toString());
    }
    void selectItem(const QVariant &item) override
    {
        calls << "select " + item.toString();
        selected = item;
    }
};

class Rows : public UiFixture
{
protected:
    // The row gets its parent and size before initialize() runs. The caller deletes it, since a
    // visual parent doesn't own its items.
    template <typename T>
    T *place(T *row)
    {
        row->setParentItem(app);
        row->setSize({300, 60});
        row->initialize();
        return row;
    }
};

TEST_F(Rows, RenderOnceAtTheNextFrameAfterChanges)
{
    auto *row = place(new CountingRow(true));
    row->setRowData("card 1");
    // Two changes before the next frame share one render, made with the last value.
    row->setRowData("card 2");
    EXPECT_TRUE(row->isDataInvalid());
    EXPECT_EQ(row->renders, 0);
    settle();
    EXPECT_EQ(row->renders, 1);
    // Equal data doesn't cause a render, so the count stays at 1; the new owner below does, and
    // takes it to 2.
    row->setRowData("card 2");
    settle();
    EXPECT_EQ(row->renders, 1);
    row->setOwner(app);
    settle();
    EXPECT_EQ(row->renders, 2);

    int notices = 0;
    QObject::connect(row, &ListItemRenderer::isSelectedChanged, [&] { ++notices; });
    row->setIsSelected(true);
    row->setIsSelected(true);
    EXPECT_EQ(notices, 1);
    delete row;
}

TEST_F(Rows, ATapTriggersOnlyRowsThatMayBeTriggered)
{
    for (bool triggers : {true, false}) {
        auto *row = place(new CountingRow(triggers));
        row->setRowData("set 7");
        QVariantList got;
        QObject::connect(row, &ListItemRenderer::triggered, [&](const QVariant &item) { got << item; });
        tap(row);
        EXPECT_EQ(got, triggers ? QVariantList{"set 7"} : QVariantList{}) << triggers;
        delete row;
    }
}

TEST_F(Rows, TreeTapsApplyTheBranchRuleThenSelect)
{
    // Tapping an open branch first closes whatever is selected, then the branch itself. With A
    // selected and tapped, "close A" is therefore logged twice; with a leaf selected the first
    // close is still sent, but returns false. Selecting comes last in every row.
    const struct { const char *what; QString item; bool branch, open; QVariant selected; QStringList calls; } rows[] = {
        {"closed branch opens", "A", true, false, "B", {"open A", "select A"}},
        {"open branch closes the selected branch first", "A", true, true, "B", {"close B", "close A", "select A"}},
        {"open branch that is selected", "A", true, true, "A", {"close A", "close A", "select A"}},
        {"open branch, a leaf selected (ignored)", "A", true, true, "leaf", {"close leaf", "close A", "select A"}},
        {"leaf only selects", "leaf", false, false, "A", {"select leaf"}},
    };
    for (const auto &r : rows) {
        FakeTree tree;
        tree.selected = r.selected;
        auto *row = place(new CountingTreeRow);
        row->setOwner(&tree);
        row->setRowData(r.item);
        row->setIsBranch(r.branch);
        // FakeTree only logs and never changes the row, so the open state has to be set by hand.
        row->setIsOpen(r.open);
        tap(row);
        EXPECT_EQ(tree.calls, r.calls) << r.what;
        delete row;
    }
    // Without an owner there is no tree to ask: the tap selects the row itself, but the branch
    // stays closed.
    auto *orphan = place(new CountingTreeRow);
    orphan->setIsBranch(true);
    tap(orphan);
    EXPECT_TRUE(orphan->isSelected());
    EXPECT_FALSE(orphan->isOpen());
    orphan->setLocation({0, 2});
    settle();
    // The branch flag, the tap and the new location add up to a single render.
    EXPECT_EQ(orphan->renders, 1);
    delete orphan;
}

} // namespace
