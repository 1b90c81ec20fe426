#pragma once

#include <QString>

// File facts that differ per platform. Safe to call from any thread.
class PlatformFiles
{
public:
    // Keeps a file of the app's storage out of the device's backups (cache files are
    // fetched again). Desktop has no device backup: nothing to do.
    static void excludeFromBackup(const QString &path);
};
