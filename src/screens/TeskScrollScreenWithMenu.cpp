#include "screens/TeskScrollScreenWithMenu.h"

#include "core/ViewFactory.h"
#include "screens/TeskScrollPane.h"
#include "ui/TeskColumnLayout.h"
#include "ui/TeskMenuBar.h"

TeskScrollScreenWithMenu::TeskScrollScreenWithMenu(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
}

void TeskScrollScreenWithMenu::initialize()
{
    TeskScreenWithMenu::initialize();
    // Content the view declared before the build scrolls like content added after it.
    QList<QQuickItem *> declared;
    for (QQuickItem *child : childItems()) {
        if (child != menuBar.data())
            declared << child;
    }
    scrollPane = createView<TeskScrollPane>(QStringLiteral("TeskScrollPaneView"), this);
    if (!scrollPane)
        return;
    scrollPane->setSize({contentWidth, contentHeight});
    for (QQuickItem *child : std::as_const(declared))
        addChild(child);
    emit scrollPaneChanged();
}

QQuickItem *TeskScrollScreenWithMenu::getScrollPane() const
{
    return scrollPane.data();
}

QQuickItem *TeskScrollScreenWithMenu::paneContent() const
{
    return scrollPane ? scrollPane->column() : nullptr;
}

void TeskScrollScreenWithMenu::addChild(QQuickItem *child)
{
    QQuickItem *column = paneContent();
    if (!column || child == scrollPane.data()) {
        TeskScreenWithMenu::addChild(child);
        return;
    }
    if (!child->parent())
        child->setParent(column);
    child->setParentItem(column);
}

void TeskScrollScreenWithMenu::removeChild(QQuickItem *child, bool dispose)
{
    QQuickItem *column = paneContent();
    if (column && child->parentItem() == column) {
        child->setParentItem(nullptr);
        if (dispose)
            child->deleteLater();
        return;
    }
    TeskScreenWithMenu::removeChild(child, dispose);
}
