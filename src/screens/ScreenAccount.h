/*
 * Presents the account screen to QML: the view reads texts, flags and form fields through
 * properties and sends taps back through the invokable methods. Avatar, name, subtitle and Apple
 * link share the signal renderedChanged, so one emission makes bindings read all four again; the
 * e-mail and the two password fields share fieldsChanged in the same way. Only these three fields
 * have a WRITE accessor, so the view cannot assign the other properties. The steps after sign-out,
 * a user update and the Apple sign-in are virtual, so a subclass can replace them.
 */
#pragma once

#include "modals/LocalizedTextSet.h"
#include "platform/PhotoLibraryService.h"
#include "screens/TeskScreenWithMenu.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class ModalAvatarEditor;

// The signed-in user's account: avatar, name and month of joining; change of e-mail and
// password; linking an Apple ID; sign-out and deletion of the account. Made once and reused;
// shown without a signed-in user it goes home.
class ScreenAccount : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY renderedChanged)
    Q_PROPERTY(QString usernameText READ usernameText NOTIFY renderedChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY renderedChanged)
    Q_PROPERTY(QString usernameFace READ usernameFace NOTIFY facesChanged)
    Q_PROPERTY(QString subtitleFace READ subtitleFace NOTIFY facesChanged)
    Q_PROPERTY(bool appleOffered READ appleOffered NOTIFY appleOfferedChanged)
    Q_PROPERTY(bool appleLinked READ appleLinked NOTIFY renderedChanged)
    Q_PROPERTY(int selectedSection READ selectedSection NOTIFY selectedSectionChanged)
    Q_PROPERTY(QString deleteButtonText READ deleteButtonText CONSTANT)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString passwordConfirm READ passwordConfirm WRITE setPasswordConfirm NOTIFY fieldsChanged)

public:
    // Inline statics are one object for the whole program, however many sources include this
    // header. They are built during static initialisation, so static objects elsewhere should not
    // count on them being ready.
    static inline const QString NO_PHOTOS_TITLE = QStringLiteral("Can't Access Photos");
    static inline const QString NO_PHOTOS_TEXT = QStringLiteral("It seems Mirabind does not have access to photos on this device");
    static inline const QString DENIED_TITLE = QStringLiteral("Access Denied");
    static inline const QString DENIED_TEXT = QStringLiteral(
        "We can not access your photo gallery to allow you to select a new avatar. You may need to manually allow access in settings");
    static inline const QString OPEN_SETTINGS = QStringLiteral("Open Settings");
    static inline const QString OPEN_FAILED_TITLE = QStringLiteral("Open Failed");
    static inline const QString OPEN_FAILED_TEXT = QStringLiteral(
        "Unable to automatically launch settings. You will need to open the settings on your device for this app to manually enable permissions");
    static inline const QString EXPLAIN_TITLE = QStringLiteral("Photos Access");
    static inline const QString EXPLAIN_TEXT =
        QStringLiteral("Mirabind needs access to your photos to allow you to select one to use as your new avatar.");

    explicit ScreenAccount(QQuickItem *parent = nullptr);
    ~ScreenAccount() override;

    static ScreenAccount *create(QQuickItem *parent = nullptr);

    // "account.collecting_since", a blank and the month and year of joining (en-US).
    static QString subtitleFor(const QString &collectingSince, double dateRegistered);
    // What the update sends as the new password: the text when both fields agree, the Boolean
    // false when both are empty; invalid when they differ.
    static QVariant passwordArgument(const QString &password, const QString &confirm, bool *valid);

    // The inline getters only return stored values. Code that changes such a member must emit the
    // matching signal, or QML bindings keep the old value.
    QString avatarUrl() const { return m_avatarUrl; }
    QString usernameText() const { return m_usernameText; }
    QString subtitleText() const { return m_subtitleText; }
    QString usernameFace() const;
    QString subtitleFace() const;
    bool appleOffered() const { return m_appleOffered; }
    bool appleLinked() const { return m_appleLinked; }
    int selectedSection() const { return m_selectedSection; }
    QString deleteButtonText() const { return m_deleteButtonText; }
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString passwordConfirm() const { return m_passwordConfirm; }
    void setPasswordConfirm(const QString &value);

    // Hands the view an object, not a string. An invokable call has no notify signal, so a binding
    // is not evaluated again on account of this call.
    Q_INVOKABLE LocalizedText *text(const QString &key) const { return m_texts.get(key); }

    Q_INVOKABLE void onToggleChange(int index);
    Q_INVOKABLE void onTapUpdate();
    Q_INVOKABLE void onTapApple();
    Q_INVOKABLE void onTapAvatar();
    Q_INVOKABLE void onTapDeleteAccount();
    // Neither invokable nor a slot, so QML cannot call it; the call has to come from C++.
    void onTapSignOut();

    // The editor of this showing, or null.
    ModalAvatarEditor *avatarEditor() const;

signals:
    void appleOfferedChanged();
    void renderedChanged();
    void facesChanged();
    void fieldsChanged();
    void selectedSectionChanged();

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    void onLanguageChanged() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override { return QStringLiteral("logout"); }

    void renderUser();
    virtual void onSignedOut();
    virtual void onUserUpdated(const AMFLoaderEventPtr &e);
    virtual void onAppleError(const QString &errorText);
    virtual void onAppleAuth(const QString &authorizationCode);
    void onAppleLinked(const AMFLoaderEventPtr &e);
    void authorisationChangedHandler(PhotoLibraryService::Authorisation status);
    void showImagePicker();
    void showAvatarCropper(const QImage &image);

    // Does not own the editor. It turns null by itself when the editor is deleted, so test it
    // before each use.
    QPointer<ModalAvatarEditor> avyModal;

private:
    void goHome();
    void showAccessDenied();
    void stopPickListeners();
    void stopListeners();

    LocalizedTextSet m_texts;
    // Connections that have this object as their context end when it is deleted, so resetting the
    // pointer drops them all together.
    std::unique_ptr<QObject> m_shownContext;
    // Dropping a handle does not end its connection: pass each one to QObject::disconnect before
    // clearing the list.
    QList<QMetaObject::Connection> m_appleConnections;
    QList<QMetaObject::Connection> m_pickConnections;
    // Invalid until assigned; disconnecting an invalid handle does nothing and returns false.
    QMetaObject::Connection m_authorisationConnection;
    QString m_avatarUrl;
    QString m_usernameText = QStringLiteral("Username");
    QString m_subtitleText = QStringLiteral("Member Since 2000");
    // Its property is CONSTANT, so QML does not listen for changes: set it before the view first
    // reads it.
    QString m_deleteButtonText;
    bool m_appleOffered = false;
    bool m_appleLinked = false;
    // Starts at -1, which equals no index counted from zero.
    int m_selectedSection = -1;
    QString m_email;
    QString m_password;
    QString m_passwordConfirm;
    bool m_homeQueued = false;
};
