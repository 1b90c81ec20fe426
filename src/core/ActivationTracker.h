#pragma once

#include <QObject>

#include <deque>
#include <functional>

// Follows whether the application is active and runs deferred work once it is: at once while
// active, otherwise in order at the next activation. Fed by QGuiApplication's state; tests
// drive it through setActive().
class ActivationTracker : public QObject
{
    Q_OBJECT

public:
    // The process-wide tracker, created on first use and fed by the application's state.
    static ActivationTracker *instance();
    // Tests: replace the process-wide tracker (nullptr goes back to the application's).
    static void setInstance(ActivationTracker *tracker);

    explicit ActivationTracker(bool active, QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    void runWhenActive(std::function<void()> work);

    // The seam for the native state; also what the application's state changes call.
    void setActive(bool active);

    // Whether a Qt application state counts as active. Desktop platforms report Inactive
    // whenever another window has the focus; only phones stop the app then.
    static bool countsAsActive(Qt::ApplicationState state, bool mobile);

signals:
    // Emitted before the deferred work runs, so that the display exists when it does.
    void activated();
    void deactivated();

private:
    void runPending();

    bool m_active;
    bool m_running = false;
    std::deque<std::function<void()>> m_pending;
};
