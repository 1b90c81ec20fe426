#include "modals/ModalDeleteAccount.h"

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
    if (m_password.isEmpty()) {
        application->showAlert(ENTER_PASSWORD);
        return;
    }
    application->setShowLoading(true);
    const QPointer<ModalDeleteAccount> self(this);
    callAMFMethod(QStringLiteral("TeskUser.deleteAccount"), {m_password}, [self](const AMFLoaderEventPtr &e) {
        if (self && e)
            self->onAccountDelete(e);
    });
}

void ModalDeleteAccount::onAccountDelete(const AMFLoaderEventPtr &e)
{
    if (!application)
        return;
    application->setShowLoading(false);
    setPassword({});
    if (!checkAMFErrors(*e))
        return;
    if (!e->success) {
        application->showAlert(statusFalseText(e->errorString));
        return;
    }
    if (user())
        user()->clearUserData();
    application->showHome();
    application->showAlertWithTitle(DELETED_TITLE, DELETED_TEXT);
    closeModal();
}
