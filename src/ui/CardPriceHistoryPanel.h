#pragma once

#include "network/AMFLoaderEvent.h"
#include "ui/base/AppContext.h"
#include "ui/components/PictureCaches.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AMFLoader;

// One price source's history of one card, over the pricing page: the source's logo, the
// highest, lowest and average price, and the dated prices newest first. It waits below the page
// and slides up when shown, covered by a loading layer until the answer comes; a failed answer
// shows a toast and slides it away. Only the answer to the latest request, while shown, counts.
class CardPriceHistoryPanel : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isUp READ isUp NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY priceDataChanged)
    Q_PROPERTY(QString highText READ highText NOTIFY priceDataChanged)
    Q_PROPERTY(QString lowText READ lowText NOTIFY priceDataChanged)
    Q_PROPERTY(QString averageText READ averageText NOTIFY priceDataChanged)
    Q_PROPERTY(QString lblHigh READ lblHigh NOTIFY labelsChanged)
    Q_PROPERTY(QString lblLow READ lblLow NOTIFY labelsChanged)
    Q_PROPERTY(QString lblAvg READ lblAvg NOTIFY labelsChanged)
    Q_PROPERTY(QString labelFace READ labelFace NOTIFY labelsChanged)
    Q_PROPERTY(RowListModel *historyModel READ historyModel CONSTANT)
    // What the panel's picture view is handed (from its context).
    Q_PROPERTY(PictureCaches *pictures READ pictures NOTIFY contextChanged)

public:
    static inline const QString METHOD = QStringLiteral("Mirabind.fetchPriceHistory");
    static inline const QString FAILURE_TEXT = QStringLiteral("There was an error fetching price history");

    explicit CardPriceHistoryPanel(QQuickItem *parent = nullptr);
    ~CardPriceHistoryPanel() override;

    // The history is asked through the context's client; a failure is a toast of the context's.
    void setContext(AppContext *context);
    PictureCaches *pictures() const;

    bool isUp() const { return m_up; }
    bool loading() const { return m_loading; }
    QString logoSource() const { return m_logoSource; }
    QString highText() const { return m_highText; }
    QString lowText() const { return m_lowText; }
    QString averageText() const { return m_averageText; }
    QString lblHigh() const { return m_lblHigh; }
    QString lblLow() const { return m_lblLow; }
    QString lblAvg() const { return m_lblAvg; }
    QString labelFace() const { return m_labelFace; }
    RowListModel *historyModel() { return &m_history; }

    void show(double cardID, double providerID);
    Q_INVOKABLE void hide();

signals:
    void contextChanged();
    void stateChanged();
    void priceDataChanged();
    void labelsChanged();

protected:
    void componentComplete() override;
    void onPriceData(const AMFLoaderEventPtr &event);
    void onLangChanged();

private:
    void setState(bool up, bool loading);

    QPointer<AppContext> m_context;
    RowListModel m_history;
    quint64 m_request = 0;
    bool m_up = false;
    bool m_loading = false;
    QString m_logoSource;
    QString m_highText;
    QString m_lowText;
    QString m_averageText;
    QString m_lblHigh;
    QString m_lblLow;
    QString m_lblAvg;
    QString m_labelFace;
};
