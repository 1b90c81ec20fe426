#pragma once

#include "Mirabind.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The views' way to the application object, whose properties carry the stage's metrics
// (stageWidth, STAGE_HEIGHT_PROPORTIONAL, MENUBAR_HEIGHT, OSMenuHeight ...).
class TeskStage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mirabind *root READ root NOTIFY rootChanged)

public:
    Mirabind *root() const;
    static TeskStage *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void rootChanged();

private:
    TeskStage() = default;
};
