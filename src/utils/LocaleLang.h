#pragma once

#include "core/AppValue.h"
#include "core/EventDispatcher.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// The interface texts of every language and the current interface language. Texts are looked
// up by "area.name" keys through the static localize(); a change of language is announced as
// "lang_changed" on the instance. QML reads a key's text with LocaleLang.text(key, default);
// when texts are read again after a change is up to the screens' registries.
class LocaleLang : public EventDispatcher
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentLang READ currentLang NOTIFY currentLangChanged)

public:
    static inline const QString EVENT_LANG_CHANGED = QStringLiteral("lang_changed");

    static inline const QString English = QStringLiteral("en");
    static inline const QString Japanese = QStringLiteral("ja");
    static inline const QString German = QStringLiteral("de");
    static inline const QString Spanish = QStringLiteral("es");
    static inline const QString Portuguese = QStringLiteral("pt");
    static inline const QString French = QStringLiteral("fr");

    static inline AppValue<QString> DefaultLanguage{QStringLiteral("en")};

    explicit LocaleLang(const QStringList &supportedLanguages, const QString &defaultLanguage = QStringLiteral("en"),
                        QObject *parent = nullptr);
    ~LocaleLang() override;

    static LocaleLang *getInstance();
    static LocaleLang *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static QString language();
    static bool setLanguage(const QString &code);

    QString currentLang() const { return m_currentLang; }
    // False, with the current language unchanged, for a code the list lacks.
    bool setCurrentLang(const QString &code);
    QStringList supportedLanguages() const { return m_supportedLanguages; }

    // Replaces the whole table with the file's areas flattened one level ("area.name").
    static void addTranslations(const QJsonObject &translations);
    // The parsed translation file as the asset manager gives it; one that did not load (not an
    // object) leaves an empty table.
    static void addTranslations(const QJsonDocument &translations);
    static bool hasTranslations() { return s_table.has_value(); }

    // The current language's text, else the caller's default, else DefaultLanguage's text,
    // else the lower-cased key. Looking up before any table exists is a start-up order fault:
    // "No translation file loaded" is logged and the default (or the key) comes back.
    static QString localize(const QString &key, const QString &defaultValue = {});

    Q_INVOKABLE QString text(const QString &key, const QString &defaultValue = {}) const;

    // The supported code the device's interface language (a tag like "pt-BR") picks, else
    // defaultLanguage.
    static QString startLanguage(const QStringList &supportedLanguages, const QString &defaultLanguage,
                                 const QString &deviceLanguageTag);

    // Tests: back to "no table loaded".
    static void resetTranslationsForTests() { s_table.reset(); }

signals:
    void currentLangChanged();

private:
    static inline std::optional<QHash<QString, QJsonValue>> s_table;
    static inline QPointer<LocaleLang> s_instance;

    QStringList m_supportedLanguages;
    QString m_currentLang;
};
