/*
 * Answers the card catalogue calls from the gateway's SQL database, turning rows into maps with
 * full picture addresses. setRow, cardRow and seriesRow build the single entries, which setResult
 * and fetchSeries put together into larger answers. The calls that use their arguments check them
 * before the first query and return badArguments on a mismatch. Most only read, but a valuation
 * may be saved for a signed-in user, a push token is stored, and the price history is prepared
 * before it is read.
 */
#include "CatalogueService.h"

#include "DemoCatalogue.h"
#include "GatewayDatabase.h"

#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// setRow reads these columns by number, so a new one belongs at the end. The query must name the
// table "s". Both rarity lists must stay equal: they split a set's cards in two, so a card of
// rarity 2 counts as ordinary and one of rarity 4 as secret, never as both.
const QString setColumns = QStringLiteral(
    "s.id, s.name, s.name_alt, s.description, s.date_released,"
    " (SELECT COUNT(*) FROM cards c WHERE c.set_id = s.id AND c.rarity NOT IN (4, 10, 11, 12, 13, 5, 16, 17, 18, 19)),"
    " (SELECT COUNT(*) FROM cards c WHERE c.set_id = s.id AND c.rarity IN (4, 10, 11, 12, 13, 5, 16, 17, 18, 19)),"
    " (SELECT COUNT(*) FROM variants v WHERE v.set_id = s.id), s.kind");

// cardRow reads these by number, for cards as well as variants, so both tables need all of these
// columns. The variant query adds parent_card behind them as number 7.
const QString cardColumns = QStringLiteral(
    "id, name, card_number_prefix, card_number, rarity, description, has_image");

// Makes a "contains" pattern in which the typed text has no wildcards: "50%" becomes "%50\%%". It
// works only in a query that says ESCAPE '\', as searchCards does.
QString likePattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The backslash itself is escaped too, or a typed one would swallow the character after
        // it.
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace

CatalogueService::CatalogueService(GatewayDatabase &db, std::function<QString()> baseUrl)
    : m_db(db)
    , m_baseUrl(std::move(baseUrl))
{
}

// Asks for the base address on each call instead of keeping it, so a changed address shows in the
// next answer. The paths start with a slash, so the base should end without one.
QString CatalogueService::imageUrl(const QString &path) const
{
    return m_baseUrl() + path;
}

// Returns an empty map for an unknown id, which setResult uses to tell that the id is no set.
QVariantMap CatalogueService::setRow(qint64 id)
{
    QVariantMap row;
    m_db.select(QStringLiteral("SELECT ") + setColumns + QStringLiteral(" FROM sets s WHERE s.id = ?"), {id},
                [&](const QSqlQuery &q) {
                    row = {
                        {QStringLiteral("setid"), q.value(0).toLongLong()},
                        {QStringLiteral("name"), q.value(1).toString()},
                        {QStringLiteral("name_alt"), q.value(2).toString()},
                        {QStringLiteral("description"), q.value(3).toString()},
                        {QStringLiteral("date_released"), q.value(4).toLongLong()},
                        {QStringLiteral("card_count"), q.value(5).toInt()},
                        {QStringLiteral("secret_count"), q.value(6).toInt()},
                        {QStringLiteral("variant_count"), q.value(7).toInt()},
                        {QStringLiteral("image_logo"), imageUrl(QStringLiteral("/images/sets/%1-logo.png").arg(id))},
                        {QStringLiteral("image_symbol"), imageUrl(QStringLiteral("/images/sets/%1-symbol.png").arg(id))},
                    };
                    // Kind 1 is a collection: its cards are listed in collection_cards and keep
                    // the id of the set they come from, so the entry carries card and set ids in
                    // pairs.
                    if (q.value(8).toInt() == 1) {
                        QVariantList cards;
                        m_db.select(QStringLiteral("SELECT card_id, set_id FROM collection_cards WHERE collection_id = ?"
                                                   " ORDER BY card_id"),
                                    {id}, [&](const QSqlQuery &c) {
                                        cards.append(QVariantMap{{QStringLiteral("id"), c.value(0).toLongLong()},
                                                                 {QStringLiteral("setid"), c.value(1).toLongLong()}});
                                    });
                        row.insert(QStringLiteral("cards"), cards);
                        // Replaces the count from the main query, which saw only cards stored
                        // under this id and not those the collection refers to.
                        row.insert(QStringLiteral("card_count"), cards.size());
                    }
                });
    return row;
}

