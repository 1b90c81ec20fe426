#pragma once

#include "ui/renderers/RecordWatch.h"

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The items of a virtualised list (records as QObject pointers, or plain values), handed to its
// rows through the one role "record". A new collection replaces the whole list at once; a record
// destroyed meanwhile leaves an empty item in its place.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { RecordRole = Qt::UserRole + 1 };

    explicit RowListModel(QObject *parent = nullptr);

    int count() const { return int(m_items.size()); }
    const QVariantList &items() const { return m_items; }
    void setItems(const QVariantList &items);
    void clear() { setItems({}); }

    template <typename T>
    void setRecords(const QList<T *> &records)
    {
        QVariantList items;
        items.reserve(records.size());
        for (T *record : records)
            items << QVariant::fromValue(static_cast<QObject *>(record));
        setItems(items);
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void onRecordGone(QObject *gone);

    QVariantList m_items;
    RecordWatch m_watch{this, [this](QObject *gone) { onRecordGone(gone); }};
};
