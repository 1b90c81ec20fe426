/*
 * Starts decoding the start assets at construction, then builds the display's root from its QML
 * view, giving null on failure.
 */
#include "MirabindWrapper.h"

#include "Mirabind.h"
#include "core/AssetManager.h"
#include "core/ViewUrl.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

MirabindWrapper::MirabindWrapper(QObject *parent)
    : ApplicationWrapper(parent)
{
    Mirabind::prefetchStartAssets();
}

QQuickItem *MirabindWrapper::createRoot(QQmlEngine *engine)
{
    // The engine takes ownership of the provider; the lambda defers reading the assets pointer
    // until it is called.
    engine->addImageProvider(QStringLiteral("atlas"),
                             new AtlasImageProvider([] { return BaseApplication::assets.get(); }));
    QQmlComponent component(engine, viewUrl(QStringLiteral("MirabindView")));
    QObject *object = component.create();
    auto *root = qobject_cast<Mirabind *>(object);
    if (!root) {
        qWarning("MirabindWrapper: the application view did not load: %s", qPrintable(component.errorString()));
        // Null when creation failed, which delete accepts; otherwise an object of another type.
        delete object;
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the root.
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    return root;
}
