#pragma once

#include "objects/CardPrice.h"
#include "ui/renderers/ListItemRenderer.h"

// One price source's row on the pricing page: its logo, the price in the source's currency and
// how long ago it was updated. A tap on the logo or the texts opens the source's page for the
// card (web addresses only); the chart button triggers the row, which opens the history.
class CardPriceListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString priceText READ priceText NOTIFY contentChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY contentChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)

public:
    explicit CardPriceListRenderer(QQuickItem *parent = nullptr);

    QString priceText() const { return m_priceText; }
    QString descriptionText() const { return m_descriptionText; }
    QString logoSource() const { return m_logoSource; }
    // "¥", "€" or "$" for the row's price; "$" without data.
    QString currencySymbol() const;

    // The price as the row shows it: yen without cents, every other currency with them.
    static QString priceText(const CardPrice &price);
    // "Updated 3 days ago"; nothing when the source gave no usable time.
    static QString updatedText(const CardPrice &price);
    // Only an http or https address with a host leaves the application.
    static bool isShopLink(const QString &url);

    Q_INVOKABLE void onTapped();
    Q_INVOKABLE void onTapChart();

signals:
    void contentChanged();

protected:
    void initialize() override;
    void renderData() override;

private:
    bool hasPrice() const;

    QString m_priceText;
    QString m_descriptionText;
    QString m_logoSource;
};
