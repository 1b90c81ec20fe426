#pragma once

#include "core/JsonText.h"

#include <QList>
#include <QVariantMap>

// One row of the catalogue as the records read it: from an answer's Qt values, or in place
// from a parsed cache file (so that loading a large catalogue builds no Qt values it drops).
class Row
{
public:
    Row() = default;
    explicit Row(const QVariant &value);
    explicit Row(const JsonText::View &view);

    bool isObject() const;
    // The member's value; an invalid QVariant when missing.
    QVariant value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const;
    Row object(QLatin1StringView key) const;
    // The member's list, one row per element.
    QList<Row> list(QLatin1StringView key) const;
    QVariantMap toMap() const;

private:
    QVariant m_value;
    JsonText::View m_view;
    bool m_inPlace = false;
};
