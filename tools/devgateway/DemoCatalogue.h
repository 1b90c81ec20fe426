#pragma once

#include <QString>

class GatewayDatabase;

// How big the generated catalogue is: zero sets means the ordinary demo (about forty sets of
// mixed sizes); otherwise exactly `sets` sets of `cardsPerSet` cards each, for benchmarks.
struct CatalogueScale
{
    int sets = 0;
    int cardsPerSet = 0;

    // "300x200" or "" (the ordinary demo); false for anything else.
    static bool parse(const QString &text, CatalogueScale *scale);
    QString toString() const;
};

// Fills an empty gateway database with a fictional catalogue: series and sets in English and
// Japanese, cards, variants, set collections, three price sources and current prices. Every
// value follows from a fixed seed; only the dates hang on `now` (the day of the first start).
class DemoCatalogue
{
public:
    static bool generate(GatewayDatabase &db, const CatalogueScale &scale, qint64 now, QString *error);

    // Ninety daily prices ending at the current price, the same for the same card and source.
    static bool ensurePriceHistory(GatewayDatabase &db, qint64 cardId, qint64 sourceId);

    // Divisors that turn yen and euro amounts into dollars.
    static constexpr double yenPerDollar = 150.0;
    static constexpr double euroPerDollar = 0.92;
    static constexpr int historyDays = 90;
};
