/*
 * Saves the application-wide statics of Mirabind when built and writes them back when destroyed,
 * so one test's changes do not reach the next. A static has to be in both lists to be restored.
 */
#include "AppStateGuard.h"

AppStateGuard::AppStateGuard()
    : m_user(Mirabind::user)
    , m_database(Mirabind::database)
    , m_qrStore(Mirabind::qrStore)
    , m_amfLoader(Mirabind::amfLoader)
    , m_cacheEnabled(Mirabind::CACHE_ENABLED)
    , m_includeVariants(Mirabind::COLLECTION_INCLUDE_VARIANTS)
    , m_includeSecrets(Mirabind::COLLECTION_INCLUDE_SECRETS)
    , m_deviceTimeDelta(Mirabind::deviceTimeDelta)
{
}

// Runs too when a failed ASSERT ends a test early.
AppStateGuard::~AppStateGuard()
{
    Mirabind::user = m_user;
    Mirabind::database = m_database;
    Mirabind::qrStore = m_qrStore;
    Mirabind::amfLoader = m_amfLoader;
    Mirabind::CACHE_ENABLED = m_cacheEnabled;
    Mirabind::COLLECTION_INCLUDE_VARIANTS = m_includeVariants;
    Mirabind::COLLECTION_INCLUDE_SECRETS = m_includeSecrets;
    Mirabind::deviceTimeDelta = m_deviceTimeDelta;
}
