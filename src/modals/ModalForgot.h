/*
 * Holds two separate sets of fields, one for requesting a code and one for using it, so switching
 * tabs loses nothing typed. The fields live in this class and are changed through the shared form
 * helper, which also keeps the selected tab.
 */
#pragma once

#include "modals/AccountForm.h"
#include "modals/LocalizedTextSet.h"
#include "modals/TeskModal.h"

// A one-time login code: asked for by user name or by e-mail, then used to sign in. Made per
// use; disposes on close.
class ModalForgot : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString requestUsername READ requestUsername WRITE setRequestUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString requestEmail READ requestEmail WRITE setRequestEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString resetUsername READ resetUsername WRITE setResetUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString resetCode READ resetCode WRITE setResetCode NOTIFY fieldsChanged)

public:
    // doLogin() doesn't test the code against these two limits; it only asks that the code isn't
    // empty.
    static inline const QString CODE_RESTRICT = QStringLiteral("0-9");
    static constexpr int CODE_MAX_CHARS = 12;

    explicit ModalForgot(QQuickItem *parent = nullptr);

    static ModalForgot *create(QQuickItem *parent = nullptr);

    // Exactly one of the two may be filled.
    static bool isValidCodeRequest(const QString &username, const QString &email);

    int selectedTab() const { return m_form.selectedTab(); }
    QString requestUsername() const { return m_requestUsername; }
    void setRequestUsername(const QString &value);
    QString requestEmail() const { return m_requestEmail; }
    void setRequestEmail(const QString &value);
    QString resetUsername() const { return m_resetUsername; }
    void setResetUsername(const QString &value);
    QString resetCode() const { return m_resetCode; }
    void setResetCode(const QString &value);

    // The key is the localization key the constructor added the text under, such as
    // "account.login_code".
    Q_INVOKABLE LocalizedText *text(const QString &key) const { return m_texts.get(key); }

    Q_INVOKABLE void selectTab(int index);
    // Needs exactly one request field filled; success moves on to the tab for doLogin().
    Q_INVOKABLE void doForgot();
    Q_INVOKABLE void doLogin();

signals:
    void selectedTabChanged();
    void fieldsChanged();

private:
    // Reached only from a successful doLogin() answer, whose event it reads without a null test.
    void onCodeLogin(const AMFLoaderEventPtr &e);

    LocalizedTextSet m_texts;
    AccountForm m_form;
    QString m_requestUsername;
    QString m_requestEmail;
    QString m_resetUsername;
    QString m_resetCode;
};
