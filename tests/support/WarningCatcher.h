#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings logged while it lives (the developer-facing failures are logged, and so
// are QML's errors) and passes every message on to the handler it found.
class WarningCatcher
{
public:
    WarningCatcher()
        : m_outer(s_current)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }
    WarningCatcher(const WarningCatcher &) = delete;
    WarningCatcher &operator=(const WarningCatcher &) = delete;

    QStringList warnings;

    bool saw(const QString &text) const
    {
        for (const QString &w : warnings) {
            if (w.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        deliver(s_current, type, context, message);
    }
    // A catcher made inside another found the outer one's handler: the outer one hears it too.
    static void deliver(WarningCatcher *catcher, QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (!catcher)
            return;
        if (type == QtWarningMsg)
            catcher->warnings << message;
        if (catcher->m_previous == &WarningCatcher::handle)
            deliver(catcher->m_outer, type, context, message);
        else if (catcher->m_previous)
            catcher->m_previous(type, context, message);
    }

    static inline WarningCatcher *s_current = nullptr;
    WarningCatcher *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
};
