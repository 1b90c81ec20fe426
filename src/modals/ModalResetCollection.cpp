/*
 * Empties the card collection after a confirmation: the password for a signed-in user, the word
 * DELETE for a guest. resetAction() picks the step from the sign-in state and the typed text, and
 * onTapReset() carries it out. A signed-in user's collection is cleared on the server first, and
 * both ways end in clearLocally(). That method starts the clearing and leaves the final alert and
 * the closing to the collection's update event.
 */
#include "modals/ModalResetCollection.h"

#include "core/ViewFactory.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

namespace {
bool signedIn(const TeskUser *user)
{
    return user && user->loggedIn();
}
} // namespace

ModalResetCollection::ModalResetCollection(QQuickItem *parent)
    : TeskModalWithForm(parent)
{
    _disposeOnClose = true;
}

ModalResetCollection *ModalResetCollection::create(AppContext *context, QQuickItem *parent)
{
    auto *modal = createView<ModalResetCollection>(QStringLiteral("ModalResetCollectionView"), parent);
    if (!modal)
        return nullptr;
    // The context is set before user() is read, so the sign-in state comes from it. The signal
    // follows because the description depends on that state.
    modal->setContext(context);
    modal->m_signedInAtBuild = signedIn(modal->user());
    emit modal->textsChanged();
    return modal;
}

QString ModalResetCollection::titleText() const
{
    return localize(QStringLiteral("settings.reset_collection")) + QLatin1Char('?');
}

QString ModalResetCollection::descriptionText() const
{
    // Which line shows is fixed when the dialog is made.
    return localize(QStringLiteral("settings.reset_collection_desc")) + QStringLiteral("\n\n")
        + (m_signedInAtBuild ? QStringLiteral("Enter your password to confirm") : QStringLiteral("Type DELETE to confirm"));
}

QString ModalResetCollection::resetText() const
{
    return localize(QStringLiteral("settings.reset_collection"));
}

QString ModalResetCollection::cancelText() const
{
    return localize(QStringLiteral("misc.cancel"));
}

void ModalResetCollection::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

// Works only from its arguments. Signed in, "" gives AskPassword and other text gives CallServer.
// As a guest, "delete" gives ClearLocally, while "delete " with a space gives AskWord.
ModalResetCollection::ResetAction ModalResetCollection::resetAction(bool signedIn, const QString &typed)
{
    if (signedIn)
        return typed.isEmpty() ? ResetAction::AskPassword : ResetAction::CallServer;
    // Any letter case, but nothing around the word.
    return typed.toUpper() == QLatin1String("DELETE") ? ResetAction::ClearLocally : ResetAction::AskWord;
}

void ModalResetCollection::onAddedToStage()
{
    TeskModalWithForm::onAddedToStage();
    emit focusRequested();
}

void ModalResetCollection::onLanguageChanged()
{
    TeskModalWithForm::onLanguageChanged();
    emit textsChanged();
}

void ModalResetCollection::onTapReset()
{
    // The sign-in state is read at the tap; m_signedInAtBuild only chooses the description.
    switch (resetAction(signedIn(user()), m_password)) {
    case ResetAction::AskPassword:
        if (application)
            application->showAlert(ENTER_PASSWORD);
        return;
    case ResetAction::AskWord:
        if (application)
            application->showAlert(TYPE_DELETE);
        // The wrong word is erased so that the next try starts from an empty field.
        setPassword(QString());
        return;
    case ResetAction::ClearLocally:
        clearLocally();
        return;
    case ResetAction::CallServer: {
        if (application)
            application->setShowLoading(true);
        // A refusal (a wrong password) leaves the collection and the dialog as they are.
        callAMFMethod(QStringLiteral("TeskUser.clearCollection"), {m_password},
                      {.succeeded = [this](const AMFLoaderEventPtr &) { clearLocally(); },
                       .refused = [](const AMFLoaderEvent &) {},
                       .finished = [this](const AMFLoaderEventPtr &) { setPassword(QString()); }});
        return;
    }
    }
}

void ModalResetCollection::clearLocally()
{
    TeskCollection *collection = database() ? database()->collection() : nullptr;
    if (!collection)
        return;
    if (application)
        application->replaceTextureCaches();
    const QPointer<ModalResetCollection> self(this);
    // Connected before clearCollection() is called, so an update sent during that call isn't
    // missed.
    collection->addEventListener(TeskCollection::COLLECTION_UPDATED, this, [self, collection](const Event &) {
        // Removed at the first event; otherwise each later change to the collection would raise
        // the reset alert again.
        collection->removeEventListener(TeskCollection::COLLECTION_UPDATED, self);
        if (!self)
            return;
        if (AppContext *app = self->application) {
            app->setShowLoading(false);
            app->hideSplash();
            app->showAlert(RESET_DONE);
        }
        self->closeModal(true, true);
    });
    if (application) {
        // Raised here too, since a guest's reset arrives without the server call that would have
        // shown it. The listener takes down both the overlay and the splash.
        application->setShowLoading(true);
        application->showSplash(QStringLiteral("Clearing Data"));
    }
    collection->clearCollection();
}

void ModalResetCollection::onTapCancel()
{
    closeModal();
}
