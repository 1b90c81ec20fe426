#pragma once

#include "modals/TeskModal.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>
#include <QVariantMap>

class TeskSet;

// A rough value of the cards the user owns in one set: the average of the price sources' totals
// in dollars, a tile per source in its own currency, and when it was fetched. The last answer per
// set and user is kept in the native defaults and shown again without a call. Fixed English texts.
class ModalSetValuation : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("objects/TeskSet.h")
    Q_PROPERTY(TeskSet *set READ set WRITE setSet NOTIFY setChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY renderedChanged)
    Q_PROPERTY(QString averageText READ averageText NOTIFY renderedChanged)
    Q_PROPERTY(QString lastUpdatedText READ lastUpdatedText NOTIFY renderedChanged)
    Q_PROPERTY(RowListModel *valuesModel READ valuesModel CONSTANT)

public:
    static inline const QString DISCLAIMER_TITLE = QStringLiteral("Pricing Disclaimer");
    static inline const QString NO_DATA_TITLE = QStringLiteral("No Price Data");
    static inline const QString NO_STORED_DATA =
        QStringLiteral("There appears to be no previous price data found for this set. Would you like to fetch now?");
    static inline const QString NO_DATA_RETURNED =
        QStringLiteral("No pricing data was returned. This may because we do not have prices for specific the cards "
                       "you are tracking.");
    static inline const QString UNDERSTAND = QStringLiteral("I Understand");
    static inline const QString REFRESH = QStringLiteral("Refresh");
    static inline const QString CANCEL = QStringLiteral("Cancel");
    static QString disclaimerText();

    explicit ModalSetValuation(QQuickItem *parent = nullptr);

    static ModalSetValuation *create(QQuickItem *parent = nullptr);

    TeskSet *set() const;
    // Clears the view and takes the stored valuation of the set for the current user.
    void setSet(TeskSet *set);
    QString logoSource() const { return m_logoSource; }
    QString averageText() const { return m_averageText; }
    QString lastUpdatedText() const { return m_lastUpdated; }
    RowListModel *valuesModel() { return &m_values; }
    const QVariant &priceData() const { return m_priceData; }
    bool shownDisclaimer() const { return m_shownDisclaimer; }

    // "valuation_" + set id + "_" + user id, both as the numbers' own text ("NaN" for no user).
    static QString storageKey(double setID, double userID);
    // The arguments of the call: the set alone while signed in, else also its owned card ids.
    static QVariantList valuationArguments(TeskSet &set, bool signedIn);
    // The mean of the sources' totals in dollars; a source whose rate is missing or zero is left out.
    static double averageValue(const QVariantList &valuations, double xrYen, double xrEuro);
    // Month/day/year hour:minutes with am or pm, device local time, no leading zeros.
    static QString lastUpdatedTextFor(double timestamp);

    Q_INVOKABLE void onTapRefresh();

signals:
    void setChanged();
    void renderedChanged();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void clearRender();
    void renderValues();
    void onValuationRefresh(const AMFLoaderEventPtr &event);
    // No valuations came: the dialog says so and closes.
    void onValuationMissing();

    QPointer<TeskSet> _set;
    QVariant m_priceData;
    bool m_shownDisclaimer = false;
    QString m_logoSource;
    QString m_averageText;
    QString m_lastUpdated;
    RowListModel m_values;
};
