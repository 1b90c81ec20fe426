/*
 * Fills the settings texts, mirrors the language and the three switches into fields the view binds
 * to, and carries out the refresh, clearing and reset actions. Initialization registers the switch
 * labels and sets the other texts. Each showing then copies the switch states from the
 * application, listens for loaded series and measures the cache folders again. A switch change
 * goes out through the native defaults, not through a call on the application. Refreshing and
 * clearing run in the callback of a confirmation alert, so they first check that the screen still
 * exists.
 */
#include "screens/ScreenSettings.h"

#include "core/AppConfig.h"
#include "core/ViewFactory.h"
#include "modals/ModalResetCollection.h"
#include "modals/TeskModal.h"
#include "objects/TeskDB.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "screens/TeskScrollPane.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/MathUtils.h"
#include "utils/TimeUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>

namespace {
// The user's choices are stored under these strings, so a changed string would lose sight of what
// was saved before.
const QString kIncludeVariants = QStringLiteral("collection_include_variants");
const QString kIncludeSecrets = QStringLiteral("collection_include_secrets");
const QString kEnableCache = QStringLiteral("enable_cache");

struct Language
{
    QString code;
    QString flag;
};

// The list serves twice: its order is the order of the flags, and onSelectLanguage accepts a code
// only if it stands here.
const QList<Language> &barLanguages()
{
    static const QList<Language> languages = {
        {LocaleLang::English, QStringLiteral("flags/united-kingdom")},
        {LocaleLang::Japanese, QStringLiteral("flags/japan")},
        {LocaleLang::German, QStringLiteral("flags/germany")},
        {LocaleLang::Spanish, QStringLiteral("flags/spain")},
        {LocaleLang::Portuguese, QStringLiteral("flags/portugal")},
        {LocaleLang::French, QStringLiteral("flags/france")},
    };
    return languages;
}

QString cacheSizeLabel()
{
    return LocaleLang::localize(QStringLiteral("settings.cache_size"), QStringLiteral("Cache Size"));
}
} // namespace

ScreenSettings::ScreenSettings(QQuickItem *parent)
    : TeskScrollScreenWithMenu(parent)
{
    // Set once: applyTexts later supplies only text and face.
    for (LocalizedText *title : {&m_titleRefresh, &m_titleCollection, &m_titleCache})
        title->setUpperCase(true);
    m_dbLastUpdated = QStringLiteral("Last Updated: N/A");
    m_cacheSize = cacheSizeLabel() + QStringLiteral(": N/A");
}

ScreenSettings::~ScreenSettings()
{
    // The SERIES_LOADED handler holds a plain this, so it must not outlive the screen, even when
    // the screen goes away without being hidden first.
    if (database())
        database()->removeEventListeners(this);
}

ScreenSettings *ScreenSettings::create(QQuickItem *parent)
{
    return createView<ScreenSettings>(QStringLiteral("ScreenSettingsView"), parent);
}

