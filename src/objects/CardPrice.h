#pragma once

#include <QString>
#include <QVariantMap>

// One price source's current price for a card, kept as the server sent it.
class CardPrice
{
public:
    CardPrice() = default;
    explicit CardPrice(const QVariantMap &row)
        : m_row(row)
    {
    }

    // The price source; the price history asks for it as the provider id.
    double id() const;
    double price() const;
    double price_yen() const;
    bool is_yen() const;
    bool is_euro() const;
    // Unix seconds.
    double date_updated() const;
    QString image() const;
    // The source's page for the card; empty when not sent.
    QString url() const;
    // "¥" for a yen source, "€" for a euro one, "$" for the rest.
    QString currencySymbol() const;

    const QVariantMap &row() const { return m_row; }

private:
    QVariantMap m_row;
};
