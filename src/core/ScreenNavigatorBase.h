#pragma once

#include <QObject>
#include <QString>

// What a screen needs of the stack navigator that owns it: the id of the active screen and a
// notice whenever it changes. The app's navigator implements it.
class ScreenNavigatorBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString activeScreenID() const = 0;

signals:
    // The active screen changed (or the stack did in a way screens should re-check).
    void changed();
};
