#pragma once

#include "objects/TeskCard.h"

// Another printing of a card: it belongs to its parent card for its whole life and takes the
// parent's set, rarity name and context. The collection treats its id as an ordinary card id.
class TeskCardVariant : public TeskCard
{
    Q_OBJECT

public:
    TeskCardVariant(TeskCard *parentCard, const QVariantMap &data, QObject *parent = nullptr);
    TeskCardVariant(TeskCard *parentCard, const Row &data, QObject *parent = nullptr);
    TeskCardVariant(TeskCard *parentCard, Fields &&fields, QObject *parent = nullptr);

    TeskCard *parentCard() const { return m_parentCard; }

    QString rarityName() const override;
    TeskSet *set() const override;

private:
    QPointer<TeskCard> m_parentCard;
};
