/*
 * A flat list model that grows only at its end. Views read each button's label and colour through
 * roles, while its callback stays on the C++ side and is reached by row number through trigger.
 */
#include "modals/FormButtonModel.h"

FormButtonModel::FormButtonModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FormButtonModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FormButtonModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case LabelRole:
        return entry.label;
    case ColorRole:
        return entry.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> FormButtonModel::roleNames() const
{
    return {{LabelRole, "label"}, {ColorRole, "buttonColor"}};
}

void FormButtonModel::append(const QString &label, const QColor &color, std::function<void()> callBack)
{
    const int row = int(m_entries.size());
    // Must come before m_entries changes, so that attached views stay in step; the first and last
    // row are inclusive, hence row twice.
    beginInsertRows({}, row, row);
    m_entries.append({label, color, std::move(callBack)});
    endInsertRows();
}

void FormButtonModel::trigger(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return;
    // A copy: the callback may close and delete the dialog that holds this model.
    const std::function<void()> callBack = m_entries.at(row).callBack;
    // Calling an empty std::function would throw, so a button without a callback does nothing.
    if (callBack)
        callBack();
}
