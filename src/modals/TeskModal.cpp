/*
 * Carries a dialog from its first showing to its closing. joinLayer() builds it once and then runs
 * the stage hook, leaveLayer() runs the opposite hook, and closeModal() either takes a reusable
 * dialog off the layer or disposes of it. Remote calls go through viewBase, whose count of calls
 * in flight also feeds canClose(), and a language change reaches the registered texts through the
 * listener added in initialize().
 */
#include "modals/TeskModal.h"

#include "core/BaseApplication.h"
#include "modals/TeskModalContainer.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

// Two members are references obtained from viewBase, so viewBase must stay declared ahead of them:
// members are built in declaration order.
TeskModal::TeskModal(QQuickItem *parent)
    : QQuickItem(parent)
    , viewBase(this, RemoteCalls::Owner::Dialog)
    , application(viewBase.context())
    , localizationRegistry(viewBase.registry())
{
    localizationRegistry.clear();
    connect(&viewBase.calls(), &RemoteCalls::callsInFlightChanged, this, &TeskModal::canCloseChanged);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void TeskModal::setContext(AppContext *context)
{
    viewBase.setContext(context);
    emit contextChanged();
}

void TeskModal::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TeskModal::touchEvent(QTouchEvent *event)
{
    event->accept();
}

TeskModal::~TeskModal()
{
    // dispose() does this as well; the repeat serves dialogs deleted without it, whose listener
    // would otherwise capture a dead object.
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->removeEventListeners(this);
}

qreal TeskModal::cornerSize()
{
    return std::floor(0.1 * BaseApplication::stageWidth + 0.5);
}

void TeskModal::initialize()
{
    // On a stage 414 wide, 372.6 rounds to a width of 373 and 41.4 to a corner of 41, which leaves
    // 332 for the content.
    setWidth(std::floor(0.9 * BaseApplication::stageWidth + 0.5));
    contentWidth = width() - cornerSize();
    m_built = true;
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLanguageChanged(); });
    emit builtChanged();
}

void TeskModal::onAddedToStage() {}

void TeskModal::onRemovedFromStage() {}

void TeskModal::joinLayer(TeskModalContainer *layer)
{
    // Stored first, so layer() already answers inside both hooks. The base initialize() sets
    // m_built; an override that left it out would build again at every showing.
    m_layer = layer;
    if (!m_built)
        initialize();
    onAddedToStage();
}

void TeskModal::leaveLayer()
{
    if (!m_layer)
        return;
    // Cleared before the hook runs, so a nested leaveLayer() returns at the check above.
    m_layer = nullptr;
    onRemovedFromStage();
}

void TeskModal::onTapClose()
{
    closeModal(true, true);
}

bool TeskModal::canClose() const
{
    return !_blockClose && viewBase.calls().callsInFlight() == 0;
}

void TeskModal::closeModal(bool, bool forceClose)
{
    // A forced close, such as the one from onTapClose(), passes the block. Calls in flight count
    // in canClose(), not here.
    if (_blockClose && !forceClose)
        return;
    // A listener may delete the dialog, so self is checked after each notice before a member is
    // touched.
    const QPointer<TeskModal> self(this);
    if (_disposeOnClose) {
        // Its listeners still find it in the pop-up layer.
        m_events.dispatchEvent(CLOSE);
        if (self)
            emit closed();
        if (self && m_layer)
            dispose();
        return;
    }
    // A reusable dialog leaves the layer before its listeners hear of it, the reverse of the
    // disposing path.
    if (m_layer)
        m_layer->removePopUp(this);
    if (!self)
        return;
    m_events.dispatchEvent(CLOSE);
    if (self)
        emit closed();
}

void TeskModal::dispose()
{
    if (m_disposed)
        return;
    // Set first, so a dispose() reached again from the steps below does nothing. From here on
    // callAMFMethod() returns an empty request.
    m_disposed = true;
    viewBase.calls().disown();
    viewBase.calls().detachDefaultHooks();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->removeEventListeners(this);
    if (m_layer)
        m_layer->removePopUp(this);
    // Deletion waits for the event loop, which is why calls, hooks and the language listener are
    // cut off beforehand.
    deleteLater();
}

QString TeskModal::localize(const QString &key, const QString &defaultValue) const
{
    return LocaleLang::localize(key, defaultValue);
}

void TeskModal::registerLocalizedTextField(LocalizedText *txt, const QString &key, const QString &fontKey)
{
    localizationRegistry.registerText(txt, key, fontKey);
}

void TeskModal::registerLocalizedButton(LocalizedText *btn, const QString &key, const QString &fontKey,
                                        const QString &fontKeySelected)
{
    localizationRegistry.registerButton(btn, key, fontKey, fontKeySelected);
}

void TeskModal::registerLocalizedInput(LocalizedText *txt, const QString &key, const QString &fontKey)
{
    localizationRegistry.registerInput(txt, key, fontKey);
}

void TeskModal::onLanguageChanged()
{
    localizationRegistry.apply();
}

AMFLoaderRequestPtr TeskModal::callAMFMethod(const QString &method, const QVariantList &params,
                                             RemoteCalls::Callback callback)
{
    if (m_disposed)
        return {};
    // Without a callback the outcome needs the default hooks, which lead to onAMFData(),
    // onAMFError() and onAMFTimeout().
    if (!callback)
        createAMFListeners();
    return viewBase.call(method, params, std::move(callback));
}

AMFLoaderRequestPtr TeskModal::callAMFMethod(const QString &method, const QVariantList &params,
                                             RemoteCalls::Reply reply)
{
    if (m_disposed)
        return {};
    return viewBase.request(method, params, std::move(reply));
}

bool TeskModal::checkAMFErrors(const AMFLoaderEvent &e) const
{
    // A logout flag is the global handler's business here.
    return viewBase.check(e);
}

void TeskModal::createAMFListeners(EventDispatcher::Listener targetMethod)
{
    // One given listener serves data, error and timeout alike, so it has to tell them apart by the
    // event.
    if (targetMethod) {
        viewBase.calls().attachDefaultHooks(targetMethod, targetMethod, targetMethod);
        return;
    }
    viewBase.calls().attachDefaultHooks([this](const Event &e) { onAMFData(e); }, [this](const Event &e) { onAMFError(e); },
                               [this](const Event &e) { onAMFTimeout(e); });
}

void TeskModal::destroyAMFListeners()
{
    viewBase.calls().detachDefaultHooks();
}

void TeskModal::onAMFData(const Event &) {}

void TeskModal::onAMFError(const Event &) {}

void TeskModal::onAMFTimeout(const Event &) {}

TeskModalContainer *TeskModal::layer() const
{
    return m_layer.data();
}