qint64 ScreenSettings::getDirectorySize(const QString &dir)
{
    qint64 total = 0;
    // Hidden files count, while symbolic links are skipped so that data kept elsewhere isn't added
    // to the total.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool ScreenSettings::clearDirectory(const QString &path)
{
    // QDir("") is the working directory: only a folder strictly inside the storage is deleted.
    const QString storage = AppConfig::instance().storageDir();
    if (path.isEmpty() || storage.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QString root = QFileInfo(storage).canonicalFilePath();
    const QString target = info.canonicalFilePath();
    // Both paths are canonical, so ".." and links are resolved before the comparison. The added
    // slash matters: with storage at /data/app, /data/app/cards passes, but /data/app itself and
    // the sibling /data/app2 don't.
    if (root.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return false;
    return QDir(target).removeRecursively();
}

qint64 ScreenSettings::cacheSize() const
{
    // Both folders are walked anew on each call, which is why the view reads the finished text in
    // m_cacheSize instead.
    if (!application)
        return 0;
    return getDirectorySize(application->logoCacheDirectory()) + getDirectorySize(application->cardCacheDirectory());
}

QVariantList ScreenSettings::languages() const
{
    QVariantList out;
    for (const Language &language : barLanguages())
        out << QVariantMap{{QStringLiteral("code"), language.code}, {QStringLiteral("flag"), language.flag}};
    return out;
}

QString ScreenSettings::menuBarTitle() const
{
    return LocaleLang::localize(QStringLiteral("peekmenu.settings")).toUpper();
}

void ScreenSettings::initialize()
{
    TeskScrollScreenWithMenu::initialize();
    // The switch labels follow the language through the base's registry.
    registerLocalizedTextField(&m_variantLabel, QStringLiteral("settings.include_variants"),
                               QStringLiteral("PrimaryFontLight"));
    registerLocalizedTextField(&m_secretLabel, QStringLiteral("settings.include_srs"), QStringLiteral("PrimaryFontLight"));
    registerLocalizedTextField(&m_cacheLabel, QStringLiteral("settings.enable_cache"), QStringLiteral("PrimaryFontLight"));
    localizationRegistry.apply();
    m_selectedLanguage = LocaleLang::language();
    emit selectedLanguageChanged();
    // Until here onLanguageChanged leaves the texts alone, so a language event during setup can't
    // run applyTexts early.
    m_built = true;
    applyTexts();
}

// Sets the nine texts that aren't in the registry; the three switch labels are left to it. The
// faces are fetched again on each call, along with the texts.
void ScreenSettings::applyTexts()
{
    const QString face = TeskFont::PrimaryFont();
    const QString light = TeskFont::PrimaryFontLight();
    const auto text = [](const QString &key, const QString &fallback = {}) { return LocaleLang::localize(key, fallback); };
    m_titleRefresh.set(text(QStringLiteral("settings.refresh_database")), face);
    m_descRefresh.set(text(QStringLiteral("settings.refresh_description")), light);
    m_btnRefresh.set(text(QStringLiteral("settings.refresh_database")), face);
    m_titleCollection.set(text(QStringLiteral("settings.collection_settings")), face);
    m_descReset.set(text(QStringLiteral("settings.reset_desc")), light);
    m_btnCollection.set(text(QStringLiteral("settings.reset_collection")), face);
    m_titleCache.set(text(QStringLiteral("settings.cache_settings"), QStringLiteral("CACHE SETTINGS")), face);
    m_descCache.set(text(QStringLiteral("settings.cache_description")), light);
    m_btnCache.set(text(QStringLiteral("settings.clear_cache"), CLEAR_CACHE), face);
    // The two status lines are plain strings without a face of their own, so the view takes theirs
    // from here and is told only when it differs.
    if (m_statusFace != face) {
        m_statusFace = face;
        emit facesChanged();
    }
}

void ScreenSettings::onLanguageChanged()
{
    TeskScrollScreenWithMenu::onLanguageChanged();
    if (!m_built)
        return;
    applyTexts();
    // Another screen's choice (or the start) can't move the bar, but the bar shows the truth.
    if (m_selectedLanguage != LocaleLang::language()) {
        m_selectedLanguage = LocaleLang::language();
        emit selectedLanguageChanged();
    }
}

void ScreenSettings::onScreenShown()
{
    TeskScrollScreenWithMenu::onScreenShown();
    if (scrollPane)
        scrollPane->scrollTo(0);
    if (TeskDB *db = database()) {
        // Removing first keeps a single listener even if the screen is shown twice without being
        // hidden in between.
        db->removeEventListener(TeskDB::SERIES_LOADED, this);
        db->addEventListener(TeskDB::SERIES_LOADED, this, [this](const Event &) { setDBUpdateTime(); });
    }
    setDBUpdateTime();
    if (application) {
        // The setters write as well as display. With m_variants false and the application at true,
        // the switch turns on and true is written back, the value already in force; when both
        // agree, nothing is written.
        setVariantToggle(application->includeVariants());
        setSecretToggle(application->includeSecrets());
        setCacheToggle(application->cacheEnabled());
    }
    setCacheSizeText();
}

void ScreenSettings::onScreenHidden()
{
    // No update is lost while hidden, since the next showing computes the age again.
    if (database())
        database()->removeEventListener(TeskDB::SERIES_LOADED, this);
    TeskScrollScreenWithMenu::onScreenHidden();
}

void ScreenSettings::onTapHeader()
{
    if (scrollPane)
        scrollPane->scrollTo(0, 250);
}

// The age is worked out at the moment of the call and no timer renews it, so it stands still until
// the next showing or load.
void ScreenSettings::setDBUpdateTime()
{
    const double updated = database() ? database()->last_updated : 0;
    // Before any catalogue has arrived there is no age to tell (0 would count from 1970).
    m_dbLastUpdated = updated > 0 ? QStringLiteral("Last Updated: ") + TimeUtils::timeSince(updated) + QStringLiteral(" ago")
                                  : QStringLiteral("Last Updated: N/A");
    emit statusChanged();
}

void ScreenSettings::setCacheSizeText()
{
    m_cacheSize = cacheSizeLabel() + QStringLiteral(": ") + MathUtils::bytesToString(double(cacheSize()));
    emit statusChanged();
}

void ScreenSettings::writeDefault(const QString &key, bool value)
{
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.setBoolean(key, value);
    defaults.save();
}

void ScreenSettings::setVariantToggle(bool on)
{
    // The early return ends the loop when the view's switch, updated by togglesChanged, sets the
    // same value again, and it spares a needless save.
    if (m_variants == on)
        return;
    m_variants = on;
    emit togglesChanged();
    writeDefault(kIncludeVariants, on);
}

void ScreenSettings::setSecretToggle(bool on)
{
    if (m_secrets == on)
        return;
    m_secrets = on;
    emit togglesChanged();
    writeDefault(kIncludeSecrets, on);
}

void ScreenSettings::setCacheToggle(bool on)
{
    if (m_cache == on)
        return;
    m_cache = on;
    emit togglesChanged();
    writeDefault(kEnableCache, on);
}

void ScreenSettings::onSelectLanguage(const QString &code)
{
    if (code == m_selectedLanguage)
        return;
    const bool known = std::any_of(barLanguages().begin(), barLanguages().end(),
                                   [&](const Language &language) { return language.code == code; });
    if (!known)
        return;
    // Stored before setLanguage, so that onLanguageChanged finds the two equal and doesn't signal
    // the selection a second time.
    m_selectedLanguage = code;
    emit selectedLanguageChanged();
    LocaleLang::setLanguage(code);
}

void ScreenSettings::onTapRefresh()
{
    if (!application)
        return;
    const QPointer<ScreenSettings> self(this);
    application->showAlertWithTitle(
        QStringLiteral("Refresh Database?"), QStringLiteral("This will connect to Mirabind and download new set information"),
        {REFRESH, CANCEL}, [self](const QString &label) {
            if (!self || label != REFRESH || !self->application || !self->database())
                return;
            AppContext *app = self->application;
            // From here on the work uses app and db rather than the screen, so the overlay still
            // comes down if the screen is destroyed during the load.
            const QPointer<TeskDB> db(app->database());
            app->replaceTextureCaches();
            app->setShowLoading(true);
            // Only the first end of the load that follows takes the overlay down.
            auto *once = new QObject(app);
            // Using once as the listener key removes exactly these two listeners and leaves the
            // screen's own SERIES_LOADED listener in place.
            const auto done = [app, db, once](const Event &) {
                if (db)
                    db->removeEventListeners(once);
                once->deleteLater();
                app->setShowLoading(false);
            };
            db->addEventListener(TeskDB::SERIES_LOADED, once, done);
            db->addEventListener(TeskDB::SERIES_LOAD_FAIL, once, done);
            // Comes after both listeners are added, so an end reported during this very call is
            // caught too.
            db->clearCache();
        });
}

void ScreenSettings::onTapCache()
{
    if (!application)
        return;
    const QPointer<ScreenSettings> self(this);
    application->showAlertWithTitle(
        QStringLiteral("Clear Cache?"),
        QStringLiteral("This will clear all locally-stored card images to free up space on your device."),
        {CLEAR_CACHE, CANCEL}, [self](const QString &label) {
            if (!self || label == CANCEL || !self->application)
                return;
            // The folders themselves go, not just their files. A folder that doesn't exist yet is
            // refused and changes nothing.
            clearDirectory(self->application->logoCacheDirectory());
            clearDirectory(self->application->cardCacheDirectory());
            // Off and on again, in whichever order leaves the value as it was: the passage from
            // on to off makes every card and set forget the files just deleted.
            // A second clearing within the 500 ms restores what the first one found.
            const bool pending = self->m_restoreCache && self->m_restoreCache->isActive();
            // Example with the cache on: the first clearing notes true and writes false. A second
            // one 200 ms later takes the noted true rather than the passing false, writes false
            // again and restarts the wait, so the value ends as true.
            const bool was = pending ? self->m_restoreCacheTo : self->application->cacheEnabled();
            // Drops the earlier timer with its connection, so it can't restore the value in the
            // middle of the new wait; deleting a null pointer does nothing.
            delete self->m_restoreCache;
            self->m_restoreCacheTo = was;
            // Writes the key directly instead of calling setCacheToggle, so the switch on the
            // screen doesn't flicker during the passage.
            self->writeDefault(kEnableCache, !was);
            auto *timer = new QTimer(self);
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, self, [self, timer, was] {
                self->writeDefault(kEnableCache, was);
                timer->deleteLater();
            });
            self->m_restoreCache = timer;
            timer->start(500);
            self->setCacheSizeText();
        });
}

void ScreenSettings::onTapResetCollection()
{
    if (!application)
        return;
    // A null dialog shows nothing; the virtual createResetDialog lets a subclass supply another
    // one.
    if (TeskModal *dialog = createResetDialog())
        application->showModal(dialog);
}

TeskModal *ScreenSettings::createResetDialog()
{
    return ModalResetCollection::create(application);
}
