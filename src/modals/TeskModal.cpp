#include "modals/TeskModal.h"

#include "core/BaseApplication.h"
#include "core/TapSprite.h"
#include "core/ViewFactory.h"
#include "modals/TeskModalContainer.h"
#include "ui/TeskColumnLayout.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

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
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->removeEventListeners(this);
}

qreal TeskModal::cornerSize()
{
    return std::floor(0.1 * BaseApplication::stageWidth + 0.5);
}

QQuickItem *TeskModal::panel() const
{
    return _container.data();
}

void TeskModal::initialize()
{
    const qreal r = cornerSize();
    setWidth(std::floor(0.9 * BaseApplication::stageWidth + 0.5));
    // What the view declared is the dialog's content; it moves into the panel below.
    QList<QQuickItem *> declared;
    for (QQuickItem *child : childItems()) {
        if (!m_rootChildren.contains(child))
            declared << child;
    }

    if (!_hideClose) {
        auto *button = createView<TapSprite>(QStringLiteral("TeskModalCloseButton"), this);
        if (button) {
            button->setSize({r, r});
            button->setX(width() - r);
            button->setOpacity(_darkClose ? 1 : 0.25);
            connect(button, &TapSprite::tapped, this, &TeskModal::onTapClose);
            _btnClose = button;
        }
    }

    if (_containerHasSkin) {
        m_skin = createView<QQuickItem>(QStringLiteral("TeskModalSkin"), this);
        if (m_skin)
            m_skin->setWidth(width());
    }
    _container = new TeskColumnLayout(this);
    _container->setWidth(width());
    _container->setPadding(0.5 * r);
    _container->setGap(0.5 * r);
    connect(_container, &QQuickItem::heightChanged, this, [this] {
        setHeight(_container->height());
        if (m_skin)
            m_skin->setHeight(_container->height());
    });
    contentWidth = width() - r;
    m_built = true;
    for (QQuickItem *child : std::as_const(declared))
        addChild(child);
    _container->layoutNow();
    if (_btnClose)
        _btnClose->stackAfter(_container);

    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLanguageChanged(); });
    emit builtChanged();
}

void TeskModal::onAddedToStage() {}

void TeskModal::onRemovedFromStage() {}

void TeskModal::joinLayer(TeskModalContainer *layer)
{
    m_layer = layer;
    if (!m_built)
        initialize();
    onAddedToStage();
}

void TeskModal::leaveLayer()
{
    if (!m_layer)
        return;
    m_layer = nullptr;
    onRemovedFromStage();
}

void TeskModal::addChild(QQuickItem *child)
{
    if (!child->parent())
        child->setParent(this);
    child->setParentItem(_container ? static_cast<QQuickItem *>(_container.data()) : this);
}

void TeskModal::addChildAt(QQuickItem *child, int index)
{
    QQuickItem *target = _container ? static_cast<QQuickItem *>(_container.data()) : this;
    child->setParentItem(target);
    const auto siblings = target->childItems();
    if (index >= 0 && index < siblings.size() - 1 && siblings.at(index) != child)
        child->stackBefore(siblings.at(index));
}

void TeskModal::addChildToRoot(QQuickItem *child)
{
    m_rootChildren.insert(child);
    child->setParentItem(this);
}

void TeskModal::addChildToRootAt(QQuickItem *child, int index)
{
    addChildToRoot(child);
    const auto siblings = childItems();
    if (index >= 0 && index < siblings.size() - 1 && siblings.at(index) != child)
        child->stackBefore(siblings.at(index));
}

void TeskModal::removeChildFromRoot(QQuickItem *child)
{
    m_rootChildren.remove(child);
    if (child->parentItem() == this)
        child->setParentItem(nullptr);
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
    if (_blockClose && !forceClose)
        return;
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
    m_disposed = true;
    viewBase.calls().disown();
    viewBase.calls().detachDefaultHooks();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->removeEventListeners(this);
    if (m_layer)
        m_layer->removePopUp(this);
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
