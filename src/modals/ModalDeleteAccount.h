/*
 * Gives the view localized texts that share one change signal, a two-way password property and two
 * tap handlers. Deleting goes through the server call, while cancelling just closes the dialog.
 */
#pragma once

#include "modals/TeskModalWithForm.h"

// Deletes the signed-in user's account once the password is given. Made per use; disposes on
// close.
class ModalDeleteAccount : public TeskModalWithForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY textsChanged)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY textsChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)

public:
    // These three texts are fixed English and don't follow the language, unlike the text
    // properties.
    static inline const QString ENTER_PASSWORD = QStringLiteral("Please enter your password to continue");
    static inline const QString DELETED_TITLE = QStringLiteral("Account Deleted");
    static inline const QString DELETED_TEXT = QStringLiteral("Your account has been deleted");

    explicit ModalDeleteAccount(QQuickItem *parent = nullptr);

    static ModalDeleteAccount *create(QQuickItem *parent = nullptr);

    QString titleText() const;
    QString descriptionText() const;
    QString deleteText() const;
    QString cancelText() const;
    QString password() const { return m_password; }
    // Signals only when the value differs from the one held.
    void setPassword(const QString &password);

    Q_INVOKABLE void onTapDelete();
    Q_INVOKABLE void onTapCancel() { closeModal(); }

signals:
    void textsChanged();
    void passwordChanged();

protected:
    void onLanguageChanged() override;
    // Runs only when the deletion succeeded; a subclass can override it to change what follows.
    virtual void onAccountDelete(const AMFLoaderEventPtr &e);

private:
    // Kept until the delete call finishes, then emptied on success and failure alike.
    QString m_password;
};
