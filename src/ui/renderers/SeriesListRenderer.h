#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QColor>
#include <QPointer>

class TeskSeries;
class TeskSet;

// The row of one series: its logo over its name on a rounded background in its accent colour.
class SeriesListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory NOTIFY picturesChanged)
    Q_PROPERTY(bool hasSeries READ hasSeries NOTIFY contentChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY contentChanged)
    Q_PROPERTY(QString labelFace READ labelFace NOTIFY contentChanged)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY contentChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY contentChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)

public:
    explicit SeriesListRenderer(QQuickItem *parent = nullptr);

    // Where downloaded logos and symbols are saved.
    QString logoCacheDirectory() const;

    // The row's item as a series, or null.
    TeskSeries *teskSet() const;

    // name_jp while the interface language is "ja", else name (series and sets alike).
    static QString displayName(const TeskSet &set, const QString &interfaceLanguage);
    // Each channel of the colour times the factor, cut to a whole number.
    static uint32_t darken(uint32_t rgb, double factor);

    bool hasSeries() const { return m_hasSeries; }
    QString labelText() const { return m_labelText; }
    QString labelFace() const { return m_labelFace; }
    QColor labelColor() const { return m_labelColor; }
    QColor accentColor() const { return m_accentColor; }
    QString logoSource() const { return m_logoSource; }

signals:
    void contentChanged();

protected:
    void renderData() override;

private:
    bool m_hasSeries = false;
    QString m_labelText;
    QString m_labelFace;
    QColor m_labelColor;
    QColor m_accentColor;
    QString m_logoSource;
};
