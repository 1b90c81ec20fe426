#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class LocalizedText;

// The texts, button labels and input prompts of one screen or dialog that follow the interface
// language. Entries keep their key and, optionally, the name of a TeskFont face ("PrimaryFont");
// the face is resolved when the language changes, so the new language's face is applied.
class LocalizationRegistry
{
public:
    void registerText(LocalizedText *text, const QString &key, const QString &fontKey = {});
    // fontKeySelected: the face of a toggle's selected label.
    void registerButton(LocalizedText *button, const QString &key, const QString &fontKey = {},
                        const QString &fontKeySelected = {});
    // An input's prompt; its face defaults to "PrimaryFontLight".
    void registerInput(LocalizedText *input, const QString &key, const QString &fontKey = {});

    // Texts, then buttons, then inputs, each in registration order; entries whose object is
    // gone or whose key is empty are skipped.
    void apply() const;
    void clear();

    int size() const { return int(m_texts.size() + m_buttons.size() + m_inputs.size()); }

private:
    struct Entry
    {
        QPointer<LocalizedText> target;
        QString key;
        QString font;
        QString fontSelected;
    };

    QList<Entry> m_texts;
    QList<Entry> m_buttons;
    QList<Entry> m_inputs;
};