// Expects a row selected with cardColumns. Pass variant as true only when parent_card follows
// them. The picture paths depend on the id alone, so a card and a variant with equal ids would
// share pictures.
QVariantMap CatalogueService::cardRow(const QSqlQuery &q, bool variant) const
{
    const qint64 id = q.value(0).toLongLong();
    QVariantMap row{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), q.value(1).toString()},
        {QStringLiteral("card_number_prefix"), q.value(2).toString()},
        {QStringLiteral("card_number"), q.value(3).toString()},
        {QStringLiteral("rarity"), q.value(4).toInt()},
        {QStringLiteral("description"), q.value(5).toString()},
        {QStringLiteral("has_image"), q.value(6).toInt()},
        {QStringLiteral("thumb"), imageUrl(QStringLiteral("/images/cards/%1_thumb.png").arg(id))},
        {QStringLiteral("image"), imageUrl(QStringLiteral("/images/cards/%1.png").arg(id))},
        {QStringLiteral("image_full"), imageUrl(QStringLiteral("/images/cards/%1_full.png").arg(id))},
    };
    if (variant)
        row.insert(QStringLiteral("parent_card"), q.value(7).toLongLong());
    return row;
}

// A series as the series list gives it: its totals over its sets (collections left out), with
// the sets and collections themselves when asked for.
QVariantMap CatalogueService::seriesRow(qint64 id, QVariantList *sets, QVariantList *collections)
{
    QVariantMap row;
    m_db.select(QStringLiteral("SELECT id, name, name_alt, description, accent_color, language, date_released FROM series"
                               " WHERE id = ?"),
                {id}, [&](const QSqlQuery &q) {
                    row = {
                        {QStringLiteral("setid"), id},
                        {QStringLiteral("name"), q.value(1).toString()},
                        {QStringLiteral("name_alt"), q.value(2).toString()},
                        {QStringLiteral("description"), q.value(3).toString()},
                        {QStringLiteral("accent_color"), q.value(4).toString()},
                        {QStringLiteral("language"), q.value(5).toInt()},
                        {QStringLiteral("date_released"), q.value(6).toLongLong()},
                        {QStringLiteral("image_logo"), imageUrl(QStringLiteral("/images/sets/%1-logo.png").arg(id))},
                        {QStringLiteral("image_symbol"), imageUrl(QStringLiteral("/images/sets/%1-symbol.png").arg(id))},
                    };
                });
    // Leaves before any totals are added; with them the map would not be empty, and callers could
    // no longer tell an unknown series.
    if (row.isEmpty())
        return row;
    int cardCount = 0, secretCount = 0, variantCount = 0;
    // Starts from the series' own date, so a series without sets still has a latest date.
    qint64 latest = row.value(QStringLiteral("date_released")).toLongLong();
    // The members are gathered first, so setRow's queries run after this one has ended.
    QList<QPair<qint64, int>> members;
    // Newest first, with the higher id first on equal dates; both output lists keep this order.
    m_db.select(QStringLiteral("SELECT id, kind FROM sets WHERE series_id = ? ORDER BY date_released DESC, id DESC"), {id},
                [&](const QSqlQuery &q) { members.append({q.value(0).toLongLong(), q.value(1).toInt()}); });
    for (const auto &[setId, kind] : members) {
        const QVariantMap set = setRow(setId);
        // A collection refers to cards stored under sets, so adding its count would count cards
        // twice. With sets of 100 and 80 cards and a collection of 10, the series total is 180.
        // Its release date doesn't affect the latest date either.
        if (kind == 1) {
            // Either list may be null, as in setResult, which wants only the totals.
            if (collections)
                collections->append(set);
            continue;
        }
        cardCount += set.value(QStringLiteral("card_count")).toInt();
        secretCount += set.value(QStringLiteral("secret_count")).toInt();
        variantCount += set.value(QStringLiteral("variant_count")).toInt();
        latest = std::max(latest, set.value(QStringLiteral("date_released")).toLongLong());
        if (sets)
            sets->append(set);
    }
    row.insert(QStringLiteral("card_count"), cardCount);
    row.insert(QStringLiteral("secret_count"), secretCount);
    row.insert(QStringLiteral("variant_count"), variantCount);
    row.insert(QStringLiteral("date_latest"), latest);
    return row;
}

