#pragma once

#include <QObject>
#include <QString>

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

// The engine the application object was made on; views made from C++ share it.
QQmlEngine *applicationEngine();

#include <functional>

// Runs a function when a view's signal (declared in QML, so only known by name) fires.
class SignalCallback : public QObject
{
    Q_OBJECT

public:
    SignalCallback(QObject *context, std::function<void()> function)
        : QObject(context), m_function(std::move(function)) {}

public slots:
    void call() { if (m_function) m_function(); }

private:
    std::function<void()> m_function;
};

// Connects sender's signal (SIGNAL(clicked()) style) to the function, for as long as the sender lives.
bool connectViewSignal(QObject *sender, const char *signal, std::function<void()> function);
