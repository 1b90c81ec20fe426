#pragma once

#include <QString>
#include <QStringList>

// The runtime's trace log: every message of the app's logging, one line each, appended to a file
// the about screen can mail to support. Secrets never reach it: values after the names of
// credentials, and the secret values the app holds, are blanked before a line is written.
class TraceLog
{
public:
    // Starts writing to path (its folder is made) and keeps passing messages to the handler
    // that was there before. Calling it again moves the log to the new path.
    static void install(const QString &path);
    static void uninstall();
    static QString path();

    // A secret the log blanks wherever it stands, kept under its holder's name ("session",
    // "login password") for the run: a holder keeps its last few values, a value that the new
    // one starts with (a field being typed) giving way to it; an empty value changes nothing,
    // since a signed-out session or a sent password is no less secret afterwards.
    static void holdSecret(const QString &holder, const QString &value);
    static void forgetSecrets();

    // The line as it is written: credentials' values blanked by name ("password=…",
    // "sessionid": "…", a printed QVariantMap's ("password", QVariant(QString, "…"))), and each
    // of values wherever it appears, as written or escaped as a printed string, JSON or a URL
    // would write it. Values shorter than minSecretLength are blanked by name only.
    static QString redact(const QString &line, const QStringList &values = {});

    static constexpr int minSecretLength = 4;
};
