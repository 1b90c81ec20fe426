/*
 * Holds one text and signals a change only when it differs.
 */
#include "modals/TeskFormText.h"

TeskFormText::TeskFormText(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void TeskFormText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}
