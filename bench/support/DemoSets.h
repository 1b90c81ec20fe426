#pragma once

// The rows of the demo sets the catalogue benchmarks are made of, shaped as the gateway serves
// them: 200 cards a set, a tenth of them secret, and 20 variants.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace benchdata {

inline constexpr int kCardsPerSet = 200;
inline constexpr int kVariantsPerSet = 20;

inline QVariantMap cardRow(qint64 id, int n)
{
    return {
        {"id", id},
        {"name", QStringLiteral("Demo Card %1").arg(id)},
        {"card_number_prefix", "SV"},
        {"card_number", QString::number(n)},
        {"rarity", n % 10 == 0 ? 4 : 1 + n % 3},
        {"description", QStringLiteral("A fictional card number %1 of its set.").arg(n)},
        {"has_image", 1},
        {"thumb", QStringLiteral("http://127.0.0.1:8080/images/cards/%1_thumb.png").arg(id)},
        {"image", QStringLiteral("http://127.0.0.1:8080/images/cards/%1.png").arg(id)},
        {"image_full", QStringLiteral("http://127.0.0.1:8080/images/cards/%1_full.png").arg(id)},
    };
}

inline QVariantMap setRow(qint64 id)
{
    return {
        {"setid", id},
        {"name", QStringLiteral("Demo Set %1").arg(id)},
        {"name_alt", QStringLiteral("デモ %1").arg(id)},
        {"description", ""},
        {"card_count", kCardsPerSet - kCardsPerSet / 10},
        {"secret_count", kCardsPerSet / 10},
        {"variant_count", kVariantsPerSet},
        {"date_released", 1600000000 + id},
        {"image_logo", QStringLiteral("http://127.0.0.1:8080/images/sets/%1-logo.png").arg(id)},
        {"image_symbol", QStringLiteral("http://127.0.0.1:8080/images/sets/%1-symbol.png").arg(id)},
    };
}

// One set with its cards and variants, as a set file holds it and a set answer carries it.
inline QVariantMap setWithCards(qint64 setID)
{
    QVariantList cards;
    for (int c = 1; c <= kCardsPerSet; ++c)
        cards.append(cardRow(setID * 1000 + c, c));
    QVariantList variants;
    for (int v = 1; v <= kVariantsPerSet; ++v) {
        QVariantMap variant = cardRow(setID * 1000 + 500 + v, v);
        variant.insert("parent_card", setID * 1000 + v);
        variants.append(variant);
    }
    return {{"set", setRow(setID)}, {"cards", cards}, {"variants", variants}};
}

} // namespace benchdata
