#pragma once

#include "core/JsonText.h"
#include "network/amf/AmfValue.h"

#include <QList>
#include <QVariantMap>

#include <array>
#include <utility>

// One row of the catalogue as the records read it: from Qt values, from an answer's AMF tree
// as it arrived, or in place from a parsed cache file (so that loading a large catalogue, or a
// large answer, builds no Qt values it drops). Each reading gives what it gives for Qt values.
class Row
{
public:
    Row() = default;
    explicit Row(const QVariant &value);
    explicit Row(const JsonText::View &view);
    explicit Row(const AmfValue &tree);

    bool isObject() const;
    // The member's value; an invalid QVariant when missing.
    QVariant value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const;
    // The member read loosely as a number (Loose::toNumber), without a QVariant when in place.
    double number(QLatin1StringView key) const;
    Row object(QLatin1StringView key) const;
    // The member's list, one row per element.
    QList<Row> list(QLatin1StringView key) const;
    // How many rows list() gives for the member.
    qsizetype count(QLatin1StringView key) const;
    // Each row of the member's list in order, as list() gives them; a list read in place is
    // walked without building one.
    template <typename Visit>
    void forEach(QLatin1StringView key, Visit &&visit) const
    {
        if (m_source == Source::Json) {
            // One row pointed at each element in turn: no row made and dropped per element.
            Row row{JsonText::View()};
            m_view.member(key).forEachItem([&visit, &row](const JsonText::View &item) {
                row.m_view = item;
                visit(std::as_const(row));
            });
            return;
        }
        for (const Row &row : list(key))
            visit(row);
    }
    QVariantMap toMap() const;
    // Rows read in place (from a parsed file) give their members as views, in one pass over
    // the row; rows of Qt values give them as QVariants. Missing members stay missing.
    bool isInPlace() const { return m_source == Source::Json; }
    // Rows of an answer's tree give their members as AMF values, in one pass over the row.
    bool isTree() const { return m_source == Source::Amf; }
    template <size_t N>
    std::array<JsonText::View, N> views(const std::array<QLatin1StringView, N> &keys) const
    {
        std::array<JsonText::View, N> out;
        m_view.members(keys.data(), qsizetype(N), out.data());
        return out;
    }
    template <size_t N>
    std::array<AmfValue, N> trees(const std::array<QLatin1StringView, N> &keys) const
    {
        std::array<AmfValue, N> out;
        trees(keys.data(), qsizetype(N), out.data());
        return out;
    }
    template <size_t N>
    std::array<QVariant, N> variants(const std::array<QLatin1StringView, N> &keys) const
    {
        std::array<QVariant, N> out;
        variants(keys.data(), qsizetype(N), out.data());
        return out;
    }

private:
    enum class Source { Variant, Json, Amf };

    void variants(const QLatin1StringView *keys, qsizetype count, QVariant *out) const;
    void trees(const QLatin1StringView *keys, qsizetype count, AmfValue *out) const;
    // The member of a tree row, or undefined.
    AmfValue tree(QLatin1StringView key) const;

    QVariant m_value;
    JsonText::View m_view;
    AmfValue m_tree;
    Source m_source = Source::Variant;
};
