#pragma once

#include "Mirabind.h"
#include "core/ApplicationWrapper.h"
#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"

#include <QPointer>
#include <QVariantMap>

// The one way a test changes app-wide state: set what the test needs through the guard, and
// everything it holds is put back when it goes, even after a failed assertion.
class AppStateGuard
{
public:
    AppStateGuard();
    ~AppStateGuard();
    AppStateGuard(const AppStateGuard &) = delete;
    AppStateGuard &operator=(const AppStateGuard &) = delete;

    void setUser(TeskUser *user) { Mirabind::user = user; }
    void setDatabase(TeskDB *database) { Mirabind::database = database; }
    void setQrStore(QRStore *store) { Mirabind::qrStore = store; }
    void setAmfLoader(AMFLoader *loader) { Mirabind::amfLoader = loader; }
    void setCacheEnabled(bool enabled) { Mirabind::CACHE_ENABLED = enabled; }
    void setIncludeVariants(bool include) { Mirabind::COLLECTION_INCLUDE_VARIANTS = include; }
    void setIncludeSecrets(bool include) { Mirabind::COLLECTION_INCLUDE_SECRETS = include; }
    void setDeviceTimeDelta(double delta) { Mirabind::deviceTimeDelta = delta; }
    // The interface language, set as the settings set it (listeners hear the change). Whoever
    // changed it, the language the guard found is set again when it goes, if its table still is.
    void setLanguage(const QString &code);
    void setPlatformName(const QString &name) { BaseApplication::platformName = name; }
    // The status bar's height and the footer's inset, in stage lengths.
    void setInsets(qreal top, qreal bottom)
    {
        BaseApplication::OSMenuHeight = top;
        BaseApplication::OSFooterPadding = bottom;
    }
    void setVersion(const QString &version) { BaseApplication::APPVERSION = version; }
    void setApplicationActive(bool active) { ApplicationWrapper::APPLICATION_ACTIVE = active; }

private:
    TeskUser *m_user;
    TeskDB *m_database;
    QRStore *m_qrStore;
    AMFLoader *m_amfLoader;
    bool m_cacheEnabled;
    bool m_includeVariants;
    bool m_includeSecrets;
    double m_deviceTimeDelta;
    QPointer<LocaleLang> m_languageTable;
    QString m_language;
    QString m_defaultLanguage;
    QString m_platformName;
    qreal m_osMenuHeight;
    qreal m_osFooterPadding;
    QString m_version;
    bool m_applicationActive;
    // Every app start sets the faces' language and the text size, and the faces outlive the app:
    // a guard made before the app puts them back for the next test.
    QString m_fontLanguage;
    qreal m_fontDefaultSize;
};
