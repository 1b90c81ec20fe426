/*
 * Holds a set's fields, card list and owned counts, and tells listeners when they change. The list
 * arrives either through the first cards() call or when the store calls setCards, which also
 * attaches listeners to the cards and their variants. A change in one of those recounts the whole
 * set and announces COLLECTION_UPDATED. The counts are kept apart by kind, and the counting
 * switches apply only when a total is read.
 */
#include "objects/TeskSet.h"

#include "network/Loose.h"
#include "objects/Row.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskDB.h"

#include <algorithm>
#include <array>
#include <cmath>

TeskSet::TeskSet(const QVariantMap &data, const CatalogueContext *context, QObject *parent)
    : EventDispatcher(parent)
    , m_context(context)
{
    if (!data.isEmpty())
        setData(data);
}

namespace {
// The order must match setKeys, since values are picked by these positions. SetKeyCount stays last
// because it sizes both arrays; a missing string would still compile and leave an empty key.
enum SetKey { SetID, Name, NameAlt, Description, CardCount, SecretCount, VariantCount, DateReleased, Symbol, Logo, SetKeyCount };
constexpr std::array<QLatin1StringView, SetKeyCount> setKeys{
    QLatin1StringView("setid"),         QLatin1StringView("name"),          QLatin1StringView("name_alt"),
    QLatin1StringView("description"),   QLatin1StringView("card_count"),    QLatin1StringView("secret_count"),
    QLatin1StringView("variant_count"), QLatin1StringView("date_released"), QLatin1StringView("image_symbol"),
    QLatin1StringView("image_logo"),
};
} // namespace

void TeskSet::setData(const QVariantMap &data)
{
    m_row = data;
    // One walk over the row for every member read.
    const std::array<QVariant, SetKeyCount> v = Row(QVariant(data)).variants(setKeys);
    id = Loose::toNumber(v[SetID]);
    name = Loose::toText(v[Name]);
    // Falls back to the name just read, so name has to be assigned first.
    name_jp = Loose::truthy(v[NameAlt]) ? Loose::toText(v[NameAlt]) : name;
    description = Loose::toText(v[Description]);
    card_count = Loose::toNumber(v[CardCount]);
    secret_count = Loose::toNumber(v[SecretCount]);
    variant_count = Loose::toNumber(v[VariantCount]);
    date_released = Loose::toNumber(v[DateReleased]);
    const QString symbol = Loose::toText(v[Symbol]);
    const QString logo = Loose::toText(v[Logo]);
    // Compared before the fields are overwritten: a new address drops the resolved local path, an
    // unchanged one keeps it.
    if (symbol != symbol_url)
        m_symbolLocal.forget();
    if (logo != logo_url)
        m_logoLocal.forget();
    symbol_url = symbol;
    logo_url = logo;
}

QList<TeskCard *> TeskSet::cards()
{
    if (m_cards)
        return *m_cards;
    announce(CARDS_LOADING);
    TeskDB *db = context().database;
    const QList<TeskCard *> loaded = db ? db->fetchCardsForSet(id) : QList<TeskCard *>();
    // The store may have assigned this very list already (from the set's file); keep it as is.
    if (!m_cards)
        m_cards = loaded;
    else
        *m_cards = loaded;
    if (!loaded.isEmpty())
        announce(CARDS_UPDATED);
    return loaded;
}

void TeskSet::setCards(const QList<TeskCard *> &cards)
{
    // Must run before m_cards changes, because it walks the old list to find what to stop
    // listening to.
    stopListeningToCards();
    m_cards = cards;
    m_cardsLoaded = true;
    double regular = 0;
    for (TeskCard *card : cards) {
        if (!TeskCard::isSecretRarity(card->rarity))
            ++regular;
    }
    listenToCards();
    // The published count is only ever raised: 100 published with 102 regular cards gives 102,
    // with 98 it stays 100. If card_count is NaN, this argument order yields the regular count.
    card_count = std::max(regular, card_count);
    // Recounted before the events go out, so a listener that reads the percentage gets the new
    // figure.
    getCardsOwned();
    announce(CARDS_UPDATED);
    announce(COLLECTION_UPDATED);
}

