/*
 * Holds one scanned code and reports changes twice over: first through the changed() signal for
 * property bindings, then through EVENT_CHANGE for event listeners. Setting an equal value reports
 * nothing, and the constructor fills the fields directly, so it is silent too.
 */
#include "objects/QRCode.h"

#include "utils/Numbers.h"

#include <QDateTime>

#include <cmath>

QRCode::QRCode(const QString &code, double dateScanned, bool isSelected, QObject *parent)
    : EventDispatcher(parent)
    , m_code(code.toUpper())
    , m_date(std::isnan(dateScanned) ? double(QDateTime::currentSecsSinceEpoch()) : Numbers::round(dateScanned))
    , m_selected(isSelected)
{
}

void QRCode::setDate(double date)
{
    if (date == m_date)
        return;
    m_date = Numbers::round(date);
    announceChange();
}

void QRCode::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    announceChange();
}

void QRCode::announceChange()
{
    emit changed();
    dispatchEvent(EVENT_CHANGE);
}
