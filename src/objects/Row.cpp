/*
 * Reads members by name from one of three forms of a row: a Qt value, a parsed JSON view or an AMF
 * tree. The constructor used fixes m_source, and the methods switch on it; the Qt form is mostly
 * handled after the switch. Nested rows and list elements are rows again and usually keep their
 * parent's form. The array readers at the end fetch several members in one walk, where value()
 * searches anew for each key.
 */
#include "objects/Row.h"

#include "network/Loose.h"

Row::Row(const QVariant &value)
    : m_value(value)
{
}

Row::Row(const JsonText::View &view)
    : m_view(view)
    , m_source(Source::Json)
{
}

Row::Row(const AmfValue &tree)
    : m_tree(tree)
    , m_source(Source::Amf)
{
}

bool Row::isObject() const
{
    switch (m_source) {
    case Source::Json:
        return m_view.isObject();
    case Source::Amf:
        return m_tree.isMap();
    case Source::Variant:
        break;
    }
    // The exact type is tested, not whether the value could convert to a map, because other
    // methods cast the stored data to QVariantMap on the strength of this test.
    return m_value.metaType().id() == QMetaType::QVariantMap;
}

AmfValue Row::tree(QLatin1StringView key) const
{
    // Members are searched in order, so the first of two equal names wins and each lookup costs a
    // walk over the row.
    for (const AmfValue::Member &member : m_tree.members()) {
        if (member.name == key)
            return member.value;
    }
    return {};
}

QVariant Row::value(QLatin1StringView key) const
{
    switch (m_source) {
    case Source::Json:
        return m_view.member(key).toVariant();
    case Source::Amf:
        return tree(key).toVariant();
    case Source::Variant:
        break;
    }
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return {};
    // The type check above makes this cast valid; the map is read where it lies in the variant.
    const QVariantMap &map = *static_cast<const QVariantMap *>(m_value.constData());
    return map.value(QString(key));
}

double Row::number(QLatin1StringView key) const
{
    switch (m_source) {
    case Source::Json:
        return Loose::toNumber(m_view.member(key));
    case Source::Amf:
        return Loose::toNumber(tree(key));
    case Source::Variant:
        break;
    }
    return Loose::toNumber(value(key));
}

bool Row::contains(QLatin1StringView key) const
{
    switch (m_source) {
    case Source::Json:
        return m_view.member(key).type() != JsonText::View::Type::Missing;
    case Source::Amf:
        // Names are compared here instead of testing the result of tree(), which is undefined both
        // for a missing member and for one that holds undefined.
        for (const AmfValue::Member &member : m_tree.members()) {
            if (member.name == key)
                return true;
        }
        return false;
    case Source::Variant:
        break;
    }
    // isObject() has to come first, as it guards the cast.
    return isObject() && static_cast<const QVariantMap *>(m_value.constData())->contains(QString(key));
}

Row Row::object(QLatin1StringView key) const
{
    switch (m_source) {
    case Source::Json:
        return Row(m_view.member(key));
    case Source::Amf:
        return Row(tree(key));
    case Source::Variant:
        break;
    }
    return Row(value(key));
}

QList<Row> Row::list(QLatin1StringView key) const
{
    QList<Row> rows;
    if (m_source == Source::Json) {
        const QList<JsonText::View> items = m_view.member(key).items();
        rows.reserve(items.size());
        for (const JsonText::View &item : items)
            rows.append(Row(item));
        return rows;
    }
    if (m_source == Source::Amf) {
        // A value that isn't a list is wrapped in a one-member map and read again as a Qt row, so
        // the recursion goes one level deep.
        const AmfValue member = tree(key);
        // Anything but a list reads as its Qt form would (a text gives its characters).
        if (!member.isList())
            return Row(QVariantMap{{QString(key), member.toVariant()}}).list(key);
        const AmfValue::List &items = member.toList();
        rows.reserve(qsizetype(items.size()));
        for (const AmfValue &item : items)
            rows.append(Row(item));
        return rows;
    }
    const QVariantList items = value(key).toList();
    rows.reserve(items.size());
    for (const QVariant &item : items)
        rows.append(Row(item));
    return rows;
}

qsizetype Row::count(QLatin1StringView key) const
{
    switch (m_source) {
    case Source::Json:
        return m_view.member(key).size();
    // A real list gives its size without building rows. Anything else leaves the switch and is
    // counted through list(), so both methods agree: the text "abc" counts as 3.
    case Source::Amf: {
        const AmfValue member = tree(key);
        if (member.isList())
            return qsizetype(member.toList().size());
        break;
    }
    case Source::Variant:
        return value(key).toList().size();
    }
    return list(key).size();
}

// A row whose Qt form can't become a map, such as a number, gives an empty map.
QVariantMap Row::toMap() const
{
    switch (m_source) {
    case Source::Json:
        return m_view.toVariant().toMap();
    case Source::Amf:
        return m_tree.toVariant().toMap();
    case Source::Variant:
        break;
    }
    return m_value.toMap();
}

void Row::variants(const QLatin1StringView *keys, qsizetype count, QVariant *out) const
{
    // The output is left untouched, so every entry stays the invalid QVariant it was created as.
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return;
    // One walk over the map, comparing its keys in place: no QString made per key asked for.
    const QVariantMap &map = *static_cast<const QVariantMap *>(m_value.constData());
    // Counting the matches ends the walk early: for "id" and "name" in a map of "id", "name" and
    // "url", it stops before "url". The keys asked for should differ, since a repeated one fills
    // only its first slot and the walk then runs to the end.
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

void Row::trees(const QLatin1StringView *keys, qsizetype count, AmfValue *out) const
{
    // One walk over the members; the first of two equal names wins, as in the Qt form.
    std::array<bool, 32> taken{};
    // There is one flag per key, so a call may name up to 32; enlarge the array before asking for
    // more.
    Q_ASSERT(count <= qsizetype(taken.size()));
    qsizetype found = 0;
    for (const AmfValue::Member &member : m_tree.members()) {
        for (qsizetype i = 0; i < count; ++i) {
            // A filled slot is skipped, which keeps the first value: members id=1 and id=2 leave 1
            // in the slot and raise the count once. Comparing sizes first rules out most names
            // without looking at their text.
            if (!taken[size_t(i)] && member.name.size() == keys[i].size() && member.name == keys[i]) {
                out[i] = member.value;
                taken[size_t(i)] = true;
                ++found;
                break;
            }
        }
        if (found == count)
            break;
    }
}
