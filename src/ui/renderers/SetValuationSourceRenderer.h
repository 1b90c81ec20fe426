#pragma once

#include "ui/renderers/ListItemRenderer.h"

// The tile of one price source in the set valuation: its logo and its total in its own currency.
class SetValuationSourceRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY contentChanged)

public:
    explicit SetValuationSourceRenderer(QQuickItem *parent = nullptr);

    QString logoSource() const { return m_logoSource; }
    QString priceText() const { return m_priceText; }

    // "¥" and the yen total for a yen source, "€" and the total for a euro one, else "$".
    static QString priceTextFor(const QVariantMap &source);

signals:
    void contentChanged();

protected:
    void renderData() override;

private:
    QString m_logoSource;
    QString m_priceText = QStringLiteral("$0");
};
