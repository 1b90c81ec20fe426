/*
 * Manages the two layers above the screens: pop-ups and the loading overlay. The layers come from
 * the root's view through setDeclaredLayers, which must run before the set-up methods, since those
 * take what was declared. Both layers are sized to the stage by fit, and they trade Z values so
 * that the one asked for last takes Z_LOADING_OVERLAY. The layers are held by guarded pointers and
 * tested before use in case the view has none.
 */
#include "shell/Overlays.h"

#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "ui/TeskToast.h"

#include <QQmlEngine>
#include <QTimer>

Overlays::Overlays(QQuickItem *root, AppContext *context)
    : QObject(root)
    , m_root(root)
    , m_context(context)
{
}

QSizeF Overlays::stageSize() const
{
    // Width and height fall back separately: a root 0 wide and 480 high gives stageWidth by 480.
    // This covers calls made before the root has been laid out.
    return {m_root->width() > 0 ? m_root->width() : BaseApplication::stageWidth,
            m_root->height() > 0 ? m_root->height() : BaseApplication::stageHeight};
}

void Overlays::setDeclaredLayers(TeskModalContainer *popUpLayer, QQuickItem *loadingOverlay)
{
    m_declaredPopUpLayer = popUpLayer;
    m_declaredLoadingOverlay = loadingOverlay;
}

void Overlays::setUpPopUpLayer()
{
    m_popUpLayer = m_declaredPopUpLayer;
    if (!m_popUpLayer) {
        qWarning("Overlays: the root's view declares no pop-up layer");
        return;
    }
    m_popUpLayer->setZ(Z_POPUP_LAYER);
    m_popUpLayer->setOverlayFactory([] { return createView<QQuickItem>(QStringLiteral("Scrim")); });
    fit();
}

void Overlays::setUpLoadingOverlay()
{
    m_loadingOverlay = m_declaredLoadingOverlay;
    if (m_loadingOverlay) {
        // Starts hidden, as a declared item is visible by default and would cover the screens.
        m_loadingOverlay->setVisible(false);
        m_loadingOverlay->setZ(Z_POPUP_LAYER);
    }
    fit();
}

void Overlays::fit()
{
    const QSizeF stage = stageSize();
    if (m_popUpLayer)
        m_popUpLayer->setSize(stage);
    if (m_loadingOverlay)
        m_loadingOverlay->setSize(stage);
}

void Overlays::raisePopUpLayer()
{
    if (!m_popUpLayer)
        return;
    // The exchange goes both ways; raising one layer alone would leave both at the same Z after a
    // loading phase, with their sibling order deciding which is on top.
    m_popUpLayer->setZ(Z_LOADING_OVERLAY);
    if (m_loadingOverlay)
        m_loadingOverlay->setZ(Z_POPUP_LAYER);
}

TeskAlert *Overlays::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                        AlertCallback callBack)
{
    raisePopUpLayer();
    QVariantList items;
    for (const QString &label : buttons)
        items << QVariantMap{{QStringLiteral("label"), label}};
    TeskAlert *alert = TeskAlert::show(m_popUpLayer, message, title, items);
    if (alert && callBack) {
        alert->events()->addEventListener(TeskAlert::CLOSE, this, [callBack](const Event &e) {
            const QVariantMap item = e.data.toMap();
            // A close that carries no label, so no chosen button, does not reach the callback.
            if (item.contains(QStringLiteral("label")))
                callBack(item.value(QStringLiteral("label")).toString());
        });
    }
    return alert;
}

QQuickItem *Overlays::showToast(const QString &message, std::function<void()> callBack)
{
    raisePopUpLayer();
    if (!m_popUpLayer)
        return nullptr;
    auto *toast = createView<TeskToast>(QStringLiteral("TeskToastView"), nullptr, qmlEngine(m_root));
    if (!toast)
        return nullptr;
    toast->setMessage(message);
    toast->setSize(m_popUpLayer->size());
    m_popUpLayer->addPopUp(toast, false, false);
    // The toast can be gone before its 2.5 seconds are up; the guarded pointer then reads null and
    // the removal is skipped, but the callback still runs.
    const QPointer<QQuickItem> shown(toast);
    // Tied to this object, so if it is destroyed first, neither the removal nor the callback
    // happens.
    QTimer::singleShot(2500, Qt::PreciseTimer, this, [this, shown, callBack] {
        if (shown && m_popUpLayer)
            m_popUpLayer->removePopUp(shown, true);
        if (callBack)
            callBack();
    });
    return toast;
}

void Overlays::showModal(TeskModal *modal)
{
    if (!modal || !m_popUpLayer)
        return;
    // Set before the modal joins the layer, so that it has its context by the time it is shown.
    modal->setContext(m_context);
    raisePopUpLayer();
    m_popUpLayer->addPopUp(modal, true, true);
}

void Overlays::setShowLoading(bool show)
{
    if (!show) {
        if (m_loadingOverlay)
            m_loadingOverlay->setVisible(false);
        return;
    }
    if (!m_loadingOverlay) {
        // Covers a request that comes before setUpLoadingOverlay: the declared overlay is adopted
        // now and needs its size before it shows.
        m_loadingOverlay = m_declaredLoadingOverlay;
        if (!m_loadingOverlay)
            return;
        fit();
    }
    m_loadingOverlay->setVisible(true);
    // Puts the overlay over a pop-up that is already open; the next alert, toast or modal reverses
    // this through raisePopUpLayer.
    m_loadingOverlay->setZ(Z_LOADING_OVERLAY);
    if (m_popUpLayer)
        m_popUpLayer->setZ(Z_POPUP_LAYER);
}

bool Overlays::loadingShown() const
{
    return m_loadingOverlay && m_loadingOverlay->isVisible();
}

TeskModalContainer *Overlays::popUpLayer() const
{
    return m_popUpLayer.data();
}

QQuickItem *Overlays::loadingOverlay() const
{
    return m_loadingOverlay.data();
}
