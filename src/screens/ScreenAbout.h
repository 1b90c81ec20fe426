#pragma once

#include "screens/TeskScreenWithMenu.h"

#include <QList>
#include <QPointer>
#include <QString>

class QTimer;

// What the application is and which version runs, the privacy and terms links, the ways to reach
// the makers, and a hidden sender that mails the trace log to the contact address (three quick
// taps on the bottom line show it for the rest of the run). No remote calls.
class ScreenAbout : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LocalizedText *aboutTitle READ aboutTitle CONSTANT)
    Q_PROPERTY(LocalizedText *aboutMain READ aboutMain CONSTANT)
    Q_PROPERTY(LocalizedText *versionLine READ versionLine CONSTANT)
    Q_PROPERTY(LocalizedText *privacyTitle READ privacyTitle CONSTANT)
    Q_PROPERTY(LocalizedText *contactTitle READ contactTitle CONSTANT)
    Q_PROPERTY(LocalizedText *contactDesc READ contactDesc CONSTANT)
    Q_PROPERTY(LocalizedText *copyright READ copyright CONSTANT)
    Q_PROPERTY(LocalizedText *debugTitle READ debugTitle CONSTANT)
    Q_PROPERTY(DebugSlot debugSlot READ debugSlot NOTIFY debugSlotChanged)

public:
    // Where the debug group sits: hidden, before the contact icons, or after them.
    enum class DebugSlot { Hidden, BeforeIcons, AfterIcons };
    Q_ENUM(DebugSlot)

    enum class Contact { Email, Facebook, Twitter, Messenger };
    Q_ENUM(Contact)

    // A mail for the device's composer.
    struct Mail
    {
        QString to;
        QString subject;
        QString body;
        QStringList cc;
        QStringList bcc;
        QString attachmentPath;
        QString attachmentName;
        QString attachmentType;
    };

    static inline const QString PRIVACY_TERMS = QStringLiteral("PRIVACY & TERMS");
    static inline const QString DEBUG = QStringLiteral("DEBUG");

    explicit ScreenAbout(QQuickItem *parent = nullptr);

    static ScreenAbout *create(QQuickItem *parent = nullptr);

    // The body of both mails: four empty lines, then the platform and the version.
    static QString mailBody(const QString &platformName, const QString &version);
    // The trace log's places, in the order they are looked at.
    static QStringList traceLogPlaces(const QString &documentsDir);
    static QString contactAddress();

    LocalizedText *aboutTitle() { return &m_aboutTitle; }
    LocalizedText *aboutMain() { return &m_aboutMain; }
    LocalizedText *versionLine() { return &m_versionLine; }
    LocalizedText *privacyTitle() { return &m_privacyTitle; }
    LocalizedText *contactTitle() { return &m_contactTitle; }
    LocalizedText *contactDesc() { return &m_contactDesc; }
    LocalizedText *copyright() { return &m_copyright; }
    LocalizedText *debugTitle() { return &m_debugTitle; }
    DebugSlot debugSlot() const { return m_debugSlot; }

    Q_INVOKABLE void onTapCopyright();
    Q_INVOKABLE void onTapPrivacy();
    Q_INVOKABLE void onTapTerms();
    Q_INVOKABLE void onTapContact(ScreenAbout::Contact contact);
    Q_INVOKABLE void onTapSendDebugLog();

signals:
    void debugSlotChanged();

protected:
    void initialize() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override { return {}; }
    void onLanguageChanged() override;

    // The device's mail composer.
    virtual bool canComposeMail() const;
    virtual bool composeMail(const Mail &mail);

private:
    void applyTexts();

    struct Registered
    {
        LocalizedText *text;
        QString key;
    };

    LocalizedText m_aboutTitle;
    LocalizedText m_aboutMain;
    LocalizedText m_versionLine;
    LocalizedText m_privacyTitle;
    LocalizedText m_contactTitle;
    LocalizedText m_contactDesc;
    LocalizedText m_copyright;
    LocalizedText m_debugTitle;
    QList<Registered> m_titles;
    QList<Registered> m_descriptions;
    DebugSlot m_debugSlot = DebugSlot::Hidden;
    int m_tapCount = 0;
    QPointer<QTimer> m_tapTimer;
    bool m_built = false;
};
