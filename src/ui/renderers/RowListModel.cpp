/*
 * Serves a flat list of items and watches those that are objects. setItems swaps list and watches
 * together, and onRecordGone blanks the items of a destroyed object.
 */
#include "ui/renderers/RowListModel.h"

RowListModel::RowListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void RowListModel::setItems(const QVariantList &items)
{
    // Compared before m_items is overwritten.
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = items;
    m_watch.clear();
    for (const QVariant &item : items)
        m_watch.watch(item);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (role != RecordRole || !index.isValid() || index.row() >= m_items.size())
        return {};
    return m_items.at(index.row());
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    return {{RecordRole, "record"}};
}

void RowListModel::onRecordGone(QObject *gone)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // Compares addresses without reading the dying object, and goes on after a match because a
        // record may fill several rows.
        if (RecordWatch::recordOf(m_items.at(i)) != gone)
            continue;
        // The row stays, so the count and the other indexes hold.
        m_items[i] = QVariant();
        emit dataChanged(index(i), index(i), {RecordRole});
    }
}
