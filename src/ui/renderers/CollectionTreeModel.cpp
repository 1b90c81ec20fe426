/*
 * Keeps a tree as one flat list in which each row carries its depth, so the descendants of an open
 * branch are the rows right after it with a greater depth. setHierarchy fills the list from the
 * roots, and openBranch and closeBranch then insert or remove the block below one row. Rows are
 * found by comparing items, so of two equal items the upper one is taken. The selection is held as
 * an item and not as a row number, so it stays right when rows above it come or go.
 */
#include "ui/renderers/CollectionTreeModel.h"

#include "objects/TeskDB.h"

CollectionTreeModel::CollectionTreeModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CollectionTreeModel::setHierarchy(const QVariantList &roots, Children children,
                                       std::function<bool(const QVariant &)> isBranch, OpenState state)
{
    // What was open and selected has to be read before the rows are cleared below. A branch inside
    // a closed one has no row, so its state isn't carried over.
    QVariantList wasOpen;
    const QVariant wasSelected = state == OpenState::Keep ? m_selected : QVariant();
    if (state == OpenState::Keep) {
        for (const Row &row : std::as_const(m_rows)) {
            if (row.open)
                wasOpen << row.item;
        }
    }
    beginResetModel();
    m_children = std::move(children);
    m_isBranch = std::move(isBranch);
    m_selected = {};
    m_rows.clear();
    m_rows.reserve(roots.size());
    // Adds an item and, if it was open, its children right behind it: roots A and B, with A open
    // over two leaves, give the depths 0, 1, 1, 0.
    const std::function<void(const QVariant &, int)> add = [&](const QVariant &item, int depth) {
        const bool branch = m_isBranch && m_isBranch(item);
        const bool open = branch && wasOpen.contains(item);
        m_rows.append({item, depth, branch, open});
        // The selection comes back when its item gets a row again; otherwise the model ends up
        // with nothing selected.
        if (item == wasSelected)
            m_selected = item;
        if (open && m_children) {
            for (const QVariant &child : m_children(item))
                add(child, depth + 1);
        }
    };
    for (const QVariant &item : roots)
        add(item, 0);
    endResetModel();
    emit countChanged();
}

void CollectionTreeModel::clear()
{
    // Leaves both callbacks empty, which is why they are tested before each call.
    setHierarchy({}, {}, {});
}

QVariantList CollectionTreeModel::visibleItems() const
{
    QVariantList items;
    items.reserve(m_rows.size());
    for (const Row &row : m_rows)
        items << row.item;
    return items;
}

int CollectionTreeModel::rowOf(const QVariant &item) const
{
    // An invalid item stands for "nothing selected" and has no row.
    if (!item.isValid())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).item == item)
            return i;
    }
    return -1;
}

bool CollectionTreeModel::isOpen(const QVariant &item) const
{
    const int row = rowOf(item);
    return row >= 0 && m_rows.at(row).open;
}

void CollectionTreeModel::changed(int row, int role)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {role});
}

bool CollectionTreeModel::openBranch(const QVariant &item)
{
    const int row = rowOf(item);
    if (row < 0 || !m_rows.at(row).branch)
        return false;
    // An already open branch counts as success, and leaving here keeps its children from being
    // inserted twice.
    if (m_rows.at(row).open)
        return true;
    m_rows[row].open = true;
    changed(row, OpenRole);
    const QVariantList children = m_children ? m_children(item) : QVariantList();
    if (!children.isEmpty()) {
        const int depth = m_rows.at(row).depth + 1;
        // The last row is inclusive: three children under row 2 take rows 3 to 5.
        beginInsertRows({}, row + 1, row + int(children.size()));
        int at = row + 1;
        // Children come in closed, even those that were open when this branch was last closed.
        for (const QVariant &child : children)
            m_rows.insert(at++, {child, depth, m_isBranch && m_isBranch(child), false});
        endInsertRows();
        emit countChanged();
    }
    return true;
}

bool CollectionTreeModel::closeBranch(const QVariant &item)
{
    const int row = rowOf(item);
    if (row < 0 || !m_rows.at(row).branch || !m_rows.at(row).open)
        return false;
    m_rows[row].open = false;
    changed(row, OpenRole);
    const int depth = m_rows.at(row).depth;
    int end = row + 1;
    // Stops at the next row that is no deeper than the branch. With depths 0, 1, 2, 1, 0, closing
    // row 0 gives end = 4 and takes out rows 1 to 3, grandchildren included.
    while (end < m_rows.size() && m_rows.at(end).depth > depth)
        ++end;
    if (end > row + 1) {
        beginRemoveRows({}, row + 1, end - 1);
        // remove wants a count where beginRemoveRows wants the last row, hence 4 - 0 - 1 = 3 in
        // that example.
        m_rows.remove(row + 1, end - row - 1);
        endRemoveRows();
        emit countChanged();
    }
    return true;
}

void CollectionTreeModel::selectItem(const QVariant &item)
{
    if (m_selected == item)
        return;
    const int before = rowOf(m_selected);
    // The item is stored even if it has no row now; data marks it as selected once a row for it
    // appears.
    m_selected = item;
    if (before >= 0)
        changed(before, SelectedRole);
    const int after = rowOf(item);
    if (after >= 0)
        changed(after, SelectedRole);
}

int CollectionTreeModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat for Qt, so a row has no child rows; the tree shows through DepthRole alone.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CollectionTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RecordRole:
        return row.item;
    case BranchRole:
        return row.branch;
    case OpenRole:
        return row.open;
    case SelectedRole:
        return m_selected.isValid() && row.item == m_selected;
    case DepthRole:
        return row.depth;
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionTreeModel::roleNames() const
{
    return {{RecordRole, "record"}, {BranchRole, "isBranch"}, {OpenRole, "isOpen"}, {SelectedRole, "isSelected"},
            {DepthRole, "depth"}};
}

TeskDB *CollectionTreeModel::database() const
{
    return m_database;
}

void CollectionTreeModel::setDatabase(TeskDB *database)
{
    m_database = database;
}
