#include "objects/Row.h"

#include "core/Loose.h"

Row::Row(const QVariant &value)
    : m_value(value)
{
}

Row::Row(const JsonText::View &view)
    : m_view(view)
    , m_inPlace(true)
{
}

bool Row::isObject() const
{
    return m_inPlace ? m_view.isObject() : m_value.metaType().id() == QMetaType::QVariantMap;
}

QVariant Row::value(QLatin1StringView key) const
{
    if (m_inPlace)
        return m_view.member(key).toVariant();
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return {};
    const QVariantMap &map = *static_cast<const QVariantMap *>(m_value.constData());
    return map.value(QString(key));
}

double Row::number(QLatin1StringView key) const
{
    return m_inPlace ? Loose::toNumber(m_view.member(key)) : Loose::toNumber(value(key));
}

bool Row::contains(QLatin1StringView key) const
{
    if (m_inPlace)
        return m_view.member(key).type() != JsonText::View::Type::Missing;
    return isObject() && static_cast<const QVariantMap *>(m_value.constData())->contains(QString(key));
}

Row Row::object(QLatin1StringView key) const
{
    return m_inPlace ? Row(m_view.member(key)) : Row(value(key));
}

QList<Row> Row::list(QLatin1StringView key) const
{
    QList<Row> rows;
    if (m_inPlace) {
        const QList<JsonText::View> items = m_view.member(key).items();
        rows.reserve(items.size());
        for (const JsonText::View &item : items)
            rows.append(Row(item));
        return rows;
    }
    const QVariantList items = value(key).toList();
    rows.reserve(items.size());
    for (const QVariant &item : items)
        rows.append(Row(item));
    return rows;
}

QVariantMap Row::toMap() const
{
    return m_inPlace ? m_view.toVariant().toMap() : m_value.toMap();
}

void Row::variants(const QLatin1StringView *keys, qsizetype count, QVariant *out) const
{
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return;
    // One walk over the map, comparing its keys in place: no QString made per key asked for.
    const QVariantMap &map = *static_cast<const QVariantMap *>(m_value.constData());
    qsizetype found = 0;
    for (auto it = map.constBegin(); it != map.constEnd() && found < count; ++it) {
        for (qsizetype i = 0; i < count; ++i) {
            if (it.key() == keys[i]) {
                out[i] = it.value();
                ++found;
                break;
            }
        }
    }
}
