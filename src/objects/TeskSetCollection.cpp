/*
 * Builds a set's card list by looking up each id of its row in the context's database, leaving out
 * ids that give no card. Setting a row builds the list at once; cards() builds it only when that
 * has not happened yet.
 */
#include "objects/TeskSetCollection.h"

#include "network/Loose.h"
#include "objects/TeskDB.h"

TeskSetCollection::TeskSetCollection(const QVariantMap &data, const CatalogueContext *context, QObject *parent)
    : TeskSet({}, context, parent)
{
    if (!data.isEmpty())
        setData(data);
}

void TeskSetCollection::setData(const QVariantMap &data)
{
    TeskSet::setData(data);
    buildCards();
}

void TeskSetCollection::buildCards()
{
    QList<TeskCard *> found;
    const TeskDB *db = context().database;
    const QVariantList entries = row().value(QStringLiteral("cards")).toList();
    for (const QVariant &entry : entries) {
        TeskCard *card = db ? db->fetchCard(Loose::toNumber(entry.toMap().value(QStringLiteral("id")))) : nullptr;
        if (card)
            found.append(card);
    }
    keepCards(found);
    // Set even when no card was found, so cards() does not search again.
    m_built = true;
}

QList<TeskCard *> TeskSetCollection::cards()
{
    if (!m_built)
        buildCards();
    return TeskSet::cards();
}
