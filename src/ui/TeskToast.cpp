/*
 * Holds the toast's text and signals only when it differs.
 */
#include "ui/TeskToast.h"

TeskToast::TeskToast(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void TeskToast::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}
