#include "objects/TeskCollection.h"

#include "objects/Loose.h"

TeskCollection::TeskCollection(QObject *parent)
    : EventDispatcher(parent)
{
}

bool TeskCollection::hasCard(double cardID) const
{
    qint64 key = 0;
    return Loose::idKey(cardID, &key) && m_owned.contains(key);
}

void TeskCollection::addCard(double cardID)
{
    qint64 key = 0;
    if (!Loose::idKey(cardID, &key))
        return;
    if (!m_owned.contains(key)) {
        m_owned.insert(key);
        m_cards.append(key);
    }
    dispatchEvent(COLLECTION_UPDATED);
}

void TeskCollection::removeCard(double cardID)
{
    qint64 key = 0;
    if (!Loose::idKey(cardID, &key))
        return;
    if (m_owned.remove(key))
        m_cards.removeOne(key);
    dispatchEvent(COLLECTION_UPDATED);
}

bool TeskCollection::hasCardFromSet(double setID) const
{
    qint64 key = 0;
    return Loose::idKey(setID, &key) && m_setIDs.contains(key);
}

void TeskCollection::addSetToCollection(double setID)
{
    qint64 key = 0;
    if (!Loose::idKey(setID, &key) || m_setIDs.contains(key))
        return;
    m_setIDs.append(key);
    dispatchEvent(COLLECTION_UPDATED);
}

void TeskCollection::syncCollection(bool)
{
}