// Tries the id as a set, then as a series, and last answers with the bare id. The result has the
// same three keys in each case, and the card lists are simply empty when no rows carry the id.
QVariantMap CatalogueService::setResult(qint64 id)
{
    QVariantMap set = setRow(id);
    if (set.isEmpty()) {
        // A series id, or an id we don't know: still answered, so that no id waits for ever. A
        // series keeps the totals and pictures of the series list, or the app's series loses them.
        set = seriesRow(id, nullptr, nullptr);
        if (set.isEmpty())
            set = {{QStringLiteral("setid"), id}};
    }
    QVariantList cards;
    m_db.select(QStringLiteral("SELECT ") + cardColumns + QStringLiteral(" FROM cards WHERE set_id = ? ORDER BY position"),
                {id}, [&](const QSqlQuery &q) { cards.append(cardRow(q, false)); });
    QVariantList variants;
    // parent_card has to come straight after the shared columns, where cardRow looks for it.
    m_db.select(QStringLiteral("SELECT ") + cardColumns
                    + QStringLiteral(", parent_card FROM variants WHERE set_id = ? ORDER BY position"),
                {id}, [&](const QSqlQuery &q) { variants.append(cardRow(q, true)); });
    return {{QStringLiteral("set"), set}, {QStringLiteral("cards"), cards}, {QStringLiteral("variants"), variants}};
}

// Builds the whole catalogue tree in order of series id, without the cards of ordinary sets; those
// come through fetchSets. The arguments are ignored.
MethodResult CatalogueService::fetchSeries(const Arguments &)
{
    QList<qint64> ids;
    m_db.select(QStringLiteral("SELECT id FROM series ORDER BY id"), {},
                [&](const QSqlQuery &q) { ids.append(q.value(0).toLongLong()); });
    QVariantList series;
    for (const qint64 id : ids) {
        QVariantList sets;
        QVariantList collections;
        // One pass fills both lists and the totals, so the numbers in the row agree with the sets
        // beside it.
        QVariantMap row = seriesRow(id, &sets, &collections);
        row.insert(QStringLiteral("sets"), sets);
        row.insert(QStringLiteral("collections"), collections);
        series.append(row);
    }
    return MethodResult::ok({{QStringLiteral("series"), series}});
}

MethodResult CatalogueService::fetchSets(const Arguments &args)
{
    QList<qint64> ids;
    // The limit applies to the list as sent, before repeats are dropped, and bounds the number of
    // queries one call can cause.
    if (args.size() != 1 || !args.integerList(0, &ids) || ids.isEmpty() || ids.size() > maxSetsPerCall)
        return MethodResult::badArguments();
    QVariantList sets;
    QList<qint64> seen;
    for (const qint64 id : ids) {
        // Asking for 5, 5, 7 gives two results, for 5 and 7, in the order of first mention.
        if (seen.contains(id))
            continue;
        seen.append(id);
        sets.append(setResult(id));
    }
    return MethodResult::ok({{QStringLiteral("sets"), sets}});
}

// Lists one entry per stored price, in order of source id. The join leaves out a price whose
// source is not in price_sources.
QVariantList CatalogueService::pricesOf(qint64 cardId)
{
    QVariantList prices;
    m_db.select(QStringLiteral("SELECT p.source_id, p.price, p.price_yen, s.is_yen, s.is_euro, p.date_updated, s.site"
                               " FROM prices p JOIN price_sources s ON s.id = p.source_id WHERE p.card_id = ?"
                               " ORDER BY p.source_id"),
                {cardId}, [&](const QSqlQuery &q) {
                    const qint64 source = q.value(0).toLongLong();
                    prices.append(QVariantMap{
                        {QStringLiteral("id"), source},
                        {QStringLiteral("price"), q.value(1).toDouble()},
                        {QStringLiteral("price_yen"), q.value(2).toDouble()},
                        {QStringLiteral("is_yen"), q.value(3).toInt() == 1},
                        {QStringLiteral("is_euro"), q.value(4).toInt() == 1},
                        {QStringLiteral("date_updated"), q.value(5).toLongLong()},
                        {QStringLiteral("image"), imageUrl(QStringLiteral("/images/sources/%1.png").arg(source))},
                        {QStringLiteral("url"), QStringLiteral("https://%1.example/cards/%2").arg(q.value(6).toString()).arg(cardId)},
                    });
                });
    return prices;
}

