/*
 * Answers each getter by looking its key up in the kept row and converting the value through Loose
 * at that moment. Nothing is checked or cached beforehand, and the currency symbol is worked out
 * from the two currency flags on each call.
 */
#include "objects/CardPrice.h"

#include "network/Loose.h"

double CardPrice::id() const
{
    return Loose::toNumber(m_row.value(QStringLiteral("id")));
}

double CardPrice::price() const
{
    return Loose::toNumber(m_row.value(QStringLiteral("price")));
}

double CardPrice::price_yen() const
{
    return Loose::toNumber(m_row.value(QStringLiteral("price_yen")));
}

bool CardPrice::is_yen() const
{
    return Loose::truthy(m_row.value(QStringLiteral("is_yen")));
}

bool CardPrice::is_euro() const
{
    return Loose::truthy(m_row.value(QStringLiteral("is_euro")));
}

double CardPrice::date_updated() const
{
    return Loose::toNumber(m_row.value(QStringLiteral("date_updated")));
}

QString CardPrice::image() const
{
    return Loose::toText(m_row.value(QStringLiteral("image")));
}

QString CardPrice::url() const
{
    return Loose::toText(m_row.value(QStringLiteral("url")));
}

QString CardPrice::currencySymbol() const
{
    // Yen is tested first, so a row with both flags set shows "¥".
    if (is_yen())
        return QStringLiteral("¥");
    if (is_euro())
        return QStringLiteral("€");
    return QStringLiteral("$");
}
