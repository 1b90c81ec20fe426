/*
 * Completes a first Apple sign-in by sending the chosen name with the token the opener has set.
 * The answer brings the user and session, which are stored before the dialog closes, and closing
 * clears the token.
 */
#include "modals/ModalRegisterApple.h"

#include "core/ViewFactory.h"
#include "modals/LocalizedTextSet.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

ModalRegisterApple::ModalRegisterApple(QQuickItem *parent)
    : TeskModal(parent)
{
    // Only removed when it closes; nothing reuses it, so it goes then, and the token with it.
    connect(this, &TeskModal::closed, this, [this] {
        token.clear();
        // Deferred because closed can be emitted from inside this object's own closeModal();
        // deleting at once would destroy it while that call is still running.
        deleteLater();
    });
}

ModalRegisterApple *ModalRegisterApple::create(QQuickItem *parent)
{
    return createView<ModalRegisterApple>(QStringLiteral("ModalRegisterAppleView"), parent);
}

void ModalRegisterApple::setUsername(const QString &value)
{
    if (m_username == value)
        return;
    m_username = value;
    emit usernameChanged();
}

void ModalRegisterApple::doSubmit()
{
    if (!application)
        return;
    if (m_username.isEmpty()) {
        application->showAlert(ENTER_USERNAME);
        return;
    }
    application->setShowLoading(true);
    callAMFMethod(QStringLiteral("TeskUser.registerWithApple"), {token, m_username},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) {
                      // Emptied only on success, so a refused name stays in the field to be
                      // edited.
                      setUsername({});
                      const QVariantMap params = e->params.toMap();
                      if (TeskUser *user = this->user())
                          user->setUserData(params.value(QStringLiteral("user")).toMap(),
                                            params.value(QStringLiteral("sessionid")).toString());
                      closeModal();
                  }});
}
