/*
 * Fills in the header bar when the screen is built and turns taps on it into the screen's own
 * events. The view must hand over the bar before initialize runs, since a bar set later gets no
 * listeners or right button there.
 */
#include "screens/TeskScreenWithMenu.h"

#include "ui/TeskMenuBar.h"

TeskScreenWithMenu::TeskScreenWithMenu(QQuickItem *parent)
    : TeskScreen(parent)
{
}

QString TeskScreenWithMenu::menuBarRightButton() const
{
    return TeskMenuBar::MENU_BUTTON_SEARCH;
}

void TeskScreenWithMenu::initialize()
{
    TeskScreen::initialize();
    if (!menuBar)
        return;
    const QString title = menuBarTitle();
    if (!title.isEmpty())
        menuBar->setTitle(title);
    menuBar->setRightMenuButton(menuBarRightButton());
    menuBar->events()->addEventListener(TeskMenuBar::TAPPED_MENU, this,
                                        [this](const Event &) { events()->dispatchEvent(PEEK_MENU); });
    menuBar->events()->addEventListener(TeskMenuBar::TAPPED_HEADER, this, [this](const Event &) { onTapHeader(); });
    // The base has just set contentHeight to the space below the status bar, so it must run first:
    // 460 less a bar of 44 leaves 416.
    contentHeight -= menuBar->height();
    emit contentSizeChanged();
}

void TeskScreenWithMenu::setMenuBar(TeskMenuBar *bar)
{
    if (menuBar == bar)
        return;
    menuBar = bar;
    emit menuBarChanged();
}

void TeskScreenWithMenu::onTapHeader() {}

void TeskScreenWithMenu::onLanguageChanged()
{
    TeskScreen::onLanguageChanged();
    if (menuBar)
        menuBar->setTitle(menuBarTitle());
}
