/*
 * Collects interface objects with their localisation keys in three lists and rewrites their words
 * and fonts when apply() runs. Registering only appends an entry and touches no object, so apply()
 * has to follow the registrations and run again after a language change. setText() and setFace()
 * do the writing through named properties, so they work on different item types.
 */
#include "screens/LocalizationRegistry.h"

#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"

#include <QFont>
#include <QVariant>

void LocalizationRegistry::registerText(QObject *text, const QString &key, const QString &fontKey)
{
    m_texts.append({text, key, fontKey, {}});
}

void LocalizationRegistry::registerButton(QObject *button, const QString &key, const QString &fontKey,
                                          const QString &fontKeySelected)
{
    m_buttons.append({button, key, fontKey, fontKeySelected});
}

void LocalizationRegistry::registerInput(QObject *input, const QString &key, const QString &fontKey)
{
    m_inputs.append({input, key, fontKey, {}});
}

void LocalizationRegistry::clear()
{
    m_texts.clear();
    m_buttons.clear();
    m_inputs.clear();
}

void LocalizationRegistry::setText(QObject *target, const char *property, const QString &text)
{
    // An item drawn in capitals says so with a "upperCase" property; the text it holds is
    // upper-cased too, so that what it reports is what it shows.
    const bool upper = target->property("upperCase").toBool();
    target->setProperty(property, upper ? text.toUpper() : text);
}

void LocalizationRegistry::setFace(QObject *target, const char *property, const QString &fontKey)
{
    // property() gives an invalid variant when the object has no such property. Without this
    // return, setProperty() would add a dynamic property of that name.
    const QVariant current = target->property(property);
    if (!current.isValid())
        return;
    const QFont old = current.value<QFont>();
    const qreal size = old.pixelSize() > 0 ? old.pixelSize() : old.pointSizeF();
    QFont font = TeskFont::makeFont(TeskFont::faceNamed(fontKey), size);
    // makeFont() starts a fresh font, so capitals and spacing must be carried over from the old
    // one.
    font.setCapitalization(old.capitalization());
    font.setLetterSpacing(old.letterSpacingType(), old.letterSpacing());
    target->setProperty(property, font);
}

void LocalizationRegistry::apply() const
{
    for (const Entry &entry : m_texts) {
        // The guarded pointer turns null when its object is destroyed; the entry itself stays in
        // the list until clear().
        if (!entry.target || entry.key.isEmpty())
            continue;
        setText(entry.target, "text", LocaleLang::localize(entry.key));
        if (!entry.font.isEmpty())
            setFace(entry.target, "font", entry.font);
    }
    for (const Entry &entry : m_buttons) {
        if (!entry.target || entry.key.isEmpty())
            continue;
        setText(entry.target, "text", LocaleLang::localize(entry.key));
        if (!entry.font.isEmpty())
            setFace(entry.target, "font", entry.font);
        if (!entry.fontSelected.isEmpty())
            setFace(entry.target, "fontSelected", entry.fontSelected);
    }
    for (const Entry &entry : m_inputs) {
        if (!entry.target || entry.key.isEmpty())
            continue;
        entry.target->setProperty("prompt", LocaleLang::localize(entry.key));
        // An input without a face name gets the light face, while texts and buttons without one
        // keep their font.
        const QString face = entry.font.isEmpty() ? QStringLiteral("PrimaryFontLight") : entry.font;
        setFace(entry.target, "font", face);
        setFace(entry.target, "promptFont", face);
    }
}
