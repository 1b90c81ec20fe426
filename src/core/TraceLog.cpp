#include "core/TraceLog.h"

#include "core/StorageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace {
QMutex g_mutex;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
QString g_path;
QFile *g_file = nullptr;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_file && g_file->isOpen()) {
            const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                + QLatin1String(levelName(type)) + QLatin1Char(' ')
                + QLatin1String(context.category ? context.category : "default") + QLatin1String(": ")
                + TraceLog::redact(message) + QLatin1Char('\n');
            g_file->write(line.toUtf8());
            g_file->flush();
        }
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

QString TraceLog::redact(const QString &line)
{
    // A credential's name, then "=" or ":" (optionally quoted), then its value up to a separator.
    static const QRegularExpression secret(
        QStringLiteral(R"((password|passwd|sessionid|session_id|refresh_token|notification_token|token|code)(["']?\s*[:=]\s*["']?)([^"'\s,;&}\]]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = line;
    out.replace(secret, QStringLiteral("\\1\\2***"));
    return out;
}

void TraceLog::install(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    delete g_file;
    g_file = nullptr;
    g_path = path;
    StorageFiles::makePath(QFileInfo(path).absolutePath());
    auto *file = new QFile(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // The log may be mailed, but it is nobody else's to read on the device.
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        g_file = file;
    } else {
        delete file;
    }
    if (!g_installed) {
        g_previous = qInstallMessageHandler(handle);
        g_installed = true;
    }
}

void TraceLog::uninstall()
{
    QMutexLocker lock(&g_mutex);
    if (g_installed)
        qInstallMessageHandler(g_previous);
    g_installed = false;
    g_previous = nullptr;
    delete g_file;
    g_file = nullptr;
    g_path.clear();
}

QString TraceLog::path()
{
    QMutexLocker lock(&g_mutex);
    return g_path;
}
