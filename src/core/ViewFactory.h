#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QQmlEngine;
class QQuickItem;

// Makes a view ("<Name>.qml" of the module) on the engine, owned by C++, with its visual parent
// set before its bindings first run. The engine defaults to the application object's.
QObject *createViewObject(const QString &viewName, QQuickItem *parent = nullptr, QQmlEngine *engine = nullptr);

template <typename T>
T *createView(const QString &viewName, QQuickItem *parent = nullptr, QQmlEngine *engine = nullptr)
{
    QObject *object = createViewObject(viewName, parent, engine);
    T *view = qobject_cast<T *>(object);
    if (!view)
        delete object;
    return view;
}

// The engine the application object was made on; views made from C++ share it. The application
// object says where to find it when it is made.
QQmlEngine *applicationEngine();
void setApplicationEngineSource(std::function<QQmlEngine *()> source);
