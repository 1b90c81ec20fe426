/*
 * Collects text targets with their localization keys and font names in three lists, and on apply
 * pushes the current language's text and faces into each target. Registering only records an
 * entry; a target changes when apply runs.
 */
#include "ui/base/LocalizationRegistry.h"

#include "resources/TeskFont.h"
#include "ui/base/LocalizedText.h"
#include "utils/LocaleLang.h"

namespace {
QString faceOf(const QString &fontKey)
{
    // No font name gives an empty face instead of a lookup, and apply hands that empty string to
    // the target.
    return fontKey.isEmpty() ? QString() : TeskFont::faceNamed(fontKey);
}
} // namespace

void LocalizationRegistry::registerText(LocalizedText *text, const QString &key, const QString &fontKey)
{
    // Duplicates are not filtered: a target registered twice is set twice, and the later entry
    // wins.
    m_texts.append({text, key, fontKey, {}});
}

void LocalizationRegistry::registerButton(LocalizedText *button, const QString &key, const QString &fontKey,
                                          const QString &fontKeySelected)
{
    m_buttons.append({button, key, fontKey, fontKeySelected});
}

void LocalizationRegistry::registerInput(LocalizedText *input, const QString &key, const QString &fontKey)
{
    m_inputs.append({input, key, fontKey.isEmpty() ? QStringLiteral("PrimaryFontLight") : fontKey, {}});
}

void LocalizationRegistry::clear()
{
    m_texts.clear();
    m_buttons.clear();
    m_inputs.clear();
}

void LocalizationRegistry::apply() const
{
    for (const QList<Entry> *entries : {&m_texts, &m_buttons, &m_inputs}) {
        for (const Entry &entry : *entries) {
            // The target is a QPointer, so it reads null once its object is destroyed.
            if (!entry.target || entry.key.isEmpty())
                continue;
            entry.target->set(LocaleLang::localize(entry.key), faceOf(entry.font), faceOf(entry.fontSelected));
        }
    }
}
