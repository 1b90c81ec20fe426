/*
 * Builds a card that leans on its parent: it takes the parent's context once, at construction, and
 * asks for the set and rarity name on each call.
 */
#include "objects/TeskCardVariant.h"

TeskCardVariant::TeskCardVariant(TeskCard *parentCard, const QVariantMap &data, QObject *parent)
    : TeskCardVariant(parentCard, Row(data), parent)
{
}

TeskCardVariant::TeskCardVariant(TeskCard *parentCard, const Row &data, QObject *parent)
    : TeskCard(data, parentCard ? parentCard->catalogueContext() : nullptr, parent)
    , m_parentCard(parentCard)
{
}

TeskCardVariant::TeskCardVariant(TeskCard *parentCard, Fields &&fields, QObject *parent)
    : TeskCard(std::move(fields), parentCard ? parentCard->catalogueContext() : nullptr, parent)
    , m_parentCard(parentCard)
{
}

QString TeskCardVariant::rarityName() const
{
    // Once the parent is destroyed the QPointer is null, and the variant's own rarity is used.
    return m_parentCard ? m_parentCard->rarityName() : TeskCard::rarityName();
}

TeskSet *TeskCardVariant::set() const
{
    return m_parentCard ? m_parentCard->set() : nullptr;
}
