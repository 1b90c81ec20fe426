/*
 * Keeps a guarded pointer to the view's scroll pane, which reads as null once the pane is
 * destroyed, and signals when another pane is set.
 */
#include "screens/TeskScrollScreenWithMenu.h"

#include "screens/TeskScrollPane.h"

TeskScrollScreenWithMenu::TeskScrollScreenWithMenu(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
}

TeskScrollPane *TeskScrollScreenWithMenu::getScrollPane() const
{
    return scrollPane.data();
}

void TeskScrollScreenWithMenu::setScrollPane(TeskScrollPane *pane)
{
    if (scrollPane == pane)
        return;
    scrollPane = pane;
    emit scrollPaneChanged();
}
