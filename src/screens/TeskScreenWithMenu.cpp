#include "screens/TeskScreenWithMenu.h"

#include "core/ViewFactory.h"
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
    menuBar = TeskMenuBar::create(menuBarTitle(), menuBarRightButton(), this);
    if (!menuBar)
        return;
    menuBar->events()->addEventListener(TeskMenuBar::TAPPED_MENU, this,
                                        [this](const Event &) { events()->dispatchEvent(PEEK_MENU); });
    menuBar->events()->addEventListener(TeskMenuBar::TAPPED_HEADER, this, [this](const Event &) { onTapHeader(); });
    const auto children = childItems();
    if (!children.isEmpty() && children.constFirst() != menuBar)
        menuBar->stackBefore(children.constFirst());
    contentHeight -= menuBar->height();
    emit menuBarChanged();
    emit contentSizeChanged();
}

void TeskScreenWithMenu::onTapHeader() {}

void TeskScreenWithMenu::onLanguageChanged()
{
    TeskScreen::onLanguageChanged();
    if (menuBar)
        menuBar->setTitle(menuBarTitle());
}
