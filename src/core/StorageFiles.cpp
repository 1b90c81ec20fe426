#include "core/StorageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool StorageFiles::makePath(const QString &folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    const QString parent = info.path();
    if (parent != path && !makePath(parent))
        return false;
    // Another writer may have made it meanwhile.
    return QDir().mkdir(path, FOLDER_PERMISSIONS) || QFileInfo(path).isDir();
}

bool StorageFiles::makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, FOLDER_PERMISSIONS);
}

bool StorageFiles::openForWriting(QSaveFile &file)
{
    if (!makePath(QFileInfo(file.fileName()).absolutePath()))
        return false;
    // On the temporary file, which the commit renames: the file never shows wider permissions,
    // and those an older file had are not carried over.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(FILE_PERMISSIONS);
}

bool StorageFiles::moveAside(const QString &path, QString *movedTo)
{
    const QString base = path + QStringLiteral(".unreadable.") + QString::number(QDateTime::currentSecsSinceEpoch());
    QString target = base;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target)) {
        qWarning("StorageFiles: cannot move %s aside; it will not be written", qPrintable(path));
        return false;
    }
    if (movedTo)
        *movedTo = target;
    return true;
}
