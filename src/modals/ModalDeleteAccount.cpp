/*
 * Sends the typed password with the delete request and, once the server agrees, clears the local
 * user, returns to the home screen and closes. onTapDelete() starts the call, onAccountDelete()
 * handles success, and the finished callback empties the password field. The text getters look
 * their words up at each read, so a language change only has to signal.
 */
#include "modals/ModalDeleteAccount.h"

#include "core/TraceLog.h"
#include "core/ViewFactory.h"
#include "modals/LocalizedTextSet.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

ModalDeleteAccount::ModalDeleteAccount(QQuickItem *parent)
    : TeskModalWithForm(parent)
{
    _disposeOnClose = true;
}

ModalDeleteAccount *ModalDeleteAccount::create(QQuickItem *parent)
{
    return createView<ModalDeleteAccount>(QStringLiteral("ModalDeleteAccountView"), parent);
}

QString ModalDeleteAccount::titleText() const
{
    return localize(QStringLiteral("account.delete_account")) + QLatin1Char('?');
}

QString ModalDeleteAccount::descriptionText() const
{
    return localize(QStringLiteral("account.delete_account_disclaimer"));
}

QString ModalDeleteAccount::deleteText() const
{
    return localize(QStringLiteral("account.delete_account"));
}

QString ModalDeleteAccount::cancelText() const
{
    return localize(QStringLiteral("misc.cancel"));
}

void ModalDeleteAccount::setPassword(const QString &password)
{
    // Handed over before the equality test, so the trace log gets each value passed in, even an
    // unchanged one.
    TraceLog::holdSecret(QStringLiteral("delete password"), password);
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void ModalDeleteAccount::onLanguageChanged()
{
    TeskModalWithForm::onLanguageChanged();
    emit textsChanged();
}

void ModalDeleteAccount::onTapDelete()
{
    if (!application)
        return;
    // Tested before the overlay goes up, so an empty field leads only to the alert.
    if (m_password.isEmpty()) {
        application->showAlert(ENTER_PASSWORD);
        return;
    }
    application->setShowLoading(true);
    // The typed password goes with the answer, whatever it is.
    callAMFMethod(QStringLiteral("TeskUser.deleteAccount"), {m_password},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onAccountDelete(e); },
                   .finished = [this](const AMFLoaderEventPtr &) { setPassword({}); }});
}

void ModalDeleteAccount::onAccountDelete(const AMFLoaderEventPtr &)
{
    // The user is cleared before showHome(), so the home screen is asked for when the account's
    // data is already gone.
    if (user())
        user()->clearUserData();
    if (application) {
        application->showHome();
        application->showAlertWithTitle(DELETED_TITLE, DELETED_TEXT);
    }
    closeModal();
}
