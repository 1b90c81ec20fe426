/*
 * Keeps pop-ups in a list whose order sets their z values, and pairs a modal one with its backdrop
 * if it has one. addPopUp() puts in the backdrop, then the pop-up, centres it and lets a dialog
 * join the layer; removePopUp() takes both out and lets the dialog leave. A tap on the shared
 * backdrop reaches attemptPop(), which closes through the dialog's own closeModal(), and that
 * calls back into removePopUp(). Centring after a size change waits for the polish step.
 */
#include "modals/TeskModalContainer.h"

#include "core/TapSprite.h"
#include "modals/TeskModal.h"

#include <algorithm>
#include <cmath>

TeskModalContainer::TeskModalContainer(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TeskModalContainer::~TeskModalContainer()
{
    // A child destroyed while the base class is torn down must not run the handler from
    // addChild(), which uses m_children.
    for (const auto &child : std::as_const(m_children)) {
        if (child)
            disconnect(child, nullptr, this, nullptr);
    }
}

void TeskModalContainer::addChild(QQuickItem *child)
{
    if (!child)
        return;
    // Adding a child again moves it to the top instead of listing it twice.
    m_children.removeAll(child);
    m_children.append(child);
    if (!child->parent())
        child->setParent(this);
    child->setParentItem(this);
    connect(child, &QObject::destroyed, this, [this] {
        // The QPointer of the dying child is already null when destroyed() is emitted, so null is
        // what has to be removed.
        m_children.removeAll(nullptr);
        restack();
        emit popUpsChanged();
    });
    restack();
    emit popUpsChanged();
}

void TeskModalContainer::removeChild(QQuickItem *child, bool dispose)
{
    if (!child || !m_children.contains(child))
        return;
    disconnect(child, nullptr, this, nullptr);
    m_children.removeAll(child);
    m_centred.removeAll(child);
    child->setParentItem(nullptr);
    if (dispose)
        child->deleteLater();
    restack();
    emit popUpsChanged();
}

void TeskModalContainer::addPopUp(QQuickItem *popUp, bool modal, bool centred, QQuickItem *backdrop)
{
    if (!popUp)
        return;
    if (modal) {
        // Only the shared backdrop closes the top dialog when tapped; one a pop-up brings
        // only swallows taps.
        const bool shared = !backdrop && m_overlayFactory;
        if (shared)
            backdrop = m_overlayFactory();
        if (backdrop) {
            backdrop->setSize(size());
            backdrop->setPosition({0, 0});
            m_backdrops.insert(popUp, backdrop);
            addChild(backdrop);
            if (auto *tap = qobject_cast<TapSprite *>(backdrop); tap && shared)
                connect(tap, &TapSprite::tapped, this, &TeskModalContainer::onTapScrim);
        }
    }
    // Kept by the layer while nobody else owns it, so that nothing outlives the run.
    if (!popUp->parent())
        popUp->setParent(this);
    addChild(popUp);
    if (centred) {
        m_centred.append(popUp);
        connect(popUp, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(popUp, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        centre(popUp);
    }
    // A dialog is built during its first join and gets its size only then; the width and height
    // signals connected above bring it back to the centre.
    if (auto *modalItem = qobject_cast<TeskModal *>(popUp))
        modalItem->joinLayer(this);
}

void TeskModalContainer::removePopUp(QQuickItem *popUp, bool dispose)
{
    if (!popUp || !m_children.contains(popUp))
        return;
    // Taken from the map before the removals emit popUpsChanged, so a nested call finds no stale
    // pair.
    const QPointer<QQuickItem> backdrop = m_backdrops.take(popUp);
    removeChild(popUp, dispose);
    if (backdrop)
        removeChild(backdrop, true);
    if (auto *modalItem = qobject_cast<TeskModal *>(popUp))
        modalItem->leaveLayer();
}

bool TeskModalContainer::isPopUp(const QQuickItem *item) const
{
    for (const auto &child : m_children) {
        if (child == item)
            return true;
    }
    return false;
}

QQuickItem *TeskModalContainer::topChild() const
{
    for (auto it = m_children.crbegin(); it != m_children.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<QQuickItem *> TeskModalContainer::children() const
{
    QList<QQuickItem *> list;
    for (const auto &child : m_children) {
        if (child)
            list << child;
    }
    return list;
}

bool TeskModalContainer::hasPopUp() const
{
    // A toast over a dialog makes this false, as only the top child counts.
    return qobject_cast<TeskModal *>(topChild()) != nullptr;
}

void TeskModalContainer::attemptPop()
{
    QQuickItem *top = topChild();
    if (!top)
        return;
    auto *modal = qobject_cast<TeskModal *>(top);
    if (!modal) {
        // Everything goes; a dialog still leaves through its own close, so "close" is announced.
        const QList<QQuickItem *> all = children();
        // Runs over a copy from the top down, because closing changes m_children. With backdrop,
        // dialog and toast, the toast goes first, the dialog then takes its backdrop along, and
        // the backdrop's turn is skipped.
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (!m_children.contains(*it))
                continue; // went with its dialog
            if (auto *dialog = qobject_cast<TeskModal *>(*it)) {
                dialog->closeModal(false, true);
                if (m_children.contains(dialog))
                    removePopUp(dialog);
            } else {
                const bool isBackdrop = std::any_of(m_backdrops.cbegin(), m_backdrops.cend(),
                                                    [&](const QPointer<QQuickItem> &b) { return b == *it; });
                if (!isBackdrop || !m_children.contains(*it))
                    removePopUp(*it, true);
                removeChild(*it, true);
            }
        }
        m_backdrops.clear();
        return;
    }
    // The block and the calls in flight are checked here, so the close itself can be forced.
    if (modal->canClose())
        modal->closeModal(false, true);
}

void TeskModalContainer::onTapScrim()
{
    attemptPop();
}

void TeskModalContainer::restack()
{
    int z = 0;
    for (const auto &child : std::as_const(m_children)) {
        if (child)
            child->setZ(z++);
    }
}

void TeskModalContainer::centre(QQuickItem *popUp)
{
    // Rounded to whole units: a pop-up 675 wide in a layer of 750 would lie at 37.5 and is put at
    // 38. One larger than the layer gets a negative position.
    popUp->setPosition({std::round((width() - popUp->width()) / 2), std::round((height() - popUp->height()) / 2)});
}

void TeskModalContainer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    for (const auto &backdrop : std::as_const(m_backdrops)) {
        if (backdrop)
            backdrop->setSize(newGeometry.size());
    }
    polish();
}

void TeskModalContainer::updatePolish()
{
    for (const auto &popUp : std::as_const(m_centred)) {
        if (popUp)
            centre(popUp);
    }
}
