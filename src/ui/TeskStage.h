#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Mirabind;
class QQmlEngine;
class QJSEngine;

Q_MOC_INCLUDE("Mirabind.h")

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

    // The application object says where it is when it is made.
    static void setRootSource(std::function<Mirabind *()> root) { rootSource() = std::move(root); }

signals:
    void rootChanged();

private:
    TeskStage() = default;
    static std::function<Mirabind *()> &rootSource();
};
