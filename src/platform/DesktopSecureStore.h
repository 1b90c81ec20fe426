#pragma once

#include "platform/SecureStore.h"

#include <QHash>
#include <QJsonObject>

// Desktop secrets: the session's secret service (through qtkeychain) when one runs, else a
// file in the storage directory that only the user can read (0600). A secret service that
// fails is given up for the rest of the run in favour of the file.
class DesktopSecureStore : public SecureStore
{
public:
    enum class Backend { Automatic, File };

    explicit DesktopSecureStore(const QString &storageDir, Backend backend = Backend::Automatic);

    QString secret(const QString &key) override;
    bool setSecret(const QString &key, const QString &value) override;

    bool usesSecretService() const { return m_useKeychain; }
    QString filePath() const { return m_path; }

    // True when the session bus offers org.freedesktop.secrets (running or startable).
    static bool secretServiceAvailable();

private:
    bool readKeychain(const QString &key, QString *value);
    bool writeKeychain(const QString &key, const QString &value);
    void loadFile();
    bool saveFile();

    QString m_path;
    bool m_useKeychain = false;
    bool m_fileLoaded = false;
    QJsonObject m_file;
    QHash<QString, QString> m_keychainCache;
};
