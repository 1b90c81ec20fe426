#pragma once

#include "GatewayCall.h"

#include <functional>

class GatewayDatabase;

// The "Mirabind" service: series, sets, prices, search, valuations, price history, push tokens.
class CatalogueService
{
public:
    // baseUrl gives the address the pictures are served from ("http://127.0.0.1:8080").
    CatalogueService(GatewayDatabase &db, std::function<QString()> baseUrl);

    MethodResult fetchSeries(const Arguments &args);
    MethodResult fetchSets(const Arguments &args);
    MethodResult fetchPrices(const Arguments &args);
    MethodResult searchCards(const Arguments &args);
    // userId 0: nobody signed in; the owned ids come with the call.
    MethodResult fetchCollectionValuation(const Arguments &args, qint64 userId, bool sessionValid, qint64 now);
    MethodResult fetchPriceHistory(const Arguments &args);
    MethodResult registerPushToken(const Arguments &args, qint64 userId, const QString &deviceId, qint64 now);

    static constexpr int maxSetsPerCall = 10;
    static constexpr int maxSearchResults = 200;

private:
    QString imageUrl(const QString &path) const;
    QVariantMap setRow(qint64 id);
    QVariantMap cardRow(const class QSqlQuery &q, bool variant) const;
    QVariantMap seriesRow(qint64 id, QVariantList *sets, QVariantList *collections);
    QVariantMap setResult(qint64 id);
    QVariantList pricesOf(qint64 cardId);

    GatewayDatabase &m_db;
    std::function<QString()> m_baseUrl;
};
