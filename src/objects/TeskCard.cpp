/*
 * Turns catalogue rows into a card's fields and serves what depends on them: rarity name, price
 * list, owned flag and local picture paths. A row goes through readFields(), which picks the
 * reading that fits the row's form, and setFields() then replaces the fields and drops remembered
 * picture files whose address has changed. Prices come by way of the store: prices() asks for
 * them, and setPrices() or the failure event ends the wait.
 */
#include "objects/TeskCard.h"

#include "core/TextBlock.h"
#include "network/Loose.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "utils/LocaleLang.h"

#include <algorithm>

bool TeskCard::isSecretRarity(double rarity)
{
    // The codes are compared as doubles, so 4 is found while 4.5 and NaN match nothing.
    return std::find(RARITY_SECRET_ARR.begin(), RARITY_SECRET_ARR.end(), rarity) != RARITY_SECRET_ARR.end();
}

TeskCard::TeskCard(const QVariantMap &data, const CatalogueContext *context, QObject *parent)
    : TeskCard(Row(data), context, parent)
{
}

TeskCard::TeskCard(const Row &data, const CatalogueContext *context, QObject *parent)
    : EventDispatcher(parent)
    , m_context(context)
{
    // id and rarity have no initialiser of their own; this call assigns both before anything can
    // read them.
    setData(data);
}

// A new card has no remembered files: its fields are taken as they are.
TeskCard::TeskCard(Fields &&fields, const CatalogueContext *context, QObject *parent)
    : EventDispatcher(parent)
    , id(fields.id)
    , name(std::move(fields.name))
    , card_number_prefix(std::move(fields.prefix))
    , card_number(std::move(fields.number))
    , rarity(fields.rarity)
    , description(std::move(fields.description))
    , thumb_url(std::move(fields.thumb))
    , image_url(std::move(fields.image))
    , image_large_url(std::move(fields.imageLarge))
    , m_context(context)
{
}

namespace {
// In the order cache files hold them (their members are written sorted), so that the one pass
// over a row finds each where it looks first.
enum CardKey { Number, Prefix, Description, HasImage, Id, Image, ImageFull, Name, ParentCard, Rarity, Thumb, KeyCount };
// Indexed by CardKey: a new member needs the same position in both lists.
constexpr std::array<QLatin1StringView, KeyCount> cardKeys{
    QLatin1StringView("card_number"), QLatin1StringView("card_number_prefix"), QLatin1StringView("description"),
    QLatin1StringView("has_image"),   QLatin1StringView("id"),                 QLatin1StringView("image"),
    QLatin1StringView("image_full"),  QLatin1StringView("name"),               QLatin1StringView("parent_card"),
    QLatin1StringView("rarity"),      QLatin1StringView("thumb"),
};

using CardFields = TeskCard::Fields;

// The same loose readings for every kind of member (AMF values or QVariants).
template <typename Value>
CardFields readCard(const std::array<Value, KeyCount> &v)
{
    // When has_image is false the three addresses stay null, even if the row carries some.
    const bool hasImage = Loose::truthy(v[HasImage]);
    return {Loose::toNumber(v[Id]),
            Loose::toText(v[Name]),
            Loose::toText(v[Prefix]),
            Loose::toText(v[Number]),
            Loose::toNumber(v[Rarity]),
            Loose::toText(v[Description]),
            hasImage ? Loose::toText(v[Thumb]) : QString(),
            hasImage ? Loose::toText(v[Image]) : QString(),
            hasImage ? Loose::toText(v[ImageFull]) : QString(),
            Loose::toNumber(v[ParentCard])};
}

// The same readings of a row read in place; the texts that are strings share one block.
CardFields readCard(const std::array<JsonText::View, KeyCount> &v)
{
    const bool hasImage = Loose::truthy(v[HasImage]);
    CardFields f{Loose::toNumber(v[Id]), {}, {}, {}, Loose::toNumber(v[Rarity]), {}, {}, {}, {},
                 Loose::toNumber(v[ParentCard])};
    constexpr int kTexts = 7;
    constexpr CardKey keys[kTexts]{Name, Prefix, Number, Description, Thumb, Image, ImageFull};
    // Position i means the same member in keys, fields and strings, so the lists can only be
    // reordered together.
    QString *const fields[kTexts]{&f.name, &f.prefix, &f.number, &f.description, &f.thumb, &f.image, &f.imageLarge};
    QByteArrayView strings[kTexts];
    for (int i = 0; i < kTexts; ++i) {
        const CardKey key = keys[i];
        // Neither read nor entered in strings, so the field keeps its null text.
        if (!hasImage && (key == Thumb || key == Image || key == ImageFull))
            continue;
        if (v[key].isString())
            strings[i] = v[key].utf8();
        else
            *fields[i] = Loose::toText(v[key]);
    }
    // Straight into the fields: the strings' texts, with the others left as read above.
    TextBlock::fromUtf8(strings, kTexts, fields);
    return f;
}
} // namespace

TeskCard::Fields TeskCard::readFields(const Row &data)
{
    return data.isInPlace() ? readCard(data.views(cardKeys))
           : data.isTree()  ? readCard(data.trees(cardKeys))
                            : readCard(data.variants(cardKeys));
}

void TeskCard::setData(const Row &data)
{
    setFields(readFields(data));
}

