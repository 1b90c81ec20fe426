/*
 * Keeps the defaults in m_values, loaded once from a JSON file by the constructor. Reads are
 * answered from memory, while each write changes memory and then rewrites the whole file. m_dirty
 * marks values that have not reached the disk.
 */
#include "platform/DesktopNativeDefaults.h"

#include "core/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

DesktopNativeDefaults::DesktopNativeDefaults(const QString &storageDir, QObject *parent)
    : NativeDefaults(parent)
    , m_path(QDir(storageDir).filePath(QStringLiteral("NativeDefaults.json")))
{
    // A file that cannot be opened, as on a first run, means no values and gives no warning.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("DesktopNativeDefaults: %s is unreadable (%s); starting empty", qPrintable(m_path),
                 qPrintable(error.errorString()));
        return;
    }
    m_values = doc.object();
}

QVariant DesktopNativeDefaults::readValue(const QString &key) const
{
    // A missing key gives an invalid QVariant.
    return m_values.value(key).toVariant();
}

void DesktopNativeDefaults::writeValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, QJsonValue::fromVariant(value));
    m_dirty = true;
    // Written at once, as the phones' stores persist without an explicit save.
    save();
}

bool DesktopNativeDefaults::save()
{
    // After a failed write the flag is still set, so a later save() tries again. With nothing
    // pending it reports success without touching the file.
    if (!m_dirty)
        return true;
    QSaveFile file(m_path);
    if (StorageFiles::openForWriting(file)) {
        file.write(QJsonDocument(m_values).toJson(QJsonDocument::Compact));
        if (file.commit()) {
            m_dirty = false;
            return true;
        }
    }
    qWarning("DesktopNativeDefaults: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
    return false;
}
