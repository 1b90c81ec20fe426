/*
 * Fills the database with an invented card catalogue and, on request, with price histories.
 * generate() runs a Generator inside one transaction: run() writes the price sources and then each
 * series, addSet() its sets with cards and variants, and addPrices() three prices for each of
 * those. Names, rarities and counts are drawn from one seeded sequence, so adding, removing or
 * moving a draw changes everything generated after it. Prices and histories use generators of
 * their own, seeded from the ids, and do not disturb that sequence. ensurePriceHistory() works
 * later, from the stored prices.
 */
#include "DemoCatalogue.h"

#include "GatewayDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <cmath>

namespace {

// splitmix64: small, fast and the same everywhere, so the catalogue is the same on every machine.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    // Adds a fixed odd step to the state and scrambles a copy of it. Each call moves the state on
    // by one step, so the order of calls decides who gets which number.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: range(2, 6) gives 2, 3, 4, 5 or 6. lo must not exceed hi, or the
    // modulus can become zero.
    int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // always below 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    // Since unit() never reaches 1, chance(1) always holds and chance(0) never does.
    bool chance(double p) { return unit() < p; }
    template<typename T, size_t N>
    const T &pick(const std::array<T, N> &items) { return items[next() % N]; }

private:
    quint64 m_state;
};

// The same sound in both scripts, so that one pick extends both spellings of a name.
struct Syllable
{
    const char *latin;
    const char16_t *kana;
};

// pick() takes a remainder by the table's size, so adding or removing an entry here, or in another
// table used with pick(), changes the generated catalogue.
const std::array<Syllable, 36> syllables = {{
    {"ka", u"カ"}, {"ki", u"キ"}, {"ku", u"ク"}, {"ke", u"ケ"}, {"ko", u"コ"}, {"sa", u"サ"},
    {"shi", u"シ"}, {"su", u"ス"}, {"se", u"セ"}, {"so", u"ソ"}, {"ta", u"タ"}, {"te", u"テ"},
    {"to", u"ト"}, {"na", u"ナ"}, {"ni", u"ニ"}, {"nu", u"ヌ"}, {"no", u"ノ"}, {"ha", u"ハ"},
    {"hi", u"ヒ"}, {"fu", u"フ"}, {"ho", u"ホ"}, {"ma", u"マ"}, {"mi", u"ミ"}, {"mu", u"ム"},
    {"me", u"メ"}, {"mo", u"モ"}, {"ra", u"ラ"}, {"ri", u"リ"}, {"ru", u"ル"}, {"re", u"レ"},
    {"ro", u"ロ"}, {"ya", u"ヤ"}, {"yu", u"ユ"}, {"yo", u"ヨ"}, {"wa", u"ワ"}, {"ze", u"ゼ"},
}};

const std::array<const char *, 16> seriesFirst = {
    "Glass", "Velvet", "Paper", "Quiet", "Copper", "Hollow", "Salt", "Ninefold",
    "Amber", "Mossy", "Silver", "Drowsy", "Kite", "Lantern", "Tin", "Cobalt"};
const std::array<const char *, 16> seriesSecond = {
    "Harbor", "Comet", "Orchard", "Meridian", "Garden", "Relay", "Parade", "Observatory",
    "Workshop", "Caravan", "Aviary", "Foundry", "Archive", "Lighthouse", "Meadow", "Bazaar"};
const std::array<const char *, 16> setNames = {
    "First Light", "Night Market", "Driftwood", "Starfall", "Ember Road", "Cloudline",
    "Second Bloom", "Low Tide", "Paper Moons", "Clockwork Rain", "Far Shore", "Hearthstone Lane",
    "Weathervane", "Still Water", "Open Sky", "Long Winter"};
const std::array<const char *, 16> epithets = {
    "Wanderer", "Lamplighter", "Sentinel", "Tidecaller", "Gardener", "Tinkerer", "Courier",
    "Stargazer", "Weaver", "Ferryman", "Beekeeper", "Cartographer", "Glassblower", "Drummer",
    "Archivist", "Kite Flyer"};
