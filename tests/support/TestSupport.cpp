/*
 * Turns Qt's event loop by hand, so that a test can wait for asynchronous work on its own thread.
 */
#include "TestSupport.h"

#include <QThread>

namespace testsupport {

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // Asks once more, as the condition may have just come true.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void processEvents(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace testsupport
