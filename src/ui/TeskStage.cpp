/*
 * Gives views the application object by calling a stored function at each read; root is null until
 * setRootSource() has supplied one.
 */
#include "ui/TeskStage.h"

#include "ui/TeskIcons.h"

std::function<Mirabind *()> &TeskStage::rootSource()
{
    static std::function<Mirabind *()> source;
    return source;
}

Mirabind *TeskStage::root() const
{
    const auto &source = rootSource();
    return source ? source() : nullptr;
}

TeskStage *TeskStage::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    TeskIcons::installImageProviders(qmlEngine);
    return new TeskStage;
}