const std::array<const char *, 12> flavour = {
    "It hums an old tune whenever the wind changes.",
    "Travellers leave it a pebble for luck.",
    "Seen only in the hour before dawn.",
    "It keeps a map of every puddle in town.",
    "Its shell rings like a small bell.",
    "It naps in the warmest window of the house.",
    "Nobody has ever seen it in a hurry.",
    "It gathers lost buttons and sorts them by colour.",
    "The lighthouse keeper swears it reads the tides.",
    "It follows kites for miles without tiring.",
    "Its footprints glow faintly after the rain.",
    "It trades riddles for ripe plums."};
const std::array<const char *, 12> accents = {
    "#E4572E", "#17BEBB", "#FFC914", "#2E282A", "#76B041", "#5C80BC",
    "#A23B72", "#F18F01", "#3B1F2B", "#C73E1D", "#2A9D8F", "#8E7DBE"};
// None of these codes is among the 1, 2, 3, 6 and 9 that addSet() gives to regular cards.
const std::array<int, 10> secretCodes = {4, 10, 11, 12, 13, 5, 16, 17, 18, 19};
const std::array<const char *, 3> variantKinds = {"Mirror Foil", "Stamped", "Gilded Edge"};

// Midnight, UTC, at or before t.
qint64 dayStart(qint64 t)
{
    // There are 86400 seconds in a day, so 100000 becomes 86400. The remainder rounds towards
    // zero, so t must not be negative.
    return t - t % 86400;
}

struct Name
{
    QString latin;
    QString kana;
};

// Builds both spellings from the same picks: "ka" and "shi" give "Kashi" and "カシ", and three times
// in ten a closing "n" is added to both. minSyllables must be at least 1, because the first letter
// is put in upper case without a check for an empty name.
Name makeName(Random &rng, int minSyllables, int maxSyllables)
{
    Name name;
    const int count = rng.range(minSyllables, maxSyllables);
    for (int i = 0; i < count; ++i) {
        const Syllable &s = rng.pick(syllables);
        name.latin += QString::fromLatin1(s.latin);
        name.kana += QString::fromUtf16(s.kana);
    }
    if (rng.chance(0.3)) {
        name.latin += u'n';
        name.kana += QStringLiteral("ン");
    }
    name.latin[0] = name.latin[0].toUpper();
    return name;
}

// Draws syllables on their own, so the alternative names built with it are unrelated to the Latin
// ones.
QString toKana(Random &rng, int syllableCount)
{
    QString kana;
    for (int i = 0; i < syllableCount; ++i)
        kana += QString::fromUtf16(rng.pick(syllables).kana);
    return kana;
}

// Returns dollars: 12 to 252 for a secret card, 0.08 to 0.48 for rarity 1, 0.15 to 1.05 for 2,
// 0.90 to 5.90 for 3 and 3 to 23 for the rest. Each branch takes exactly one draw, so the price
// band does not shift the sequence.
double basePrice(Random &rng, int rarity, bool secret)
{
    if (secret)
        return 12.0 + rng.unit() * 240.0;
    switch (rarity) {
    case 1:
        return 0.08 + rng.unit() * 0.4;
    case 2:
        return 0.15 + rng.unit() * 0.9;
    case 3:
        return 0.9 + rng.unit() * 5.0;
    default:
        return 3.0 + rng.unit() * 20.0;
    }
}

// Rounds to two decimals: 12.3456 becomes 12.35.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Holds what one run shares: the random sequence, the day it counts from and the next free card
// id. generate() fills the fields by position, so their order matters.
struct Generator
{
    GatewayDatabase &db;
    Random rng{0x4D495241ull};
    qint64 today;
    qint64 nextCardId = 100001;

    // Writes one row for each of the three sources: the price in the source's own currency, its
    // value in yen and the time of the update. Sources 2 and 3 vary between 0.9 and 1.15 times the
    // converted dollar price. A failed insert skips the remaining ones and returns false.
    bool addPrices(qint64 cardId, double usd)
    {
        Random pr(quint64(cardId) * 7919u);
        const double usdPrice = cents(usd);
        const double yen = std::round(usd * DemoCatalogue::yenPerDollar * (0.9 + pr.unit() * 0.25));
        const double euro = cents(usd * DemoCatalogue::euroPerDollar * (0.9 + pr.unit() * 0.25));
        // today is a midnight, so a draw of 5 gives 19:00 on the day before, with 17:00 for source
        // 2 and 18:00 for source 3. Even the earliest time, 22 hours back, stays on that day.
        const qint64 updated = today - pr.range(1, 20) * 3600;
        return db.exec(QStringLiteral("INSERT INTO prices VALUES (?, 1, ?, ?, ?)"),
                       {cardId, usdPrice, std::round(usdPrice * DemoCatalogue::yenPerDollar), updated})
            && db.exec(QStringLiteral("INSERT INTO prices VALUES (?, 2, ?, ?, ?)"),
                       {cardId, yen, yen, updated - 7200})
            && db.exec(QStringLiteral("INSERT INTO prices VALUES (?, 3, ?, ?, ?)"),
                       {cardId, euro, std::round(euro / DemoCatalogue::euroPerDollar * DemoCatalogue::yenPerDollar),
                        updated - 3600});
    }

