/*
 * Keeps a guarded pointer to the column the view hands over; setting the same column again emits
 * nothing.
 */
#include "screens/TeskScrollPane.h"

#include "ui/TeskColumnLayout.h"

TeskScrollPane::TeskScrollPane(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TeskColumnLayout *TeskScrollPane::column() const
{
    return m_column.data();
}

void TeskScrollPane::setColumn(TeskColumnLayout *column)
{
    if (m_column == column)
        return;
    m_column = column;
    emit columnChanged();
}
