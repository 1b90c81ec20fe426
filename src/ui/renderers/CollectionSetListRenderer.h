#pragma once

#include "ui/renderers/TreeItemRenderer.h"

#include <QPointer>

#include "objects/TeskDB.h"
#include "objects/TeskSet.h"

// A set's row of the collection tree: logo with the symbol over its corner, name, owned over
// total, and the ring of its percentage, with a spinner while the set's cards load.
class CollectionSetListRenderer : public TreeItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)
    Q_PROPERTY(QString symbolSource READ symbolSource NOTIFY contentChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY contentChanged)
    Q_PROPERTY(QString nameFace READ nameFace NOTIFY contentChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY contentChanged)
    Q_PROPERTY(int percentage READ percentage NOTIFY percentageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit CollectionSetListRenderer(QQuickItem *parent = nullptr);
    ~CollectionSetListRenderer() override;

    // "<have>/<total>" as plain whole numbers.
    static QString countTextOf(double have, double total);

    TeskSet *set() const { return m_set; }
    void setRowData(const QVariant &data) override;

    QString logoSource() const { return m_logoSource; }
    QString symbolSource() const { return m_symbolSource; }
    QString nameText() const { return m_nameText; }
    QString nameFace() const { return m_nameFace; }
    QString countText() const { return m_countText; }
    int percentage() const { return m_percentage; }
    bool loading() const { return m_loading; }

signals:
    void contentChanged();
    void percentageChanged();
    void loadingChanged();

protected:
    void renderData() override;
    void renderLoading() override;

private:
    void setPercentage(double value);
    void setLoading(bool on);

    QPointer<TeskSet> m_set;
    QString m_logoSource;
    QString m_symbolSource;
    QString m_nameText;
    QString m_nameFace;
    QString m_countText;
    int m_percentage = 0;
    bool m_loading = false;
};
