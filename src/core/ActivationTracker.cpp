/*
 * Keeps one active flag and a queue of work that may run only while the flag is set. Application
 * state changes pass through countsAsActive() into setActive(), which announces the change and
 * then lets runPending() empty the queue in order. Work given to runWhenActive() joins the same
 * queue, so on an idle, active tracker it runs before the call returns.
 */
#include "core/ActivationTracker.h"

#include <QGuiApplication>
#include <QPointer>

namespace {
bool isMobilePlatform()
{
#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
    return true;
#else
    return false;
#endif
}
} // namespace

namespace {
QPointer<ActivationTracker> &currentTracker()
{
    static QPointer<ActivationTracker> tracker;
    return tracker;
}
} // namespace

// Ownership stays with the caller. The pointer clears itself when the tracker is deleted, and the
// next instance() then makes a new one.
void ActivationTracker::setInstance(ActivationTracker *tracker)
{
    currentTracker() = tracker;
}

ActivationTracker *ActivationTracker::instance()
{
    QPointer<ActivationTracker> &tracker = currentTracker();
    if (!tracker) {
        const bool mobile = isMobilePlatform();
        auto *app = qGuiApp;
        // A desktop app is active from the start; a phone app waits for the system to say so.
        const bool active = !mobile || !app || countsAsActive(QGuiApplication::applicationState(), mobile);
        // The application owns the tracker; without one it has no parent and starts active.
        tracker = new ActivationTracker(active, app);
        if (app) {
            QObject::connect(app, &QGuiApplication::applicationStateChanged, tracker,
                             [mobile, self = tracker.data()](Qt::ApplicationState state) {
                                 self->setActive(countsAsActive(state, mobile));
                             });
        }
    }
    return tracker;
}

ActivationTracker::ActivationTracker(bool active, QObject *parent)
    : QObject(parent)
    , m_active(active)
{
}

bool ActivationTracker::countsAsActive(Qt::ApplicationState state, bool mobile)
{
    switch (state) {
    case Qt::ApplicationActive:
        return true;
    case Qt::ApplicationInactive:
        return !mobile;
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
        return false;
    }
    return false;
}

void ActivationTracker::runWhenActive(std::function<void()> work)
{
    if (!work)
        return;
    m_pending.push_back(std::move(work));
    if (m_active)
        runPending();
}

void ActivationTracker::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        emit deactivated();
        return;
    }
    emit activated();
    runPending();
}

void ActivationTracker::runPending()
{
    // Work queued by running work joins the same queue, so the order of requests holds.
    if (m_running)
        return;
    m_running = true;
    // Work may delete this tracker, so no member may be touched after it until this pointer is
    // checked.
    const QPointer<ActivationTracker> self(this);
    while (m_active && !m_pending.empty()) {
        auto work = std::move(m_pending.front());
        // Taken off before it runs: if A queues B while C waits, the order is A, C, B.
        m_pending.pop_front();
        work();
        if (!self)
            return;
    }
    m_running = false;
}
