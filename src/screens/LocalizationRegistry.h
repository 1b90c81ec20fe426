#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The texts, button labels and input prompts of one screen or dialog that follow the interface
// language. Entries keep their key and, optionally, the name of a TeskFont face ("PrimaryFont");
// the face is resolved when the language changes, so the new language's face is applied.
class LocalizationRegistry
{
public:
    // Texts take "text"; buttons "text" (and "fontSelected" for a toggle's selected label);
    // inputs "prompt", with "font" and "promptFont".
    void registerText(QObject *text, const QString &key, const QString &fontKey = {});
    void registerButton(QObject *button, const QString &key, const QString &fontKey = {},
                        const QString &fontKeySelected = {});
    void registerInput(QObject *input, const QString &key, const QString &fontKey = {});

    // Texts, then buttons, then inputs, each in registration order; entries whose object is
    // gone or whose key is empty are skipped.
    void apply() const;
    void clear();

    int size() const { return int(m_texts.size() + m_buttons.size() + m_inputs.size()); }

    // Sets a text, upper-cased again when the item shows its text in capitals.
    static void setText(QObject *target, const char *property, const QString &text);
    // The target's font property in a face, keeping its pixel size, spacing and capitals.
    static void setFace(QObject *target, const char *property, const QString &fontKey);

private:
    struct Entry
    {
        QPointer<QObject> target;
        QString key;
        QString font;
        QString fontSelected;
    };

    QList<Entry> m_texts;
    QList<Entry> m_buttons;
    QList<Entry> m_inputs;
};
