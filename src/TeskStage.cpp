#include "TeskStage.h"

#include "ui/components/TeskIcons.h"

namespace {
// The typed pointer for the views, and a guard that forgets it once the object is gone.
Mirabind *s_root = nullptr;
QPointer<QObject> s_rootAlive;
} // namespace

Mirabind *TeskStage::root() const
{
    return current();
}

Mirabind *TeskStage::current()
{
    return s_rootAlive ? s_root : nullptr;
}

void TeskStage::setRoot(Mirabind *root, QObject *rootObject)
{
    s_root = root;
    s_rootAlive = rootObject;
}

TeskStage *TeskStage::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    TeskIcons::installImageProviders(qmlEngine);
    return new TeskStage;
}
