#pragma once

#include "Mirabind.h"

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

private:
    TeskUser *m_user;
    TeskDB *m_database;
    QRStore *m_qrStore;
    AMFLoader *m_amfLoader;
    bool m_cacheEnabled;
    bool m_includeVariants;
    bool m_includeSecrets;
    double m_deviceTimeDelta;
};
