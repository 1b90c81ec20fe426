#include "platform/PlatformFiles.h"

void PlatformFiles::excludeFromBackup(const QString &path)
{
    // iOS sets NSURLIsExcludedFromBackupKey on the file; Android keeps the caches out in its
    // backup rules. Both belong to the phones' bridges.
    Q_UNUSED(path)
}
