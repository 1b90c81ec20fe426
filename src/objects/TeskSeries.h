#pragma once

#include "objects/TeskSet.h"

class TeskSetCollection;

// A series: a set record that also builds and holds the sets of the series (newest first) and
// its set collections, gives them its accent colour and card language, and averages their
// percentages. Its sets and set collections share its context.
class TeskSeries : public TeskSet
{
    Q_OBJECT

public:
    explicit TeskSeries(const QVariantMap &data = {}, const CatalogueContext *context = nullptr, QObject *parent = nullptr);

    void setData(const QVariantMap &data) override;

    // The latest release time of the series and its sets.
    double date_end = 0;

    QList<TeskSet *> sets() const { return m_sets; }
    QList<TeskSetCollection *> collections() const { return m_collections; }
    // The sets, in the order of sets(), that hold owned cards.
    QList<TeskSet *> sets_collected() const;

    // The mean of the sets' percentages, computed at the first read and again on their changes
    // and after a change of a counting switch.
    double collectionPercentage() override;

    void detach() override;

    // "#1A2B3C" reads as hexadecimal, digits alone as decimal, anything else gives 0.
    static uint32_t accentColorOf(const QVariant &value);
    // round(sum / (n * 100) * 100), halves up; 0 for no sets.
    static double meanPercentage(const QList<double> &percentages);

private:
    double computePercentage();
    void onSetCollectionUpdated();

    QList<TeskSet *> m_sets;
    QList<TeskSetCollection *> m_collections;
    std::optional<double> m_percentage;
    quint32 m_percentageRound = 0; // the counting round m_percentage was computed in
    bool m_built = false;
};
