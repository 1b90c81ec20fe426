/*
 * Fills a text-only card row, with a rarity icon from the atlas in place of a card picture.
 */
#include "ui/renderers/CardListTextRenderer.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"
#include "objects/TeskCard.h"
#include "resources/TeskFont.h"
#include "utils/Numbers.h"

CardListTextRenderer::CardListTextRenderer(QQuickItem *parent)
    : CardListRenderer(parent)
{
}

QString CardListTextRenderer::secondLine(const TeskCard &card)
{
    // Prefix "A", number "4" and rarity "Rare" give "#A4 Rare".
    return QLatin1Char('#') + card.card_number_prefix + card.card_number + QLatin1Char(' ') + card.rarityName();
}

// The atlas lookup is passed in, so the naming works without loaded assets. An unknown name or an
// empty function gives an empty address, not a broken one.
QString CardListTextRenderer::rarityIcon(double rarity, const std::function<bool(const QString &)> &atlasHas)
{
    const QString name = QStringLiteral("rarity-") + Numbers::toText(rarity);
    if (!atlasHas || !atlasHas(name))
        return {};
    return QStringLiteral("image://atlas/") + name;
}

void CardListTextRenderer::fillFromCard(TeskCard &card)
{
    m_nameText = card.name;
    m_secondText = secondLine(card);
    m_secondFace = TeskFont::PrimaryFontLight();
    m_picture = rarityIcon(card.rarity, [](const QString &name) {
        return BaseApplication::assets && BaseApplication::assets->texture(name);
    });
}
