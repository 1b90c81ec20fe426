/*
 * Passes the application object's layout lengths to QML bindings without keeping copies: each
 * getter reads the root when asked, and `changed` only tells bindings to read again. create()
 * enters each new object in a static list of weak pointers, through which followRoot() moves them
 * all to the stage's current root.
 */
#include "Metrics.h"

#include "Mirabind.h"
#include "TeskStage.h"

#include <QList>

namespace {
QList<QPointer<Metrics>> &instances()
{
    static QList<QPointer<Metrics>> list;
    return list;
}
} // namespace

Metrics::Metrics()
{
    follow(TeskStage::current());
}

Metrics *Metrics::create(QQmlEngine *, QJSEngine *)
{
    auto *metrics = new Metrics;
    // Deleted objects leave null pointers behind, swept out here and in followRoot().
    instances().removeAll(nullptr);
    instances().append(metrics);
    return metrics;
}

void Metrics::followRoot()
{
    instances().removeAll(nullptr);
    for (const QPointer<Metrics> &metrics : std::as_const(instances()))
        metrics->follow(TeskStage::current());
}

void Metrics::follow(Mirabind *root)
{
    // Connecting twice to the same root would announce each change twice.
    if (m_root == root)
        return;
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (root) {
        connect(root, &Mirabind::layoutMetricsChanged, this, &Metrics::changed);
        connect(root, &BaseApplication::stageMetricsChanged, this, &Metrics::changed);
    }
    // No announcement when the root is destroyed: its views are being torn down with it, and a
    // binding woken then would read ids whose context is already gone.
    emit changed();
}

// Without a root every length reads as 0.
qreal Metrics::stageWidth() const { return m_root ? m_root->getStageWidth() : 0; }
qreal Metrics::stageHeight() const { return m_root ? m_root->getStageHeight() : 0; }
qreal Metrics::stageHeightProportional() const { return m_root ? m_root->stageHeightProportional() : 0; }
qreal Metrics::menubarHeight() const { return m_root ? m_root->menubarHeight() : 0; }
qreal Metrics::menuWidth() const { return m_root ? m_root->menuWidth() : 0; }
qreal Metrics::osMenuHeight() const { return m_root ? m_root->getOSMenuHeight() : 0; }
qreal Metrics::osFooterPadding() const { return m_root ? m_root->getOSFooterPadding() : 0; }
