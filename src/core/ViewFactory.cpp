/*
 * Instantiates QML views from C++ in two phases, so that a view can be given its parent before its
 * creation completes. The engine is the caller's, else the parent's, else the one from the
 * registered source; with none of them the call warns and returns null.
 */
#include "core/ViewFactory.h"

#include "core/ViewUrl.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
std::function<QQmlEngine *()> &engineSource()
{
    // Built on first use, so a source can be set or asked for whatever the order of static
    // initialisation.
    static std::function<QQmlEngine *()> source;
    return source;
}
} // namespace

void setApplicationEngineSource(std::function<QQmlEngine *()> source)
{
    engineSource() = std::move(source);
}

QQmlEngine *applicationEngine()
{
    const auto &source = engineSource();
    return source ? source() : nullptr;
}

QObject *createViewObject(const QString &viewName, QQuickItem *parent, QQmlEngine *engine)
{
    if (!engine)
        engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine)
        engine = applicationEngine();
    if (!engine) {
        qWarning("createView: no QML engine for %s", qPrintable(viewName));
        return nullptr;
    }
    QQmlComponent component(engine, viewUrl(viewName));
    QObject *object = component.beginCreate(engine->rootContext());
    if (!object) {
        qWarning("createView: %s did not load: %s", qPrintable(viewName), qPrintable(component.errorString()));
        return nullptr;
    }
    // The JavaScript garbage collector must not delete the object, even while it has no QObject
    // parent.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    if (auto *item = qobject_cast<QQuickItem *>(object); item && parent) {
        item->setParentItem(parent);
        item->setParent(parent); // owned with what it is shown on
    }
    component.completeCreate();
    return object;
}
