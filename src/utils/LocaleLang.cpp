/*
 * Keeps one static table of texts for all languages and picks from it by the current language of
 * the single registered instance. Loading fills the table, localize() reads it, and
 * setCurrentLang() changes only which text is picked, so a language change needs no reload. The
 * table and the instance are independent: texts can be loaded before the instance exists, but
 * lookups need the table first.
 */
#include "utils/LocaleLang.h"

#include "core/LogText.h"

#include <QJSEngine>
#include <QLocale>
#include <QQmlEngine>

LocaleLang::LocaleLang(const QStringList &supportedLanguages, const QString &defaultLanguage, QObject *parent)
    : EventDispatcher(parent)
    , m_supportedLanguages(supportedLanguages)
{
    // The static functions work through this pointer, so the instance made last is the one they
    // use; being a QPointer, it turns null when that instance is destroyed.
    s_instance = this;
    DefaultLanguage = defaultLanguage;
    // uiLanguages() follows the interface language; name() would follow the region format.
    m_currentLang = startLanguage(supportedLanguages, defaultLanguage, QLocale::system().uiLanguages().value(0));
}

LocaleLang::~LocaleLang() = default;

LocaleLang *LocaleLang::getInstance()
{
    return s_instance;
}

LocaleLang *LocaleLang::create(QQmlEngine *, QJSEngine *)
{
    LocaleLang *instance = getInstance();
    if (!instance) {
        qWarning("LocaleLang: QML asked for the translation table before the application made it");
        return nullptr;
    }
    // The application owns the instance for the whole run, not the QML engine.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString LocaleLang::startLanguage(const QStringList &supportedLanguages, const QString &defaultLanguage,
                                  const QString &deviceLanguageTag)
{
    // Keeps the part before the first "-" or "_", in lower case: "pt-BR" and "pt_BR" both give
    // "pt". The default is returned without checking that the list contains it.
    const QString code = deviceLanguageTag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    return supportedLanguages.contains(code) ? code : defaultLanguage;
}

QString LocaleLang::language()
{
    return s_instance ? s_instance->currentLang() : QString();
}

bool LocaleLang::setLanguage(const QString &code)
{
    if (!s_instance) {
        qWarning("LocaleLang: no instance to set the language on");
        return false;
    }
    return s_instance->setCurrentLang(code);
}

bool LocaleLang::setCurrentLang(const QString &code)
{
    // Choosing the current language again succeeds without announcing anything, so listeners do
    // not reload their texts for nothing.
    if (code == m_currentLang)
        return true;
    if (!m_supportedLanguages.contains(code)) {
        qWarning().noquote() << QStringLiteral("Lang: ") + LogText::escaped(code)
                                    + QStringLiteral(" is not added to the supported languages array: ")
                                    + m_supportedLanguages.join(QLatin1Char(','));
        return false;
    }
    // Stored before both announcements, because listeners that call localize() in response must
    // already get the new language.
    m_currentLang = code;
    emit currentLangChanged();
    dispatchEvent(EVENT_LANG_CHANGED);
    return true;
}

void LocaleLang::addTranslations(const QJsonObject &translations)
{
    QHash<QString, QJsonValue> table;
    for (auto area = translations.begin(); area != translations.end(); ++area) {
        bool hadEntries = false;
        const QJsonObject members = area.value().toObject();
        for (auto member = members.begin(); member != members.end(); ++member) {
            // A string here is a text in some language, not an entry. {"menu": {"ok": {"en":
            // "OK"}}} gives the key "menu.ok", while {"ok": {"en": "OK"}} has only strings inside
            // and is stored below as "ok".
            if (member.value().isString())
                continue;
            table.insert(area.key() + QLatin1Char('.') + member.key(), member.value());
            hadEntries = true;
        }
        // An area is only a container; a top-level entry of texts alone is a key of its own.
        if (!hadEntries)
            table.insert(area.key(), area.value());
    }
    s_table = std::move(table);
}

void LocaleLang::addTranslations(const QJsonDocument &translations)
{
    // A document that is no object yields an empty one, so hasTranslations() still becomes true
    // and later lookups fall back without the "No translation file loaded" warning.
    addTranslations(translations.object());
}

QString LocaleLang::localize(const QString &key, const QString &defaultValue)
{
    // Table keys keep the file's spelling, so only those written in lower case are found.
    const QString lookupKey = key.toLower();
    if (!s_table) {
        qWarning().noquote() << QStringLiteral("No translation file loaded") << QStringLiteral("(looking up") << LogText::escaped(lookupKey)
                             << QStringLiteral(")");
        return defaultValue.isEmpty() ? lookupKey : defaultValue;
    }
    const auto entry = s_table->constFind(lookupKey);
    const QJsonObject texts = entry != s_table->constEnd() ? entry->toObject() : QJsonObject();

    // An empty text counts as missing. With German current and only "en": "OK" in the entry, a
    // caller's default "Fine" wins over "OK"; without a default, "OK" is returned if
    // DefaultLanguage is "en".
    const QJsonValue current = texts.value(language());
    if (current.isString() && !current.toString().isEmpty())
        return current.toString();
    if (!defaultValue.isEmpty())
        return defaultValue;
    const QJsonValue fallback = texts.value(DefaultLanguage);
    if (fallback.isString() && !fallback.toString().isEmpty())
        return fallback.toString();
    return lookupKey;
}

QString LocaleLang::text(const QString &key, const QString &defaultValue) const
{
    return localize(key, defaultValue);
}