    // One set: regular cards numbered 1..n, secret rares numbered past them, some variants.
    bool addSet(qint64 setId, qint64 seriesId, int position, int language, const QString &name,
                const QString &nameAlt, qint64 released, int cardCount, QList<QPair<qint64, qint64>> *highlights)
    {
        // One card in twelve is secret, but at least one: 40 cards give 3 secret and 37 regular
        // ones. A set of one card is a single secret card, and cardCount must not be 0.
        const int secrets = std::max(1, cardCount / 12);
        const int regular = cardCount - secrets;
        const QString prefix = setId % 7 == 3 ? QStringLiteral("X") : QStringLiteral("");
        const QString description = QStringLiteral("%1 brings %2 new cards to the collection.").arg(name).arg(cardCount);
        if (!db.exec(QStringLiteral("INSERT INTO sets VALUES (?, ?, 0, ?, ?, ?, ?, ?)"),
                     {setId, seriesId, name, nameAlt, description, released, position}))
            return false;
        // Counts through the whole set and does not restart with each card.
        int variantPosition = 0;
        for (int i = 0; i < cardCount; ++i) {
            const bool secret = i >= regular;
            // Rarity follows the position, with limits rounded down. Of 37 regular cards, the
            // first 20 get rarity 1, the next 9 get 2, the next 6 get 3 and the last two get 9 or
            // 6.
            int rarity;
            if (secret)
                rarity = secretCodes[rng.next() % secretCodes.size()];
            else if (i < regular * 55 / 100)
                rarity = 1;
            else if (i < regular * 80 / 100)
                rarity = 2;
            else if (i < regular * 95 / 100)
                rarity = 3;
            else
                rarity = rng.chance(0.5) ? 9 : 6;
            const Name base = makeName(rng, 2, 3);
            // Language 2 uses the kana name alone and draws no epithet; the other language adds
            // one to the Latin name.
            const QString cardName = language == 2 ? base.kana
                                                   : QStringLiteral("%1 %2").arg(base.latin, QLatin1String(rng.pick(epithets)));
            // Language 2 pads numbers to three digits, so card 7 is "007" there and "7" elsewhere.
            const QString number = language == 2 ? QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))
                                                 : QString::number(i + 1);
            const int hasImage = rng.chance(0.03) ? 0 : 1;
            // Cards and variants take ids from the same counter. The prices table refers to both
            // by this id alone, so the two must never share one.
            const qint64 cardId = nextCardId++;
            const QString text = QLatin1String(rng.pick(flavour));
            if (!db.exec(QStringLiteral("INSERT INTO cards VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {cardId, setId, cardName, prefix, number, rarity, text, hasImage, i}))
                return false;
            const double usd = basePrice(rng, rarity, secret);
            if (!addPrices(cardId, usd))
                return false;
            // The list is passed from set to set within a series, so the earliest twelve secret
            // cards fill it and later sets may add none.
            if (secret && highlights && highlights->size() < 12)
                highlights->append({cardId, setId});
            // One regular card in five gets variants, and a quarter of those get two. A variant
            // keeps its card's number, rarity and image flag.
            if (!secret && rng.chance(0.2)) {
                const int variants = rng.chance(0.25) ? 2 : 1;
                for (int v = 0; v < variants; ++v) {
                    const qint64 variantId = nextCardId++;
                    const QString kind = QLatin1String(variantKinds[size_t(v + int(rng.next() % 2)) % variantKinds.size()]);
                    if (!db.exec(QStringLiteral("INSERT INTO variants VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {variantId, cardId, setId, QStringLiteral("%1 (%2)").arg(cardName, kind), prefix, number,
                                  rarity, QStringLiteral("%1 printing. %2").arg(kind, text), hasImage,
                                  variantPosition++}))
                        return false;
                    // The first variant costs 1.8 times the card and the second 2.8 times: a card
                    // at 2.00 gives 3.60 and 5.60.
                    if (!addPrices(variantId, usd * (1.8 + v)))
                        return false;
                }
            }
        }
        return true;
    }

    bool run(const CatalogueScale &scale)
    {
        // The ids 1, 2 and 3 are the ones addPrices() writes its rows for.
        if (!db.exec(QStringLiteral("INSERT INTO price_sources VALUES (1, 'Harborline Cards', 0, 0, 'harborline')"))
            || !db.exec(QStringLiteral("INSERT INTO price_sources VALUES (2, 'Kumoya Exchange', 1, 0, 'kumoya')"))
            || !db.exec(QStringLiteral("INSERT INTO price_sources VALUES (3, 'Stellwerk Markt', 0, 1, 'stellwerk')")))
            return false;

        const bool demo = scale.sets == 0;
        // Rounds up to four sets a series: 10 sets make 3 series with 4, 4 and 2 sets.
        const int seriesCount = demo ? 10 : (scale.sets + 3) / 4;
        int setsLeft = demo ? 0 : scale.sets;
        // Releases run forward from a fixed day, newest series last.
        qint64 released = dayStart(today) - qint64(seriesCount) * 150 * 86400;
        // Sets and collections live in one table, so their ids must not meet. parse() allows at
        // most 2000 sets, which end at 3000, well below 9001.
        qint64 nextSetId = 1001;
        qint64 nextCollectionId = 9001;
        for (int s = 0; s < seriesCount; ++s) {
            const qint64 seriesId = 101 + s;
            // Every third series, starting with the third, is in language 2.
            const int language = s % 3 == 2 ? 2 : 1;
            // Stepping by 5 through 16 words visits each of them once, and s / 16 moves the start
            // for the next round. Series 0 is "Glass Harbor" and series 16 is "Glass Comet"; pairs
            // repeat only after 256 series.
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(seriesFirst[size_t(s) % seriesFirst.size()]),
                                                             QLatin1String(seriesSecond[size_t(s * 5 + s / 16) % seriesSecond.size()]));
            const QString nameAlt = toKana(rng, 4) + QStringLiteral("・") + toKana(rng, 3);
            const QString accent = QLatin1String(accents[size_t(s) % accents.size()]);
            if (!db.exec(QStringLiteral("INSERT INTO series VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {seriesId, name, nameAlt, QStringLiteral("The %1 series.").arg(name), accent, language, released}))
                return false;
            // Outside the demo, the last series takes whatever sets are left. In the demo,
            // setsLeft plays no part.
            const int setCount = demo ? rng.range(2, 6) : std::min(4, setsLeft);
            setsLeft -= setCount;
            QList<QPair<qint64, qint64>> highlights;
            qint64 setReleased = released;
            for (int k = 0; k < setCount; ++k) {
                const qint64 setId = nextSetId++;
                const QString setName = QStringLiteral("%1: %2").arg(QLatin1String(seriesFirst[size_t(s) % seriesFirst.size()]),
                                                                     QLatin1String(setNames[size_t(setId) % setNames.size()]));
                const int cards = demo ? rng.range(18, 70) : scale.cardsPerSet;
                if (!addSet(setId, seriesId, k, language, setName, toKana(rng, 5), setReleased, cards, &highlights))
                    return false;
                setReleased += qint64(rng.range(28, 70)) * 86400;
            }
            // A series of three or more sets also gets a collection, marked by the 1 where
            // addSet() writes 0. It holds no cards of its own: collection_cards points to the
            // secret cards gathered above, each with the set it came from.
            if (setCount >= 3) {
                const qint64 collectionId = nextCollectionId++;
                if (!db.exec(QStringLiteral("INSERT INTO sets VALUES (?, ?, 1, ?, ?, ?, ?, 0)"),
                             {collectionId, seriesId, QStringLiteral("%1 Highlights").arg(name), toKana(rng, 4),
                              QStringLiteral("The secret rares of %1, side by side.").arg(name), setReleased}))
                    return false;
                for (const auto &[cardId, setId] : highlights) {
                    if (!db.exec(QStringLiteral("INSERT INTO collection_cards VALUES (?, ?, ?)"),
                                 {collectionId, cardId, setId}))
                        return false;
                }
            }
            // Series start 150 days apart, counted back from today: with ten of them, the first
            // starts 1500 days ago and the last 150 days ago.
            released += 150 * 86400;
        }
        return true;
    }
};

} // namespace

// Reads "40x120" as 40 sets of 120 cards, and empty text as the default scale. Anything else, such
// as "0x5" or "40 x 120", returns false and leaves *scale as it was.
bool CatalogueScale::parse(const QString &text, CatalogueScale *scale)
{
    if (text.isEmpty()) {
        *scale = {};
        return true;
    }
    // Four digits at most, so toInt() cannot overflow before the limits are checked.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int sets = match.captured(1).toInt();
    const int cards = match.captured(2).toInt();
    if (sets < 1 || sets > 2000 || cards < 1 || cards > 1000)
        return false;
    *scale = {sets, cards};
    return true;
}

// Gives back the form parse() reads, except for "demo", which parse() does not accept.
QString CatalogueScale::toString() const
{
    return sets == 0 ? QStringLiteral("demo") : QStringLiteral("%1x%2").arg(sets).arg(cardsPerSet);
}

// The catalogue depends on the scale and on the day of now, not on the hour. Ids start from the
// same numbers on every run, so a second run would produce the same ids again. *error is written
// only on failure.
bool DemoCatalogue::generate(GatewayDatabase &db, const CatalogueScale &scale, qint64 now, QString *error)
{
    Generator generator{db, Random(0x4D495241ull), dayStart(now)};
    // The two meta values go into the same transaction as the rows, so they are stored only
    // together with the catalogue they describe.
    const bool ok = db.transaction([&] {
        return generator.run(scale) && db.setMeta(QStringLiteral("catalogue"), scale.toString())
            && db.setMeta(QStringLiteral("catalogue_day"), QString::number(dayStart(now)));
    });
    if (!ok)
        *error = QStringLiteral("cannot write the demo catalogue");
    return ok;
}

// Writes the daily prices of one card at one source the first time they are needed. True means
// that nothing failed, not that a history exists: a pair without a current price also returns true
// and writes nothing.
bool DemoCatalogue::ensurePriceHistory(GatewayDatabase &db, qint64 cardId, qint64 sourceId)
{
    const QVariant known = db.scalar(QStringLiteral("SELECT COUNT(*) FROM price_history WHERE card_id = ? AND source_id = ?"),
                                     {cardId, sourceId});
    if (known.toInt() > 0)
        return true;
    double price = 0;
    qint64 updated = 0;
    bool found = false;
    db.select(QStringLiteral("SELECT price, date_updated FROM prices WHERE card_id = ? AND source_id = ?"),
              {cardId, sourceId}, [&](const QSqlQuery &q) {
                  price = q.value(0).toDouble();
                  updated = q.value(1).toLongLong();
                  found = true;
              });
    if (!found)
        return true;
    // The seed depends only on the card and the source, so the order in which histories are
    // requested makes no difference to them.
    Random rng(quint64(cardId) * 104729u + quint64(sourceId));
    const bool yen = sourceId == 2;
    // All days must be written together, because the count above takes a single row as proof of a
    // finished history.
    return db.transaction([&] {
        // Walk back from today's price so that the newest point is the current one.
        double p = price;
        const qint64 last = dayStart(updated);
        for (int d = 0; d < historyDays; ++d) {
            // Only the stored value is rounded, to whole yen for source 2 and to cents otherwise;
            // p keeps its fraction for the next step.
            const double value = yen ? std::round(p) : cents(p);
            if (!db.exec(QStringLiteral("INSERT INTO price_history VALUES (?, ?, ?, ?)"),
                         {cardId, sourceId, last - qint64(d) * 86400, value}))
                return false;
            // Each step back changes the price by at most 4 percent, so 100 becomes something from
            // 96 to 104. The lower limit of 1 yen or 0.01 keeps a cheap card from sinking to zero.
            p = std::max(yen ? 1.0 : 0.01, p * (1.0 + (rng.unit() - 0.5) * 0.08));
        }
        return true;
    });
}
