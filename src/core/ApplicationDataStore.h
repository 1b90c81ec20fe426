#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

// The persistent key/value application data store ("AppSettings"): one JSON file in the app's
// private storage, rewritten atomically on every flushed write. A read gives null for a missing
// key and for every falsy stored value (false, 0, NaN, ""), also after a restart.
class ApplicationDataStore
{
public:
    ApplicationDataStore() = default;

    // Opens "<directory>/<name>.json"; a missing or unreadable file gives an empty store, and an
    // unreadable one is moved aside first (while it can't be, nothing is written over it).
    void open(const QString &directory, const QString &name);
    bool isOpen() const { return !m_path.isEmpty(); }
    QString filePath() const { return m_path; }

    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value, bool flush = true);
    // Writes the file; a failure is reported as false and otherwise ignored (values stay readable).
    bool flush();

    static bool isFalsy(const QVariant &value);

private:
    QString m_path;
    QJsonObject m_data;
    bool m_blocked = false;
};
