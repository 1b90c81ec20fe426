#pragma once

#include "screens/TeskScreen.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>

class TeskSeries;
class TeskSet;

// One series: its logo on its accent colour, the span of its release years and a grid of its
// sets, newest first; a tap on a set opens it. One instance is reused for every series.
class ScreenSeriesDetail : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("objects/TeskSeries.h")
    Q_PROPERTY(TeskSeries *series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(RowListModel *listModel READ listModel CONSTANT)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY renderedChanged)
    Q_PROPERTY(QString yearText READ yearText NOTIFY renderedChanged)
    Q_PROPERTY(QString yearFace READ yearFace NOTIFY renderedChanged)
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory NOTIFY contextChanged)
    // The grid's current vertical position, kept up to date by the view.
    Q_PROPERTY(qreal listPosition READ listPosition WRITE setListPosition NOTIFY listPositionChanged)

public:
    explicit ScreenSeriesDetail(QQuickItem *parent = nullptr);

    static ScreenSeriesDetail *create(QQuickItem *parent = nullptr);

    TeskSeries *series() const;
    // The series already shown does nothing; another one starts at the top.
    void setSeries(TeskSeries *series);
    RowListModel *listModel() { return &m_model; }
    QString logoSource() const { return m_logoSource; }
    QString yearText() const { return m_yearText; }
    QString yearFace() const { return m_yearFace; }
    QString logoCacheDirectory() const;
    qreal listPosition() const { return m_listPosition; }
    void setListPosition(qreal position);
    double getLastScrollPosition() const { return lastScrollPosition; }

    // The start year alone, or "start - end" when the end year is another one (local time).
    static QString yearSpanText(double dateReleased, double dateEnd);

    Q_INVOKABLE void onTapBack();
    Q_INVOKABLE void onTapLogo();
    Q_INVOKABLE void onTapTile(const QVariant &item);

signals:
    void seriesChanged();
    void renderedChanged();
    void listPositionChanged();
    void positionRequested(qreal position, bool animated);

protected:
    void initialize() override;
    uint backgroundColor() const override;
    void onLanguageChanged() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    virtual void showSet(TeskSet *set);

    void renderSeries();
    // A new series list replaced every record: the screen goes on with the series of its id.
    void onSeriesLoaded();

    QPointer<TeskSeries> _series;
    double lastScrollPosition = 0;

private:
    void clearRender();

    RowListModel m_model;
    QString m_logoSource;
    QString m_yearText;
    QString m_yearFace;
    qreal m_listPosition = 0;
    bool m_built = false;
};
