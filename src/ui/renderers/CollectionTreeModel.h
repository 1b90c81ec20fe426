#pragma once

#include "ui/renderers/TreeRowOwner.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The collection tree flattened into the rows a list shows: the top items, and under each open
// branch its children. Opening and closing insert and remove the children's rows; one item is
// selected at a time.
class CollectionTreeModel : public QAbstractListModel, public TreeRowOwner
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the collection screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { RecordRole = Qt::UserRole + 1, BranchRole, OpenRole, SelectedRole, DepthRole };
    // An item's children; an item without any is a leaf.
    using Children = std::function<QVariantList(const QVariant &item)>;

    explicit CollectionTreeModel(QObject *parent = nullptr);

    enum class OpenState { Close, Keep };
    // Replaces the whole tree: every branch closed and nothing selected, or with Keep the
    // branches that were open and the selected item as they were, where they are still there.
    void setHierarchy(const QVariantList &roots, Children children, std::function<bool(const QVariant &)> isBranch,
                      OpenState state = OpenState::Close);
    void clear();

    int count() const { return int(m_rows.size()); }
    QVariantList visibleItems() const;
    bool isOpen(const QVariant &item) const;

    // The store whose loads the rows show; the collection screen hands it in.
    TeskDB *database() const override;
    void setDatabase(TeskDB *database);

    QVariant selectedItem() const override { return m_selected; }
    bool openBranch(const QVariant &item) override;
    bool closeBranch(const QVariant &item) override;
    void selectItem(const QVariant &item) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row
    {
        QVariant item;
        int depth = 0;
        bool branch = false;
        bool open = false;
    };
    int rowOf(const QVariant &item) const;
    void changed(int row, int role);

    QList<Row> m_rows;
    QPointer<TeskDB> m_database;
    Children m_children;
    std::function<bool(const QVariant &)> m_isBranch;
    QVariant m_selected;
};
