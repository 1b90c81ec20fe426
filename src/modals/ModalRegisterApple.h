#pragma once

#include "modals/TeskModal.h"

// Chooses the user name of a new account after a first Sign in with Apple. Made per use; it
// keeps the token while shown, so a second try sends it again, and lets go of both once closed.
class ModalRegisterApple : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)

public:
    static inline const QString ENTER_USERNAME = QStringLiteral("Please enter a username");

    explicit ModalRegisterApple(QQuickItem *parent = nullptr);

    static ModalRegisterApple *create(QQuickItem *parent = nullptr);

    QString username() const { return m_username; }
    void setUsername(const QString &value);

    Q_INVOKABLE void doSubmit();

    // The refresh token of the Apple sign-in, set before the dialog is shown.
    QString token;

signals:
    void usernameChanged();

private:
    QString m_username;
};
