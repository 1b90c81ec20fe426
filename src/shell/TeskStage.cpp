/*
 * Gives the views the current application object, and installs the icon image providers on the
 * engine when the singleton is created.
 */
#include "shell/TeskStage.h"

#include "Mirabind.h"
#include "ui/TeskIcons.h"

Mirabind *TeskStage::root() const
{
    return Mirabind::instance.data();
}

TeskStage *TeskStage::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    TeskIcons::installImageProviders(qmlEngine);
    return new TeskStage;
}
