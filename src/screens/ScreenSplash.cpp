/*
 * Holds the splash's status text in upper case and keeps the drawer off from the moment the screen
 * is shown until it is hidden.
 */
#include "screens/ScreenSplash.h"

#include "core/ViewFactory.h"
#include "ui/base/AppContext.h"

ScreenSplash::ScreenSplash(QQuickItem *parent)
    : TeskScreen(parent)
{
}

ScreenSplash *ScreenSplash::create(QQuickItem *parent)
{
    return createView<ScreenSplash>(QStringLiteral("ScreenSplashView"), parent);
}

void ScreenSplash::setStatus(const QString &status)
{
    // Comparing the upper-cased text means that setting "loading" over "LOADING" emits nothing.
    const QString upper = status.toUpper();
    if (_infoTextValue == upper)
        return;
    _infoTextValue = upper;
    emit statusChanged();
}

void ScreenSplash::initialize()
{
    TeskScreen::initialize();
    // Laid out at fixed places over the whole stage, not in the screen's column.
    const auto children = childItems();
    // Covers just the children present now; one added later joins the column.
    for (QQuickItem *child : children)
        keepOutOfColumn(child);
}

void ScreenSplash::onScreenShown()
{
    TeskScreen::onScreenShown();
    if (application)
        application->disableMenu();
}

void ScreenSplash::onScreenHidden()
{
    TeskScreen::onScreenHidden();
    if (application)
        application->enableMenu();
}
