#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

// Readable failure messages for Qt's texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

// Lets queued work of the event loop run (a few turns), without waiting on time.
void processEvents(int turns = 3);

// A fresh directory for one test, removed with it.
struct ScratchDir
{
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace testsupport