void TeskCard::setFields(Fields &&f)
{
    id = f.id;
    name = std::move(f.name);
    card_number_prefix = std::move(f.prefix);
    card_number = std::move(f.number);
    rarity = f.rarity;
    description = std::move(f.description);
    // Held apart until the comparisons below, which need the old address and the new one side by
    // side.
    QString thumb = std::move(f.thumb);
    QString image = std::move(f.image);
    QString imageLarge = std::move(f.imageLarge);
    // A remembered file belongs to the address it was found for.
    if (m_local) {
        if (thumb != thumb_url)
            m_local->thumb.forget();
        if (image != image_url)
            m_local->image.forget();
        if (imageLarge != image_large_url)
            m_local->imageLarge.forget();
    }
    thumb_url = std::move(thumb);
    image_url = std::move(image);
    image_large_url = std::move(imageLarge);
}

// The range is tested before the conversion to int, which is undefined for NaN or a number too
// large for it. So 4.5, NaN and 5000 all turn into -1 and end in the default case, while 14 gives
// the same name as 1.
QString TeskCard::rarityName() const
{
    // Only whole codes name a rarity; anything else reads as unknown.
    const int code = rarity >= 0 && rarity <= 1000 && rarity == int(rarity) ? int(rarity) : -1;
    switch (code) {
    case 1:
    case 14:
        return LocaleLang::localize(QStringLiteral("rarities.common"));
    case 2:
    case 15:
        return LocaleLang::localize(QStringLiteral("rarities.uncommon"));
    case 3:
    case 20:
        return LocaleLang::localize(QStringLiteral("rarities.rare"));
    case 4:
        return LocaleLang::localize(QStringLiteral("rarities.secret_rare"));
    case 5:
        return LocaleLang::localize(QStringLiteral("rarities.ultra_rare"));
    case 6:
        return LocaleLang::localize(QStringLiteral("rarities.prism_star"));
    case 7:
        return LocaleLang::localize(QStringLiteral("rarities.amazing_rare"));
    case 8:
        return LocaleLang::localize(QStringLiteral("rarities.super_secret"));
    case 9:
    case 19:
        return QStringLiteral("Double Rare");
    case 10:
        return QStringLiteral("Ultra Rare");
    case 11:
        return QStringLiteral("Illustration Rare");
    case 12:
        return QStringLiteral("Special Illustration Rare");
    case 13:
        return QStringLiteral("Hyper Rare");
    case 16:
        return QStringLiteral("Super Rare");
    case 17:
        return QStringLiteral("Special Art Rare");
    case 18:
        return QStringLiteral("Art Rare");
    case 21:
        return QStringLiteral("Shiny");
    default:
        return QStringLiteral("Unknown Rarity");
    }
}

// Null before a set is assigned, and again once that set has been destroyed, because m_set is a
// QPointer.
TeskSet *TeskCard::set() const
{
    return m_set;
}

void TeskCard::setSet(TeskSet *set)
{
    if (m_set == set)
        return;
    m_set = set;
}

std::optional<QList<CardPrice>> TeskCard::prices()
{
    // An empty list counts as known: a card without any prices is not fetched again.
    if (m_prices)
        return m_prices;
    if (m_loadingPrices)
        return std::nullopt;
    TeskDB *db = context().database;
    if (db) {
        db->addEventListener(TeskDB::EVENT_PRICES_LOAD_FAILED, this, [this](const Event &e) { onPricesLoadFail(e); });
        db->fetchPricesForCard(id);
    }
    m_loadingPrices = true;
    dispatchEvent(TeskDB::EVENT_PRICES_LOADING);
    return std::nullopt;
}

void TeskCard::onPricesLoadFail(const Event &event)
{
    // The store's event may concern another card, so a waiting card reacts just to the failure
    // that carries its own id.
    if (Loose::toNumber(event.data.toMap().value(QStringLiteral("cardid"))) != id)
        return;
    // With the flag down and m_prices still empty, the next prices() call starts a new fetch and
    // adds the listener again.
    m_loadingPrices = false;
    if (event.target)
        event.target->removeEventListener(TeskDB::EVENT_PRICES_LOAD_FAILED, this);
    dispatchEvent(TeskDB::EVENT_PRICES_LOAD_FAILED);
}

void TeskCard::setPrices(const QList<CardPrice> &prices)
{
    // List and flag are set before the event, so a listener that calls prices() from it gets the
    // list.
    m_prices = prices;
    m_loadingPrices = false;
    dispatchEvent(TeskDB::EVENT_PRICES_LOADED);
}

void TeskCard::addVariant(TeskCardVariant *variant)
{
    // Duplicates are not checked and the pointer is only borrowed; the list never deletes a
    // variant.
    m_variants.append(variant);
}

void TeskCard::beforeListeners(const Event &event)
{
    // The type test keeps the card's price events from the store, and a card that no store keeps
    // skips the call.
    if (m_store && event.type == COLLECTION_UPDATED)
        m_store->onCardOwnedChanged(this);
}

void TeskCard::setInCollection(bool owned)
{
    if (owned == m_inCollection)
        return;
    // Stored before the event, so that listeners already read the new flag.
    m_inCollection = owned;
    dispatchEvent(COLLECTION_UPDATED);
}

TeskCard::LocalPaths &TeskCard::localPaths()
{
    if (!m_local)
        m_local = std::make_unique<LocalPaths>();
    return *m_local;
}

// An empty address stays empty; with the query added it would look like a real one, "?width=150".
QString TeskCard::thumb_url_local()
{
    // The thumbnail is downloaded with the width query, and cached under that address's name.
    const QString download = thumb_url.isEmpty() ? thumb_url : thumb_url + THUMB_QUERY;
    // The plain address goes first and the one to download second; for the two larger pictures
    // they are the same.
    return localPaths().thumb.resolve(thumb_url, download, context().cards);
}

QString TeskCard::image_url_local()
{
    return localPaths().image.resolve(image_url, image_url, context().cards);
}

QString TeskCard::image_large_url_local()
{
    return localPaths().imageLarge.resolve(image_large_url, image_large_url, context().cards);
}
