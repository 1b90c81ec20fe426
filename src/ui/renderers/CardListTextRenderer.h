#pragma once

#include "ui/renderers/CardListRenderer.h"

#include <functional>

// The list row of a card: its rarity icon, name, number with rarity, and the collect check.
class CardListTextRenderer : public CardListRenderer
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CardListTextRenderer(QQuickItem *parent = nullptr);

    // "#" + prefix + number + " " + the rarity's name.
    static QString secondLine(const TeskCard &card);
    // "rarity-<code>" as an atlas address, or empty when the atlas has no such texture.
    static QString rarityIcon(double rarity, const std::function<bool(const QString &)> &atlasHas);

protected:
    void fillFromCard(TeskCard &card) override;
};
