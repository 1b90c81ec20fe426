#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Mirabind;
class QQmlEngine;
class QJSEngine;

// The views' way to the application object, whose properties carry the stage's metrics
// (stageWidth, STAGE_HEIGHT_PROPORTIONAL, MENUBAR_HEIGHT, OSMenuHeight ...). The application
// object hands itself in when it is made.
class TeskStage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mirabind *root READ root NOTIFY rootChanged)

public:
    Mirabind *root() const;
    static Mirabind *current();
    // The application object, as itself and as the QObject it is (its type is not known here).
    static void setRoot(Mirabind *root, QObject *rootObject);
    static TeskStage *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void rootChanged();

private:
    TeskStage() = default;
};
