/*
 * Stacks the visible children and sets its own height to fit them. Changed settings, child sizes
 * and visibility ask for a polish, which Qt answers once before the next frame through
 * updatePolish, while adding or removing a child lays out at once. m_inLayout keeps size changes
 * made during a layout from asking for another.
 */
#include "ui/TeskColumnLayout.h"

TeskColumnLayout::TeskColumnLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void TeskColumnLayout::setPadding(qreal padding)
{
    if (qFuzzyCompare(m_padding, padding))
        return;
    m_padding = padding;
    polish();
    emit layoutChanged();
}

void TeskColumnLayout::setTopPadding(qreal padding)
{
    m_topPadding = padding;
    polish();
    emit layoutChanged();
}

void TeskColumnLayout::setGap(qreal gap)
{
    if (qFuzzyCompare(m_gap, gap))
        return;
    m_gap = gap;
    polish();
    emit layoutChanged();
}

void TeskColumnLayout::setCentred(bool centred)
{
    if (m_centred == centred)
        return;
    m_centred = centred;
    polish();
    emit layoutChanged();
}

void TeskColumnLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::widthChanged, this, [this] { if (!m_inLayout) polish(); });
    connect(child, &QQuickItem::heightChanged, this, [this] { if (!m_inLayout) polish(); });
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void TeskColumnLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        watch(value.item);
        layoutNow();
    } else if (change == ItemChildRemovedChange) {
        // A removed child may live on elsewhere, and its size must no longer affect this column.
        disconnect(value.item, nullptr, this, nullptr);
        layoutNow();
    }
}

void TeskColumnLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width matters, for centring. The height is set by the layout itself.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void TeskColumnLayout::updatePolish()
{
    layoutNow();
}

// With padding 10, gap 5 and children 20 and 30 high, the children land at y 10 and 35 and the
// height becomes 65 + 10 = 75. Hidden children take neither space nor a gap.
void TeskColumnLayout::layoutNow()
{
    m_inLayout = true;
    qreal y = topPadding();
    bool first = true;
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (!first)
            y += m_gap;
        first = false;
        child->setY(y);
        child->setX(m_centred ? (width() - child->width()) / 2 : m_padding);
        y += child->height();
    }
    setImplicitHeight(y + m_padding);
    setHeight(y + m_padding);
    m_inLayout = false;
}
