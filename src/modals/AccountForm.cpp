/*
 * Setters that store and announce a value only when it differs, so repeated writes emit nothing.
 */
#include "modals/AccountForm.h"

void AccountForm::selectTab(int index)
{
    if (index < 0 || index > 1 || index == m_selectedTab)
        return;
    m_selectedTab = index;
    emit selectedTabChanged();
}

void AccountForm::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit fieldsChanged();
}
