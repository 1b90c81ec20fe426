#pragma once

#include "ui/renderers/TreeItemRenderer.h"

#include <QPointer>

#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"

// A series' row of the collection tree: its logo and the ring of its mean percentage, with a
// spinner while the series or any of its sets loads. A tap opens or closes its sets.
class CollectionSeriesListRenderer : public TreeItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)
    Q_PROPERTY(int percentage READ percentage NOTIFY percentageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit CollectionSeriesListRenderer(QQuickItem *parent = nullptr);
    ~CollectionSeriesListRenderer() override;


    TeskSeries *series() const { return m_series; }
    void setRowData(const QVariant &data) override;

    QString logoSource() const { return m_logoSource; }
    int percentage() const { return m_percentage; }
    bool loading() const { return m_loading; }

signals:
    void contentChanged();
    void percentageChanged();
    void loadingChanged();

protected:
    void renderData() override;
    void renderLoading() override;
    void onSeriesUpdated() { renderData(); }

private:
    void setPercentage(double value);
    void setLoading(bool on);

    QPointer<TeskSeries> m_series;
    QString m_logoSource;
    int m_percentage = 0;
    bool m_loading = false;
};
