#pragma once

#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "network/AMFLoaderEvent.h"

#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

class TeskModal;

// The real application object from its view on a 540×960 offscreen window, started, with fake
// native services; what the bases and dialogs are shown on.
class UiFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // False before SetUp: the start offers this release's what's-new dialog.
    bool whatsNewSeen = true;

    // A view of the module, made on the application's engine.
    template <typename T>
    T *make(const QString &viewName);
    QQuickItem *makeFromQml(const QByteArray &qml);

    // A tap (mouse press and release) at a point of the window, in scene coordinates.
    void tap(QPointF scenePoint);
    void tap(QQuickItem *item, QPointF local = {-1, -1});
    void touchTap(QQuickItem *item);
    void typeText(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Lets bindings, polish and the scene settle.
    void settle();
    // An outcome of the client for a request, delivered as the client delivers it.
    AMFLoaderEventPtr outcome(const QString &type, const QString &requestID, const QString &method = {});
    void deliver(const AMFLoaderEventPtr &event);

    // A gateway that takes calls and never answers: tests hand the client its outcomes.
    LoopbackHttpServer gateway;
    testsupport::ScratchDir storage;
    ActivationTracker tracker{true};
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    Mirabind *app = nullptr;
};

#include "core/ViewFactory.h"

template <typename T>
T *UiFixture::make(const QString &viewName)
{
    return createView<T>(viewName, nullptr, engine.get());
}
