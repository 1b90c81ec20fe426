#pragma once

#include <QQuickItem>
#include <QString>

// What a screen needs of the stack navigator that owns it: the id of the active screen and a
// notice whenever it changes. ScreenNavigator implements it.
class ScreenNavigatorBase : public QQuickItem
{
    Q_OBJECT

public:
    using QQuickItem::QQuickItem;

    virtual QString activeScreenID() const = 0;

signals:
    // The active screen changed (or the stack did in a way screens should re-check).
    void changed();
};
