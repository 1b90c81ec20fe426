#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text of a screen or dialog that follows the interface language: the localisation registry
// writes it, and the view binds a Text's text (or an input's prompt) and its face to it.
class LocalizedText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen or dialog that shows it")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The TeskFont face to draw it in ("Lato Bold"); empty while none was registered.
    Q_PROPERTY(QString face READ face NOTIFY changed)
    // A toggle's face while selected; empty while none was registered.
    Q_PROPERTY(QString faceSelected READ faceSelected NOTIFY changed)
    // Shown in capitals: the text it holds is upper-cased too, so what it reports is what it shows.
    Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase NOTIFY changed)

public:
    explicit LocalizedText(QObject *parent = nullptr);

    QString text() const { return m_upperCase ? m_text.toUpper() : m_text; }
    QString face() const { return m_face; }
    QString faceSelected() const { return m_faceSelected; }
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool upperCase);

    void set(const QString &text, const QString &face, const QString &faceSelected = {});

signals:
    void changed();

private:
    QString m_text;
    QString m_face;
    QString m_faceSelected;
    bool m_upperCase = false;
};
