/*
 * A cache in front of the localisation registry: add looks the key up first, and only for a new
 * one creates a text, registers it by kind, sets its wording and faces, and stores it.
 */
#include "modals/LocalizedTextSet.h"

#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"

LocalizedText *LocalizedTextSet::add(Kind kind, const QString &key, const QString &font, const QString &fontSelected)
{
    // The first call for a key decides: a later one gets the same text, and its kind and fonts are
    // ignored.
    if (LocalizedText *existing = m_texts.value(key))
        return existing;
    auto *text = new LocalizedText(m_owner);
    switch (kind) {
    case Kind::Text:
        m_registry.registerText(text, key, font);
        break;
    case Kind::Button:
        m_registry.registerButton(text, key, font, fontSelected);
        break;
    case Kind::Input:
        m_registry.registerInput(text, key, font);
        break;
    }
    // Only an input falls back to a named face; other kinds without a font pass an empty one on.
    const QString face = font.isEmpty() && kind == Kind::Input ? QStringLiteral("PrimaryFontLight") : font;
    text->set(LocaleLang::localize(key), face.isEmpty() ? QString() : TeskFont::faceNamed(face),
              fontSelected.isEmpty() ? QString() : TeskFont::faceNamed(fontSelected));
    m_texts.insert(key, text);
    return text;
}
