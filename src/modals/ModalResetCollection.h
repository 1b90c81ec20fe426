#pragma once

#include "modals/TeskModalWithForm.h"

// Empties the user's collection after a confirmation: a signed-in user's account password, sent
// with "TeskUser.clearCollection" so the server empties its copy first; a guest's typed word
// "DELETE", after which only the local collection is emptied. Made per use; disposes on close.
class ModalResetCollection : public TeskModalWithForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY textsChanged)
    Q_PROPERTY(QString resetText READ resetText NOTIFY textsChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)

public:
    static inline const QString RESET_DONE = QStringLiteral("Your collection has been reset");
    static inline const QString ENTER_PASSWORD = QStringLiteral("Please enter your password to continue");
    static inline const QString TYPE_DELETE =
        QStringLiteral("Please type \"DELETE\" to confirm you wish to clear your collection");

    explicit ModalResetCollection(QQuickItem *parent = nullptr);

    // Which confirmation it asks for follows whether the context's user is signed in now.
    static ModalResetCollection *create(AppContext *context, QQuickItem *parent = nullptr);

    QString titleText() const;
    QString descriptionText() const;
    QString resetText() const;
    QString cancelText() const;
    QString password() const { return m_password; }
    void setPassword(const QString &password);

    // What the reset button does with the typed text in each sign-in state.
    enum class ResetAction { AskPassword, CallServer, AskWord, ClearLocally };
    static ResetAction resetAction(bool signedIn, const QString &typed);

    Q_INVOKABLE void onTapReset();
    Q_INVOKABLE void onTapCancel();

signals:
    void textsChanged();
    void passwordChanged();
    // The field takes the keyboard focus at each showing.
    void focusRequested();

protected:
    void onAddedToStage() override;
    void onLanguageChanged() override;

private:
    void clearLocally();

    bool m_signedInAtBuild = false;
    QString m_password;
};
