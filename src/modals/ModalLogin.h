#pragma once

#include "modals/AccountForm.h"
#include "modals/LocalizedTextSet.h"
#include "modals/TeskModal.h"

#include <QMetaObject>

// Turns a guest into a signed-in user: log in with user name and password, or sign up; Sign in
// with Apple on both tabs where it is offered. Made per use; disposes on close.
class ModalLogin : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool appleOffered READ appleOffered NOTIFY appleOfferedChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString regUsername READ regUsername WRITE setRegUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString regEmail READ regEmail WRITE setRegEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString regPassword READ regPassword WRITE setRegPassword NOTIFY fieldsChanged)

public:
    static inline const QString USERNAME_RESTRICT = QStringLiteral("a-zA-Z0-9_");
    static constexpr int USERNAME_MAX_CHARS = 12;
    static inline const QString APPLE_NEW_USER = QStringLiteral("NEW_USER");

    explicit ModalLogin(QQuickItem *parent = nullptr);
    ~ModalLogin() override;

    static ModalLogin *create(QQuickItem *parent = nullptr);

    // Non-empty, with an at sign that is not its first character; nothing else is tested.
    static bool isValidEmail(const QString &email);

    int selectedTab() const { return m_form.selectedTab(); }
    bool appleOffered() const { return m_appleOffered; }
    QString username() const { return m_username; }
    void setUsername(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString regUsername() const { return m_regUsername; }
    void setRegUsername(const QString &value);
    QString regEmail() const { return m_regEmail; }
    void setRegEmail(const QString &value);
    QString regPassword() const { return m_regPassword; }
    void setRegPassword(const QString &value);

    // The localised label, prompt or text under its key.
    Q_INVOKABLE LocalizedText *text(const QString &key) const { return m_texts.get(key); }

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void doLogin();
    Q_INVOKABLE void doRegister();
    Q_INVOKABLE void doForgot();
    Q_INVOKABLE void onTapApple();

signals:
    void appleOfferedChanged();
    void selectedTabChanged();
    void fieldsChanged();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    virtual void onAppleError(const QString &errorText);
    virtual void onAppleAuth(const QString &authorizationCode);
    // The answer to the Apple sign-in: a welcome, or (refused) a new user's name choice or the
    // server's text.
    virtual void onAppleSignIn(const AMFLoaderEventPtr &e);
    virtual void onAppleRefused(const AMFLoaderEvent &e);

private:
    void stopAppleListeners();

    LocalizedTextSet m_texts;
    AccountForm m_form;
    bool m_appleOffered = false;
    QString m_username;
    QString m_password;
    QString m_regUsername;
    QString m_regEmail;
    QString m_regPassword;
    QMetaObject::Connection m_appleAuthorized;
    QMetaObject::Connection m_appleFailed;
};
