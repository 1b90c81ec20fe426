/*
 * Copies the app-wide statics when it is built and writes them back when it is destroyed, so a
 * test, or an app started in it, can change them without touching the next test. What it restores
 * is the state at its own construction, so it has to be made before the first change. Language and
 * font settings go back through their setters, the rest by plain assignment.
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
    , m_languageTable(LocaleLang::getInstance())
    , m_language(LocaleLang::language())
    , m_defaultLanguage(LocaleLang::DefaultLanguage)
    , m_platformName(BaseApplication::platformName)
    , m_osMenuHeight(BaseApplication::OSMenuHeight)
    , m_osFooterPadding(BaseApplication::OSFooterPadding)
    , m_version(BaseApplication::APPVERSION)
    , m_applicationActive(ApplicationWrapper::APPLICATION_ACTIVE)
    , m_fontLanguage(TeskFont::language())
    , m_fontDefaultSize(TeskFont::DefaultSize())
{
}

void AppStateGuard::setLanguage(const QString &code)
{
    LocaleLang::setLanguage(code);
}

AppStateGuard::~AppStateGuard()
{
    // Only the pointers are put back: the guard owns none of these objects and deletes nothing a
    // test has set, so the saved ones must outlive it.
    Mirabind::user = m_user;
    Mirabind::database = m_database;
    Mirabind::qrStore = m_qrStore;
    Mirabind::amfLoader = m_amfLoader;
    Mirabind::CACHE_ENABLED = m_cacheEnabled;
    Mirabind::COLLECTION_INCLUDE_VARIANTS = m_includeVariants;
    Mirabind::COLLECTION_INCLUDE_SECRETS = m_includeSecrets;
    Mirabind::deviceTimeDelta = m_deviceTimeDelta;
    // A table made during the test starts with its own language; one gone has none to put back.
    if (m_languageTable && m_languageTable == LocaleLang::getInstance() && LocaleLang::language() != m_language)
        LocaleLang::setLanguage(m_language);
    LocaleLang::DefaultLanguage = m_defaultLanguage;
    BaseApplication::platformName = m_platformName;
    BaseApplication::OSMenuHeight = m_osMenuHeight;
    BaseApplication::OSFooterPadding = m_osFooterPadding;
    BaseApplication::APPVERSION = m_version;
    ApplicationWrapper::APPLICATION_ACTIVE = m_applicationActive;
    TeskFont::setLanguage(m_fontLanguage);
    TeskFont::setDefaultSize(m_fontDefaultSize);
}
