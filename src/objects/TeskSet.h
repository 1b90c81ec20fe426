#pragma once

#include "core/EventDispatcher.h"
#include "objects/CatalogueContext.h"
#include "objects/ImageCachePath.h"

#include <QList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class TeskCard;

// One set of the catalogue: its published data, its cards once loaded, the user's owned counts
// under the two counting switches, and where to load its logo and symbol from. Reading its cards
// or its percentage is what makes the store load them; the store, the logo cache and the counting
// switches come in its context from whoever builds it.
class TeskSet : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString CARDS_LOADING = QStringLiteral("cards_loading");
    static inline const QString CARDS_UPDATED = QStringLiteral("cards_updated");
    static inline const QString COLLECTION_UPDATED = QStringLiteral("event_collection_updated");

    explicit TeskSet(const QVariantMap &data = {}, const CatalogueContext *context = nullptr, QObject *parent = nullptr);

    // Fills the fields from a set row; accent_color and language stay.
    virtual void setData(const QVariantMap &data);

    double id = 0;
    QString name;
    QString name_jp;
    QString description;
    double card_count = 0;
    double secret_count = 0;
    double variant_count = 0;
    double date_released = 0;
    QString symbol_url;
    QString logo_url;
    uint32_t accent_color = 0;
    double language = 1;

    // The card list; the first read of a set without one asks the store for it.
    virtual QList<TeskCard *> cards();
    // Called by the store: takes the list, listens on its cards and their variants, recounts.
    void setCards(const QList<TeskCard *> &cards);
    // Without side effects: whether a list is held, and whether the store has assigned one
    // (an empty list the store assigned is a set without cards, not a set still to load).
    bool hasCardList() const { return m_cards.has_value(); }
    bool cardsLoaded() const { return m_cardsLoaded; }

    // Whole percent owned; 0 (and a background load) while the cards are not loaded.
    virtual double collectionPercentage();
    double cards_have() const;
    double cards_total() const;

    QString logo_url_local();
    QString symbol_url_local();

    const QVariantMap &row() const { return m_row; }

    // floor(owned / total * 100) held within 0 to 100; 0 for no total.
    static double percentage(double owned, double total);

    // The record left the catalogue: it stops listening and announces nothing more, so a view
    // still holding it hears nothing from it.
    virtual void detach();
    bool isDetached() const { return m_detached; }

    const CatalogueContext *catalogueContext() const { return m_context; }

protected:
    const CatalogueContext &context() const { return m_context ? *m_context : CatalogueContext::none(); }
    virtual void onCollectionUpdated();
    void getCardsOwned();
    // A list that is neither listened to nor counted (set collections).
    void keepCards(const QList<TeskCard *> &cards);
    void announce(const QString &type);

    double m_regularOwned = 0;
    double m_secretOwned = 0;
    double m_variantsOwned = 0;

private:
    void listenToCards();
    void stopListeningToCards();

    const CatalogueContext *m_context;
    QVariantMap m_row;
    std::optional<QList<TeskCard *>> m_cards;
    ImageCachePath m_logoLocal;
    ImageCachePath m_symbolLocal;
    bool m_cardsLoaded = false;
    bool m_detached = false;
};