MethodResult CatalogueService::fetchPrices(const Arguments &args)
{
    qint64 cardId = 0;
    if (args.size() != 1 || !args.integer(0, &cardId))
        return MethodResult::badArguments();
    // An unknown card is no error: its id comes back with an empty price list.
    return MethodResult::ok({{QStringLiteral("cardid"), cardId}, {QStringLiteral("prices"), pricesOf(cardId)}});
}

MethodResult CatalogueService::searchCards(const Arguments &args)
{
    QString text;
    qint64 language = 0;
    if (args.size() != 2 || !args.string(0, &text) || !args.integer(1, &language))
        return MethodResult::badArguments();
    QVariantList cards;
    // Blank text is answered with an empty list and no query, since its pattern "%%" would match
    // every card that has a name.
    const QString needle = text.trimmed();
    if (!needle.isEmpty()) {
        // Cards have no language of their own, so the search goes through the set to its series.
        // Newer sets come first, which decides what is dropped when the limit is reached.
        m_db.select(QStringLiteral("SELECT c.id, c.set_id FROM cards c JOIN sets s ON s.id = c.set_id"
                                   " JOIN series r ON r.id = s.series_id"
                                   " WHERE r.language = ? AND c.name LIKE ? ESCAPE '\\'"
                                   " ORDER BY s.date_released DESC, c.position LIMIT ?"),
                    {language, likePattern(needle), maxSearchResults}, [&](const QSqlQuery &q) {
                        // Only the cards table is searched, so the variant id is 0 in each hit.
                        cards.append(QVariantMap{{QStringLiteral("id"), q.value(0).toLongLong()},
                                                 {QStringLiteral("variantid"), 0},
                                                 {QStringLiteral("setid"), q.value(1).toLongLong()}});
                    });
    }
    return MethodResult::ok({{QStringLiteral("cards"), cards}});
}

// Values the owned cards of one set at each price source. The cards come from the second argument
// when there is one, which needs no session, or else from the user's stored collection, which
// does. Both ways then pass through the same filter.
MethodResult CatalogueService::fetchCollectionValuation(const Arguments &args, qint64 userId, bool sessionValid, qint64 now)
{
    qint64 setId = 0;
    if (args.size() < 1 || args.size() > 2 || !args.integer(0, &setId))
        return MethodResult::badArguments();
    QList<qint64> owned;
    if (args.size() == 2) {
        if (!args.integerList(1, &owned))
            return MethodResult::badArguments();
    } else {
        // Signed in: the server's own copy of the collection.
        if (!sessionValid)
            return MethodResult::needsSession();
        // Only rows marked as owned count; other rows of the user's collection are passed over.
        m_db.select(QStringLiteral("SELECT card_id FROM collections WHERE user_id = ? AND owned = 1"
                                   " AND card_id IN (SELECT id FROM cards WHERE set_id = ?)"),
                    {userId, setId}, [&](const QSqlQuery &q) { owned.append(q.value(0).toLongLong()); });
    }
    // Keeps ids that belong to this set, once each. A list of 3, 3 and a card from elsewhere
    // values card 3 a single time, so repeats can't raise the total.
    QList<qint64> ids;
    for (const qint64 id : owned) {
        const bool inSet = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM cards WHERE id = ? AND set_id = ?"), {id, setId}).toInt() > 0;
        if (inSet && !ids.contains(id))
            ids.append(id);
    }
    QVariantList valuations;
    if (!ids.isEmpty()) {
        // Each source gets an entry, even one without prices for these cards, whose totals stay 0.
        m_db.select(QStringLiteral("SELECT id, is_yen, is_euro FROM price_sources ORDER BY id"), {}, [&](const QSqlQuery &q) {
            const qint64 source = q.value(0).toLongLong();
            const bool yen = q.value(1).toInt() == 1;
            const bool euro = q.value(2).toInt() == 1;
            double total = 0, totalYen = 0;
            for (const qint64 id : ids) {
                // A card without a price at this source adds nothing, so a total may cover fewer
                // cards than are owned.
                m_db.select(QStringLiteral("SELECT price, price_yen FROM prices WHERE card_id = ? AND source_id = ?"),
                            {id, source}, [&](const QSqlQuery &p) {
                                total += p.value(0).toDouble();
                                totalYen += p.value(1).toDouble();
                            });
            }
            // Rounding happens once, on the sum, so the errors of single prices don't add up:
            // 3.14159 becomes 314.159, then 314, then 3.14. Yen have no smaller unit in use and
            // are rounded to whole numbers.
            valuations.append(QVariantMap{
                {QStringLiteral("image"), imageUrl(QStringLiteral("/images/sources/%1.png").arg(source))},
                {QStringLiteral("total"), std::round(total * 100.0) / 100.0},
                {QStringLiteral("total_yen"), std::round(totalYen)},
                {QStringLiteral("is_yen"), yen},
                {QStringLiteral("is_euro"), euro},
            });
        });
    }
    // The same map is stored and returned, so a saved valuation also holds the exchange rates it
    // was answered with.
    const QVariantMap params{{QStringLiteral("valuations"), valuations},
                             {QStringLiteral("xr_yen"), DemoCatalogue::yenPerDollar},
                             {QStringLiteral("xr_euro"), DemoCatalogue::euroPerDollar}};
    // Needs a valid session even when the caller sent the list. An empty result is not saved, so
    // it can't overwrite an earlier valuation.
    if (userId > 0 && sessionValid && !valuations.isEmpty()) {
        // The values have no column names and must follow the column order of the table.
        m_db.exec(QStringLiteral("INSERT OR REPLACE INTO valuations VALUES (?, ?, ?, ?)"),
                  {userId, setId, now, QString::fromUtf8(QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact))});
    }
    return MethodResult::ok(params);
}

