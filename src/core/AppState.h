#pragma once

#include "core/AppValue.h"

#include <QString>
#include <QVariantMap>

#include <cmath>

class AMFLoader;
class QRStore;
class TeskDB;
class TeskUser;
class TextureCache;

// The app-wide state the application object owns: the stores, the client, the caches, the
// switches read from the native settings and the layout metrics, under the names the
// application object offers it by (Mirabind::database). It is the only writer, beside a test's
// AppStateGuard. Nothing else reads it either: the application object hands records, stores,
// screens, dialogs and rows what they use.
struct AppState
{
    static inline AppValue<TeskUser *> user;
    static inline AppValue<TeskDB *> database;
    static inline AppValue<QRStore *> qrStore;
    static inline AppValue<AMFLoader *> amfLoader;
    static inline AppValue<TextureCache *> logoCache;
    static inline AppValue<TextureCache *> thumbCache;
    static inline AppValue<TextureCache *> cardCache;
    static inline AppValue<bool> CACHE_ENABLED;
    static inline AppValue<bool> COLLECTION_INCLUDE_VARIANTS;
    static inline AppValue<bool> COLLECTION_INCLUDE_SECRETS;
    static inline AppValue<bool> isiOS;
    static inline AppValue<bool> isAndroid;
    static inline AppValue<QVariantMap> deviceInfo;
    static inline AppValue<double> deviceTimeDelta;
    static inline AppValue<double> STAGE_HEIGHT_PROPORTIONAL{std::nan("")};
    static inline AppValue<double> MENUBAR_HEIGHT{std::nan("")};
    static inline AppValue<double> MENU_WIDTH{std::nan("")};

    static inline const QString CLEAR_CACHE = QStringLiteral("clear_cache");
    static inline const QString ON_CREATED = QStringLiteral("onCreated");

    static QString LOGO_CACHE_DIR();
    static QString CARD_CACHE_DIR();
};
