/*
 * Supplies the installation's vendor id, looking first in memory, then in the JSON file, and
 * making a new UUID only when both come up empty. The result stays in m_vendorId, so the file is
 * read at most once per object.
 */
#include "platform/DesktopDeviceInfo.h"

#include "core/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace {
const QString kVendorIdKey = QStringLiteral("vendor_id");
}

DesktopDeviceInfo::DesktopDeviceInfo(const QString &storageDir)
    : m_path(QDir(storageDir).filePath(QStringLiteral("DeviceInfo.json")))
{
}

QString DesktopDeviceInfo::readStoredId() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Broken JSON gives an empty object and so an empty id, which fails the UUID test below just
    // as a damaged id does.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QString id = doc.object().value(kVendorIdKey).toString();
    // An unreadable file counts as missing.
    return QUuid::fromString(id).isNull() ? QString() : id;
}

QString DesktopDeviceInfo::uniqueId(const QString &idType)
{
    if (idType != ID_VENDOR)
        return {};
    if (!m_vendorId.isEmpty())
        return m_vendorId;
    m_vendorId = readStoredId();
    if (!m_vendorId.isEmpty())
        return m_vendorId;

    // QUuid::fromString() also accepts this form without braces, so readStoredId() will take the
    // saved id on the next run.
    m_vendorId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile file(m_path);
    if (StorageFiles::openForWriting(file)) {
        file.write(QJsonDocument(QJsonObject{{kVendorIdKey, m_vendorId}}).toJson(QJsonDocument::Compact));
        if (file.commit())
            return m_vendorId;
    }
    // The id still serves this run; the next run makes another.
    qWarning("DesktopDeviceInfo: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
    return m_vendorId;
}
