#include "platform/DesktopSecureStore.h"

#include "core/StorageFiles.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
// Bounds writes and deletions as well as reads.
constexpr int kKeychainReadTimeoutMs = 5000;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// One matching bit is enough to have a file closed up: 0644 matches ReadGroup and ReadOther and
// goes back to 0600, while 0600 matches nothing.
constexpr QFileDevice::Permissions kGroupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Entries are filed in the keychain under this name, so changing the application name makes
// earlier ones unreachable. It is read anew for each job and has to be set before the first.
QString serviceName()
{
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("Mirabind") : app;
}

} // namespace

// Backend::File short-circuits the test, so the session bus is not touched.
DesktopSecureStore::DesktopSecureStore(const QString &storageDir, Backend backend)
    : m_path(QDir(storageDir).filePath(QStringLiteral("Secrets.json")))
    , m_useKeychain(backend == Backend::Automatic && secretServiceAvailable())
{
}

bool DesktopSecureStore::secretServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kSecretService))
        return true;
    // The bus can start an activatable service on demand, so one that is not running yet still
    // counts as available.
    return bus.interface()->activatableServiceNames().value().contains(kSecretService);
}

QString DesktopSecureStore::secret(const QString &key)
{
    if (m_useKeychain) {
        if (const auto it = m_keychainCache.constFind(key); it != m_keychainCache.constEnd())
            return *it;
        QString value;
        if (readKeychain(key, &value)) {
            // A key without an entry is cached too, as an empty string, and is not looked up
            // again.
            m_keychainCache.insert(key, value);
            return value;
        }
        qWarning("DesktopSecureStore: the secret service did not answer; using %s", qPrintable(m_path));
        m_useKeychain = false;
    }
    loadFile();
    return m_file.value(key).toString();
}

bool DesktopSecureStore::setSecret(const QString &key, const QString &value)
{
    if (m_useKeychain) {
        if (writeKeychain(key, value)) {
            m_keychainCache.insert(key, value);
            return true;
        }
        qWarning("DesktopSecureStore: the secret service refused a write; using %s", qPrintable(m_path));
        m_useKeychain = false;
    }
    loadFile();
    // An unchanged value costs no write. A missing key reads as empty, so clearing one succeeds at
    // once if the file exists; without a file, saveFile still creates it.
    if (m_file.value(key).toString() == value && QFileInfo::exists(m_path))
        return true;
    // An empty value means removal, matching the deletion in writeKeychain.
    if (value.isEmpty())
        m_file.remove(key);
    else
        m_file.insert(key, value);
    return saveFile();
}

// The keychain calls are asynchronous; secrets are read and written only at sign-in, sign-out
// and start, so waiting for the answer here is short and keeps callers simple.
bool DesktopSecureStore::readKeychain(const QString &key, QString *value)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setKey(key);
    QEventLoop loop;
    bool done = false;
    bool ok = false;
    // The loop is the connection's context: once this function returns, the connection is gone,
    // and an answer after the timeout cannot write to locals that no longer exist.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *) {
        done = true;
        // A missing entry is still an answer. It leaves *value as it was and returns true, so an
        // unknown key does not make secret() give up the keychain.
        ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        if (job->error() == QKeychain::NoError)
            *value = job->textData();
        loop.quit();
    });
    QTimer::singleShot(kKeychainReadTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // Should the job finish inside start(), its quit() comes before exec() and has no effect;
    // entering the loop would then wait out the whole timeout.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After a timeout done is still false, which the caller treats like a failed job.
    return done && ok;
}

bool DesktopSecureStore::writeKeychain(const QString &key, const QString &value)
{
    QKeychain::Job *job = nullptr;
    // The keychain holds no empty secrets: an empty value deletes the entry.
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(serviceName());
    } else {
        auto *write = new QKeychain::WritePasswordJob(serviceName());
        write->setTextData(value);
        job = write;
    }
    job->setAutoDelete(true);
    job->setKey(key);
    QEventLoop loop;
    bool done = false;
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *) {
        done = true;
        // Deleting an entry that is not there already gives the wanted result. For a write,
        // EntryNotFound remains a failure.
        ok = job->error() == QKeychain::NoError
             || (value.isEmpty() && job->error() == QKeychain::EntryNotFound);
        loop.quit();
    });
    QTimer::singleShot(kKeychainReadTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done && ok;
}

void DesktopSecureStore::loadFile()
{
    if (m_fileLoaded)
        return;
    // Set before the file is opened, so a missing or unreadable file is not tried again; m_file
    // stays empty and the next save writes from that.
    m_fileLoaded = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file left readable by others (copied in, an older build) is closed up first.
    if (file.permissions() & kGroupOrOthers)
        file.setPermissions(kOwnerOnly);
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (doc.isObject())
        m_file = doc.object();
    else
        qWarning("DesktopSecureStore: %s is unreadable; starting empty", qPrintable(m_path));
}

bool DesktopSecureStore::saveFile()
{
    QSaveFile file(m_path);
    // The temporary file is closed to others before the secret goes into it.
    if (StorageFiles::openForWriting(file)) {
        file.write(QJsonDocument(m_file).toJson(QJsonDocument::Compact));
        if (file.commit())
            return true;
    }
    qWarning("DesktopSecureStore: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
    return false;
}
