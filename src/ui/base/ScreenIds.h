#pragma once

#include <QString>

// The ids the screen table knows the screens by, and the two events by which a screen leaves.
// Below the screens so that the menu, which asks for screens, can name them too; every screen
// has them as its own (TeskScreen::SCREEN_SETTINGS).
struct ScreenIds
{
    static inline const QString PEEK_MENU = QStringLiteral("peek_menu");
    static inline const QString GO_BACK = QStringLiteral("BACK");
    static inline const QString SCREEN_SPLASH = QStringLiteral("SPLASH");
    static inline const QString SCREEN_SERIES_ENGLISH = QStringLiteral("SERIES_ENGLISH");
    static inline const QString SCREEN_SERIES_JAPANESE = QStringLiteral("SERIES_JAPANESE");
    static inline const QString SCREEN_SERIES_DETAIL = QStringLiteral("SERIES_DETAIL");
    static inline const QString SCREEN_SET_DETAIL = QStringLiteral("SET_DETAIL");
    static inline const QString SCREEN_CARD_DETAIL = QStringLiteral("CARD_DETAIL");
    static inline const QString SCREEN_QR_SCANNER = QStringLiteral("QR_SCANNER");
    static inline const QString SCREEN_COLLECTION = QStringLiteral("MY_COLLECTION");
    static inline const QString SCREEN_ACCOUNT = QStringLiteral("MY_ACCOUNT");
    static inline const QString SCREEN_SETTINGS = QStringLiteral("SETTINGS");
    static inline const QString SCREEN_ABOUT = QStringLiteral("ABOUT");
};
