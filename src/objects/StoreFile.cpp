/*
 * Reads and writes whole JSON files so that a damaged file is kept under another name and a failed
 * write leaves the old one in place. Callers go by the returned state: Blocked alone means that an
 * unreadable file still stands at the path.
 */
#include "objects/StoreFile.h"

#include "core/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

StoreFile::ReadResult StoreFile::readJson(const QString &path, bool wantArray)
{
    ReadResult result;
    if (!QFileInfo::exists(path))
        return result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        result.document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        // Valid JSON of the other kind counts as unreadable too: with wantArray false, a file
        // holding [] is moved aside.
        if (error.error == QJsonParseError::NoError
            && (wantArray ? result.document.isArray() : result.document.isObject())) {
            result.state = State::Read;
            return result;
        }
    }
    result.document = {};
    qWarning("StoreFile: %s is unreadable; moving it aside", qPrintable(path));
    result.state = moveAside(path, &result.movedTo) ? State::MovedAside : State::Blocked;
    return result;
}

bool StoreFile::writeJson(const QString &path, const QJsonDocument &document)
{
    QSaveFile file(path);
    if (StorageFiles::openForWriting(file)) {
        file.write(document.toJson(QJsonDocument::Compact));
        // commit() also fails when the write before it did.
        if (file.commit())
            return true;
    }
    qWarning("StoreFile: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

bool StoreFile::moveAside(const QString &path, QString *movedTo)
{
    return StorageFiles::moveAside(path, movedTo);
}