void TeskSet::keepCards(const QList<TeskCard *> &cards)
{
    m_cards = cards;
    m_cardsLoaded = true;
}

void TeskSet::listenToCards()
{
    // A detached set can still be given cards, but it must not start listening again.
    if (m_detached || !m_cards)
        return;
    // A listener that needs only its set: most cards hold no other, and then keep it in place.
    const EventDispatcher::ContextListener recount = [](QObject *set, const Event &) {
        static_cast<TeskSet *>(set)->onCollectionUpdated();
    };
    for (TeskCard *card : std::as_const(*m_cards)) {
        card->addEventListener(TeskCard::COLLECTION_UPDATED, this, recount);
        for (TeskCardVariant *variant : card->variants())
            variant->addEventListener(TeskCard::COLLECTION_UPDATED, this, recount);
    }
}

void TeskSet::stopListeningToCards()
{
    if (!m_cards)
        return;
    for (TeskCard *card : std::as_const(*m_cards)) {
        card->removeEventListener(TeskCard::COLLECTION_UPDATED, this);
        for (TeskCardVariant *variant : card->variants())
            variant->removeEventListener(TeskCard::COLLECTION_UPDATED, this);
    }
}

void TeskSet::onCollectionUpdated()
{
    getCardsOwned();
    announce(COLLECTION_UPDATED);
}

void TeskSet::getCardsOwned()
{
    // Counting from zero keeps repeated calls from adding up. Secrets and variants are counted
    // whatever the switches say, so flipping a switch needs no recount.
    m_regularOwned = m_secretOwned = m_variantsOwned = 0;
    if (!m_cards)
        return;
    for (const TeskCard *card : std::as_const(*m_cards)) {
        if (card->in_collection()) {
            if (TeskCard::isSecretRarity(card->rarity))
                ++m_secretOwned;
            else
                ++m_regularOwned;
        }
        // A variant counts on its own, even when its card is not owned.
        for (const TeskCardVariant *variant : card->variants()) {
            if (variant->in_collection())
                ++m_variantsOwned;
        }
    }
}

double TeskSet::cards_have() const
{
    double have = m_regularOwned;
    if (context().includeSecrets)
        have += m_secretOwned;
    if (context().includeVariants)
        have += m_variantsOwned;
    return have;
}

// Uses the same switches as cards_have, so both sides of the percentage cover the same kinds of
// card. With 100 regular, 5 secret and 20 variants, the total is 125 with both on and 100 with
// both off.
double TeskSet::cards_total() const
{
    double total = card_count;
    if (context().includeSecrets)
        total += secret_count;
    if (context().includeVariants)
        total += variant_count;
    return total;
}

// Rounds down so that 100 appears only when everything is owned: 101 of 102 is 99.02 and gives 99.
// More owned than the total is held at 100.
double TeskSet::percentage(double owned, double total)
{
    if (total == 0 || std::isnan(total) || std::isnan(owned))
        return 0;
    return std::clamp(std::floor(owned / total * 100), 0.0, 100.0);
}

double TeskSet::collectionPercentage()
{
    // An empty list counts as loaded only if the store assigned it. Otherwise the caller gets 0
    // now, and COLLECTION_UPDATED from setCards signals when to read again.
    if (!m_cards || (m_cards->isEmpty() && !m_cardsLoaded)) {
        if (TeskDB *db = context().database)
            db->loadCardsForSet(id);
        return 0;
    }
    return percentage(cards_have(), cards_total());
}

QString TeskSet::logo_url_local()
{
    return m_logoLocal.resolve(logo_url, logo_url, context().logos);
}

QString TeskSet::symbol_url_local()
{
    return m_symbolLocal.resolve(symbol_url, symbol_url, context().logos);
}

void TeskSet::detach()
{
    stopListeningToCards();
    // The flag also blocks listenToCards and announce, so a later setCards still updates list and
    // counts, but silently.
    m_detached = true;
}

void TeskSet::announce(const QString &type)
{
    if (!m_detached)
        dispatchEvent(type);
}
