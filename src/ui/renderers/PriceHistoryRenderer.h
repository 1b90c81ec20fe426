#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QColor>
#include <QVariantList>

#include <optional>

// One dated price of a source's history, in light blue and white stripes; the price is
// coloured by its change against the next older entry (the row below, the list being newest
// first): red where it fell, green where it rose or for the oldest, grey where it stayed.
class PriceHistoryRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dateText READ dateText NOTIFY contentChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY contentChanged)
    Q_PROPERTY(QColor priceColor READ priceColor NOTIFY contentChanged)
    Q_PROPERTY(bool stripe READ stripe NOTIFY indexChanged)

public:
    static constexpr QRgb FELL = 0xFB493B;
    static constexpr QRgb ROSE = 0x7ED321;
    static constexpr QRgb SAME = 0xAAAAAA;

    explicit PriceHistoryRenderer(QQuickItem *parent = nullptr);

    QString dateText() const { return m_dateText; }
    QString priceText() const { return m_priceText; }
    QColor priceColor() const { return m_priceColor; }
    // Even rows, from the top, are the light blue ones.
    bool stripe() const { return _index % 2 == 0; }

    // "March 3rd, 2031" in English, local time.
    static QString dateText(double date);
    static QRgb changeColor(double price, std::optional<double> olderPrice);
    // The history newest first, each entry with the price of the one below it ("older"),
    // which the oldest lacks.
    static QVariantList rows(const QVariantList &history);

signals:
    void contentChanged();

protected:
    void renderData() override;

private:
    QString m_dateText;
    QString m_priceText;
    QColor m_priceColor = QColor::fromRgb(SAME);
};
