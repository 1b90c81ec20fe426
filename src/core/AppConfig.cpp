#include "core/AppConfig.h"

#include "core/StorageFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

AppConfig &AppConfig::instance()
{
    static AppConfig config;
    return config;
}

QVariantMap AppConfig::defaults()
{
    return {
        {QStringLiteral("gateway"), QStringLiteral("https://gateway.mirabind.example")},
        {QStringLiteral("privacy_url"), QStringLiteral("https://mirabind.example/privacy")},
        {QStringLiteral("terms_url"), QStringLiteral("https://mirabind.example/terms")},
        {QStringLiteral("facebook_url"), QStringLiteral("https://www.facebook.com/mirabind.example")},
        {QStringLiteral("twitter_url"), QStringLiteral("https://twitter.com/mirabind_example")},
        {QStringLiteral("messenger_url"), QStringLiteral("https://m.me/mirabind.example")},
        {QStringLiteral("contact_email"), QStringLiteral("support@mirabind.example")},
        // The code-selling app's store page, through a link-shortening service.
        {QStringLiteral("sell_codes_link"), QStringLiteral("https://swapnook.page.link/store")},
    };
}

QString AppConfig::documentsDir() const
{
    return QDir(m_storageDir).filePath(QStringLiteral("documents"));
}

// The fallback serves only a key that is absent; a key holding an empty or null value returns that
// value.
QVariant AppConfig::value(const QString &key, const QVariant &fallback) const
{
    return m_values.value(key, fallback);
}

// Merges only after the whole document has parsed, so a failure leaves the settings as they were.
// Keys the file does not name keep their value, and a nested object replaces the old value whole.
bool AppConfig::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    const QVariantMap values = doc.object().toVariantMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        m_values.insert(it.key(), it.value());
    return true;
}

bool AppConfig::load(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    const QCommandLineOption storage(QStringLiteral("storage"),
                                     QStringLiteral("The app's private storage directory."), QStringLiteral("DIR"));
    const QCommandLineOption gateway(QStringLiteral("gateway"), QStringLiteral("The remote gateway address."),
                                     QStringLiteral("URL"));
    const QCommandLineOption appDir(QStringLiteral("appdir"), QStringLiteral("The application files directory."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("A configuration file (JSON)."),
                                    QStringLiteral("FILE"));
    parser.addOptions({storage, gateway, appDir, config});
    parser.addHelpOption();
    if (!parser.parse(arguments)) {
        if (error)
            *error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        if (error)
            *error = parser.helpText();
        return false;
    }

    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    m_appDir = parser.isSet(appDir) ? parser.value(appDir) : QDir(exeDir).absoluteFilePath(QStringLiteral("../appdir"));
    m_appDir = QDir::cleanPath(QDir(m_appDir).absolutePath());

    if (parser.isSet(config)) {
        if (!readFile(parser.value(config), error))
            return false;
    } else if (const QString file = QDir(m_appDir).filePath(QStringLiteral("config.json")); QFile::exists(file)) {
        if (!readFile(file, error))
            return false;
    }

    if (parser.isSet(gateway))
        m_values.insert(QStringLiteral("gateway"), parser.value(gateway));
    m_storageDir = parser.isSet(storage) ? parser.value(storage)
                                         : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_storageDir = QDir::cleanPath(QDir(m_storageDir).absolutePath());
    // The user's collection, codes and session live here: nobody else's to read.
    StorageFiles::makePrivateFolder(m_storageDir);
    return true;
}
