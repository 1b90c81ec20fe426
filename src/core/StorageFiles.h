#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

// What the app keeps in its storage folder is the user's alone: the folders it makes there are
// 0700 and every file it writes is 0600, also when it replaces an older file others could read.
// A file there that exists but cannot be read is moved aside, never written over.
class StorageFiles
{
public:
    static constexpr QFileDevice::Permissions FILE_PERMISSIONS = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions FOLDER_PERMISSIONS = FILE_PERMISSIONS | QFileDevice::ExeOwner;

    StorageFiles() = delete;

    // Makes the folder and its missing parents, each one it makes the user's alone; false when
    // the folder is not there afterwards.
    static bool makePath(const QString &folder);
    // Makes the folder when missing and closes it to others, also when an older run left it open.
    static bool makePrivateFolder(const QString &folder);
    // Opens the file for writing, its folder made first, readable and writable by the user only
    // from before the first byte goes in.
    static bool openForWriting(QSaveFile &file);
    // Moves the file to "<path>.unreadable.<Unix seconds>" (with "-<n>" when that is taken);
    // false when it is still there.
    static bool moveAside(const QString &path, QString *movedTo = nullptr);
};
