#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A column of its visible child items in child order: padding on every side, a gap between
// them, each centred across (or left-aligned); its height follows the content.
class TeskColumnLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY layoutChanged)
    Q_PROPERTY(bool centred READ centred WRITE setCentred NOTIFY layoutChanged)

public:
    explicit TeskColumnLayout(QQuickItem *parent = nullptr);

    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    // Negative: the same as padding.
    qreal topPadding() const { return m_topPadding < 0 ? m_padding : m_topPadding; }
    void setTopPadding(qreal padding);
    qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    bool centred() const { return m_centred; }
    void setCentred(bool centred);

    void addItem(QQuickItem *item)
    {
        if (!item->parent())
            item->setParent(this);
        item->setParentItem(this);
    }
    // Lays the column out now instead of at the next frame.
    void layoutNow();

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem *child);

    qreal m_padding = 0;
    qreal m_topPadding = -1;
    qreal m_gap = 0;
    bool m_centred = true;
    bool m_inLayout = false;
};
