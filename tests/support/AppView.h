#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

class ActivationTracker;
class Mirabind;
class TeskModal;

namespace testsupport {

// Starts the real application object from its view on a 540×960 offscreen window, with fake
// platform services and the given tracker, and waits until its start steps have run. The
// gateway it talks to is whatever AppConfig names. Unless told otherwise, this release's
// what's-new dialog counts as seen, so it doesn't cover the screens when the splash goes.
// Use inside ASSERT_NO_FATAL_FAILURE.
void startAppView(ActivationTracker &tracker, std::unique_ptr<QQmlEngine> &engine,
                  std::unique_ptr<QQuickWindow> &window, Mirabind *&app, bool whatsNewSeen = true);
// Takes it down again in the order Qt needs (the root before its window and engine).
void stopAppView(std::unique_ptr<QQmlEngine> &engine, std::unique_ptr<QQuickWindow> &window, Mirabind *&app);

// Gives a screen or dialog class made in a test (it has none of its own) what a view would
// declare: the frame the QML names (its root), with the class in the frame's property.
QQuickItem *frameTestView(QQuickItem *view, const QString &property, const QByteArray &qml, QQmlEngine *engine);
// The dialog frame around one plain item of 300×200.
void frameTestDialog(TeskModal *dialog, QQmlEngine *engine);

} // namespace testsupport
