/*
 * Stacks a screen's visible children in a column, paints the background and passes texts and
 * remote calls on to the shared viewBase. Changes in a child only schedule a polish; updatePolish
 * then does the whole layout in one pass, and not before initialize has run. The context and the
 * text registry live in viewBase, and the screen reaches them through references. Subclasses that
 * override initialize, itemChange or onLanguageChanged need to call the base version, because the
 * layout and the text updates hang on them.
 */
#include "screens/TeskScreen.h"

#include "core/BaseApplication.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSGSimpleRectNode>

// The members application and localizationRegistry are references into viewBase, so viewBase has
// to stay declared before them. A context set later shows through application without further
// copying.
TeskScreen::TeskScreen(QQuickItem *parent)
    : OrvendiScreen(parent)
    , viewBase(this, RemoteCalls::Owner::Screen)
    , application(viewBase.context())
    , localizationRegistry(viewBase.registry())
{
    // Without this flag Qt Quick does not call updatePaintNode, and no background is drawn.
    setFlag(ItemHasContents, true);
}

TeskScreen::~TeskScreen() = default;

void TeskScreen::setContext(AppContext *context)
{
    viewBase.setContext(context);
    emit contextChanged();
}

qreal TeskScreen::topInset() const
{
    return BaseApplication::OSMenuHeight;
}

void TeskScreen::initialize()
{
    OrvendiScreen::initialize();
    emit backgroundColorChanged();
    update();
    localizationRegistry.clear();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLanguageChanged(); });
    // Opens the gate in updatePolish; the polish requested next then lays out the children added
    // so far.
    m_built = true;
    polish();
    // The content size is the stage less the status bar: a stage 480 high with a bar of 20 gives
    // 460. Subclasses take their own bars off afterwards.
    contentWidth = BaseApplication::stageWidth;
    contentHeight = BaseApplication::stageHeight - BaseApplication::OSMenuHeight;
    emit contentSizeChanged();
}

QColor TeskScreen::backgroundQColor() const
{
    return QColor::fromRgb(backgroundColor());
}

QSGNode *TeskScreen::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The cast holds because the node passed back is the one this method returned earlier. The
    // scene graph owns it, so it is reused and not deleted here.
    auto *node = static_cast<QSGSimpleRectNode *>(oldNode);
    if (!node)
        node = new QSGSimpleRectNode;
    node->setRect(boundingRect());
    node->setColor(backgroundQColor());
    return node;
}

void TeskScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    OrvendiScreen::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        // A child that grows, shrinks, appears or hides moves those below it, so either change
        // asks for a new layout.
        connect(value.item, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(value.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops the connections made on adding; otherwise a child moved elsewhere would keep
        // triggering this screen's layout, and adding it again would connect it twice.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
}

void TeskScreen::updatePolish()
{
    if (!m_built)
        return;
    // With an inset of 20 and visible children 44 and 100 high, they land at 20 and 64. A hidden
    // child takes no room and leaves no gap.
    qreal y = topInset();
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || m_outOfColumn.contains(child))
            continue;
        child->setY(y);
        y += child->height();
    }
    update();
}

void TeskScreen::addChild(QQuickItem *child)
{
    // Takes ownership of a child that has no owner; one that has keeps it, and just its visual
    // parent changes.
    if (!child->parent())
        child->setParent(this);
    child->setParentItem(this);
}

void TeskScreen::removeChild(QQuickItem *child, bool dispose)
{
    if (child->parentItem() == this)
        child->setParentItem(nullptr);
    // Deletion waits for the event loop, so a child may be removed from within its own signal
    // handler. Without dispose the child keeps its QObject parent.
    if (dispose)
        child->deleteLater();
}

QString TeskScreen::localize(const QString &key, const QString &defaultValue) const
{
    return LocaleLang::localize(key, defaultValue);
}

void TeskScreen::registerLocalizedTextField(LocalizedText *txt, const QString &key, const QString &fontKey)
{
    localizationRegistry.registerText(txt, key, fontKey);
}

void TeskScreen::registerLocalizedButton(LocalizedText *btn, const QString &key, const QString &fontKey,
                                         const QString &fontKeySelected)
{
    localizationRegistry.registerButton(btn, key, fontKey, fontKeySelected);
}

void TeskScreen::registerLocalizedInput(LocalizedText *txt, const QString &key, const QString &fontKey)
{
    localizationRegistry.registerInput(txt, key, fontKey);
}

void TeskScreen::onLanguageChanged()
{
    localizationRegistry.apply();
}

AMFLoaderRequestPtr TeskScreen::callAMFMethod(const QString &method, const QVariantList &params,
                                              RemoteCalls::Callback callback)
{
    // With no callback given, the outcome goes to the onAMF methods, so the default hooks have to
    // be attached before the call starts.
    if (!callback)
        createAMFListeners();
    return viewBase.call(method, params, std::move(callback));
}

AMFLoaderRequestPtr TeskScreen::callAMFMethod(const QString &method, const QVariantList &params,
                                              RemoteCalls::Reply reply)
{
    return viewBase.request(method, params, std::move(reply));
}

bool TeskScreen::checkAMFErrors(const AMFLoaderEvent &e) const
{
    return viewBase.check(e);
}

void TeskScreen::createAMFListeners(EventDispatcher::Listener targetMethod)
{
    // A given listener receives all three outcomes, data, error and timeout, and has to tell them
    // apart itself.
    if (targetMethod) {
        viewBase.calls().attachDefaultHooks(targetMethod, targetMethod, targetMethod);
        return;
    }
    viewBase.calls().attachDefaultHooks([this](const Event &e) { onAMFData(e); }, [this](const Event &e) { onAMFError(e); },
                               [this](const Event &e) { onAMFTimeout(e); });
}

void TeskScreen::destroyAMFListeners()
{
    viewBase.calls().detachDefaultHooks();
}

void TeskScreen::onAMFData(const Event &) {}

void TeskScreen::onAMFError(const Event &) {}

void TeskScreen::onAMFTimeout(const Event &) {}