MethodResult CatalogueService::fetchPriceHistory(const Arguments &args)
{
    qint64 cardId = 0, sourceId = 0;
    if (args.size() != 2 || !args.integer(0, &cardId) || !args.integer(1, &sourceId))
        return MethodResult::badArguments();
    // Has to come before the query below, which reads the rows it ensures; when it fails the call
    // ends without reading.
    if (!DemoCatalogue::ensurePriceHistory(m_db, cardId, sourceId))
        return MethodResult::failed(QStringLiteral("Price history is not available right now"));
    QVariantList history;
    double highest = 0, lowest = 0, sum = 0;
    m_db.select(QStringLiteral("SELECT date, price FROM price_history WHERE card_id = ? AND source_id = ? ORDER BY date"),
                {cardId, sourceId}, [&](const QSqlQuery &q) {
                    const double price = q.value(1).toDouble();
                    // The first price sets both bounds. Starting from 0 would leave the lowest at
                    // 0 for prices of 4 and 6.
                    highest = history.isEmpty() ? price : std::max(highest, price);
                    lowest = history.isEmpty() ? price : std::min(lowest, price);
                    sum += price;
                    history.append(QVariantMap{{QStringLiteral("date"), q.value(0).toLongLong()},
                                               {QStringLiteral("price"), price}});
                });
    // Also protects the average below from a division by zero.
    if (history.isEmpty())
        return MethodResult::failed(QStringLiteral("No price history for this card"));
    // The average weighs each stored row equally, whatever the gaps between dates, and is rounded
    // to cents: 4, 5 and 5 give 14 / 3, sent as 4.67.
    return MethodResult::ok({{QStringLiteral("price_data"),
                              QVariantMap{
                                  {QStringLiteral("logo"), imageUrl(QStringLiteral("/images/sources/%1.png").arg(sourceId))},
                                  {QStringLiteral("highest"), highest},
                                  {QStringLiteral("lowest"), lowest},
                                  {QStringLiteral("average"), std::round(sum / double(history.size()) * 100.0) / 100.0},
                                  {QStringLiteral("history"), history},
                              }}});
}

MethodResult CatalogueService::registerPushToken(const Arguments &args, qint64 userId, const QString &deviceId, qint64 now)
{
    QString token;
    // An empty or overlong token is refused whole, since a shortened one would no longer work.
    if (args.size() != 1 || !args.string(0, &token) || token.isEmpty() || token.size() > 4096)
        return MethodResult::badArguments();
    // The device id, unlike the token, is cut to 256 characters instead of being refused. A row
    // with the same key is replaced, so registering again renews the user, device and time.
    m_db.exec(QStringLiteral("INSERT OR REPLACE INTO push_tokens VALUES (?, ?, ?, ?)"),
              {token, userId, deviceId.left(256), now});
    return MethodResult::ok();
}
