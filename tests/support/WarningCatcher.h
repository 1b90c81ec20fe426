#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings logged while it lives (the developer-facing failures are logged).
class WarningCatcher
{
public:
    WarningCatcher()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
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
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (s_current && type == QtWarningMsg)
            s_current->warnings << message;
    }

    static inline WarningCatcher *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
