#pragma once

#include "core/EventDispatcher.h"
#include "objects/CardPrice.h"
#include "objects/CatalogueContext.h"
#include "objects/ImageCachePath.h"
#include "objects/Row.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

class TeskCardVariant;
class TeskDB;
class TeskSet;

// One card of the catalogue, built from a card row of a set result. It knows its set and its
// variants, keeps the user's owned flag, fetches its prices the first time they are read, and
// says where to load its pictures from. The store that builds it hands it its context (the store
// itself and the card picture cache).
class TeskCard : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString COLLECTION_UPDATED = QStringLiteral("event_collection_updated");
    // The rarity codes that count as secret rares in a set's counts.
    static constexpr std::array<int, 10> RARITY_SECRET_ARR{4, 10, 11, 12, 13, 5, 16, 17, 18, 19};
    static bool isSecretRarity(double rarity);
    // What a thumbnail address is asked for with when no cached file serves.
    static inline const QString THUMB_QUERY = QStringLiteral("?width=150");

    explicit TeskCard(const QVariantMap &data, const CatalogueContext *context = nullptr, QObject *parent = nullptr);
    explicit TeskCard(const Row &data, const CatalogueContext *context = nullptr, QObject *parent = nullptr);

    // What a card row gives, read loosely in one pass over the row; a variant's row also names
    // its parent card.
    struct Fields
    {
        double id;
        QString name;
        QString prefix;
        QString number;
        double rarity;
        QString description;
        // Null when the row has no images.
        QString thumb;
        QString image;
        QString imageLarge;
        double parentCard;
    };
    static Fields readFields(const Row &data);
    TeskCard(Fields &&fields, const CatalogueContext *context, QObject *parent = nullptr);

    // Takes the fields of a newer row of the same card; the owned flag, set, prices and
    // variants stay (the store keeps one object per card id for the whole run).
    void setData(const Row &data);
    void setFields(Fields &&fields);

    double id;
    QString name;
    QString card_number_prefix;
    QString card_number;
    double rarity;
    QString description;
    // Null when the row has no images.
    QString thumb_url;
    QString image_url;
    QString image_large_url;

    virtual QString rarityName() const;
    virtual TeskSet *set() const;
    // Assigning the set the card already has does nothing.
    void setSet(TeskSet *set);

    // The price list once known, else none; the first read of unknown prices starts one fetch.
    std::optional<QList<CardPrice>> prices();
    void setPrices(const QList<CardPrice> &prices);
    bool isLoadingPrices() const { return m_loadingPrices; }

    void addVariant(TeskCardVariant *variant);
    const QList<TeskCardVariant *> &variants() const { return m_variants; }
    // The store empties the list before it adds the variants of a newer set result.
    void clearVariants() { m_variants.clear(); }

    bool in_collection() const { return m_inCollection; }
    // Announces "event_collection_updated" when the flag changes.
    void setInCollection(bool owned);

    QString thumb_url_local();
    QString image_url_local();
    QString image_large_url_local();

    const CatalogueContext *catalogueContext() const { return m_context; }

    // The store that keeps this card: it hears each change of the owned flag before any listener.
    void setStore(TeskDB *store) { m_store = store; }

protected:
    void beforeListeners(const Event &event) override;

private:
    const CatalogueContext &context() const { return m_context ? *m_context : CatalogueContext::none(); }
    void onPricesLoadFail(const Event &event);

    const CatalogueContext *m_context;
    // Not a QPointer: the store owns the card and outlives it.
    TeskDB *m_store = nullptr;
    QPointer<TeskSet> m_set;
    std::optional<QList<CardPrice>> m_prices;
    QList<TeskCardVariant *> m_variants;
    // Made when a picture is first looked for: most cards of a large catalogue never show one.
    struct LocalPaths
    {
        ImageCachePath thumb;
        ImageCachePath image;
        ImageCachePath imageLarge;
    };
    LocalPaths &localPaths();
    std::unique_ptr<LocalPaths> m_local;
    bool m_loadingPrices = false;
    bool m_inCollection = false;
};
