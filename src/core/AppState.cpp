/*
 * Builds the two cache paths from the storage directory at each call, without creating either
 * folder.
 */
#include "core/AppState.h"

#include "core/AppConfig.h"

#include <QDir>

QString AppState::LOGO_CACHE_DIR()
{
    return QDir(AppConfig::instance().storageDir()).filePath(QStringLiteral("cache/logos"));
}

QString AppState::CARD_CACHE_DIR()
{
    return QDir(AppConfig::instance().storageDir()).filePath(QStringLiteral("cache/cards"));
}
