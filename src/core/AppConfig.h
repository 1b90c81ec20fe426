#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The settings the app runs with: built-in defaults, then the configuration file
// ("config.json" in the application directory, or --config FILE), then the command line.
class AppConfig
{
public:
    static AppConfig &instance();

    // Reads the file and the options of a command line (argv[0] first). Returns false, with a
    // message, for an option it cannot use.
    bool load(const QStringList &arguments, QString *error = nullptr);

    // The app's private storage (catalogue files, collection, AppSettings).
    QString storageDir() const { return m_storageDir; }
    // The documents folder of the app (the runtime's trace log lives there), inside the storage.
    QString documentsDir() const;
    // Where the packed application files are read from (atlas, translations, fonts, sounds).
    QString appDir() const { return m_appDir; }
    // The remote gateway, e.g. "https://host" (the client adds "/index.php").
    QString gateway() const { return value(QStringLiteral("gateway")).toString(); }
    // Any other setting by name (external links and the like), or the fallback.
    QVariant value(const QString &key, const QVariant &fallback = {}) const;

    void setStorageDir(const QString &dir) { m_storageDir = dir; }
    void setAppDir(const QString &dir) { m_appDir = dir; }
    void setValue(const QString &key, const QVariant &value) { m_values.insert(key, value); }

    static QVariantMap defaults();

private:
    bool readFile(const QString &path, QString *error);

    QString m_storageDir;
    QString m_appDir;
    QVariantMap m_values = defaults();
};
