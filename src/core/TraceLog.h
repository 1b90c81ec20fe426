#pragma once

#include <QString>

// The runtime's trace log: every message of the app's logging, one line each, appended to a file
// the about screen can mail to support. Secrets never reach it: values after the names of
// credentials are blanked before a line is written.
class TraceLog
{
public:
    // Starts writing to path (its folder is made) and keeps passing messages to the handler
    // that was there before. Calling it again moves the log to the new path.
    static void install(const QString &path);
    static void uninstall();
    static QString path();

    // The line as it is written: credentials' values ("password=…", "sessionid": "…") blanked.
    static QString redact(const QString &line);
};
