#pragma once

#include "core/EventDispatcher.h"

#include <QList>
#include <QSet>

// Which cards the user owns: the owned card ids (variant ids are ordinary card ids here) and
// the ids of the sets that hold owned cards. The catalogue store creates it and owns it, turns
// every owned-flag change of a card into addCard or removeCard, and reads hasCard for every
// card it builds.
class TeskCollection : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString COLLECTION_UPDATED = QStringLiteral("event_collection_updated");
    static inline const QString COLLECTION_SYNCING = QStringLiteral("event_collection_syncing");

    explicit TeskCollection(QObject *parent = nullptr);

    bool hasCard(double cardID) const;
    void addCard(double cardID);
    void removeCard(double cardID);
    bool hasCardFromSet(double setID) const;
    void addSetToCollection(double setID);
    int numCardsInCollection() const { return int(m_cards.size()); }
    // Uploads a collection file for merging; comes with the per-user collection files.
    void syncCollection(bool forceFromLocal = false);

    // The owned ids in the order they became owned.
    QList<qint64> cardIDs() const { return m_cards; }
    QList<qint64> setIDs() const { return m_setIDs; }

private:
    QList<qint64> m_cards;
    QSet<qint64> m_owned;
    QList<qint64> m_setIDs;
};
