/*
 * Signs a guest in by password, by a new account or with Apple, and hands over to another dialog
 * for a forgotten password or a new Apple user's name. The typed fields go through the form
 * helper, and each server call starts with local checks and the loading overlay. The Apple path is
 * split: onTapApple() starts the platform service, whose signals lead to onAppleAuth() and from
 * there to the server. Those signals are connected only while the dialog is on the stage.
 */
#include "modals/ModalLogin.h"

#include "core/TraceLog.h"
#include "core/ViewFactory.h"
#include "modals/ModalForgot.h"
#include "modals/ModalRegisterApple.h"
#include "objects/TeskUser.h"
#include "platform/AppleSignInService.h"
#include "platform/PlatformServices.h"
#include "ui/base/AppContext.h"

namespace {
using Kind = LocalizedTextSet::Kind;
const QString kPrimary = QStringLiteral("PrimaryFont");
const QString kLight = QStringLiteral("PrimaryFontLight");
} // namespace

ModalLogin::ModalLogin(QQuickItem *parent)
    : TeskModal(parent)
    , m_texts(this, localizationRegistry)
{
    _disposeOnClose = true;
    connect(&m_form, &AccountForm::selectedTabChanged, this, &ModalLogin::selectedTabChanged);
    connect(&m_form, &AccountForm::fieldsChanged, this, &ModalLogin::fieldsChanged);
    // Where the sign-in buttons show depends on the platform the context tells.
    const auto offerApple = [this] {
        m_appleOffered = PlatformServices::appleSignIn().offered(application && application->isiOS());
        emit appleOfferedChanged();
    };
    // Run once now and again at each context change. Without an application the platform counts as
    // not iOS, so the first result may be outdated once a context arrives.
    offerApple();
    connect(this, &TeskModal::contextChanged, this, offerApple);
    m_texts.add(Kind::Button, QStringLiteral("account.login"), kLight, kLight);
    m_texts.add(Kind::Button, QStringLiteral("account.signup"), kLight, kLight);
    m_texts.add(Kind::Button, QStringLiteral("account.login_with_apple"), kPrimary);
    m_texts.add(Kind::Button, QStringLiteral("account.forgotpass"), kPrimary);
    m_texts.add(Kind::Button, QStringLiteral("account.create_account"), kPrimary);
    m_texts.add(Kind::Input, QStringLiteral("account.username"));
    m_texts.add(Kind::Input, QStringLiteral("account.password"));
    m_texts.add(Kind::Input, QStringLiteral("account.email"));
}

ModalLogin::~ModalLogin()
{
    // Covers a dialog that is destroyed without having left the stage first.
    stopAppleListeners();
}

ModalLogin *ModalLogin::create(QQuickItem *parent)
{
    return createView<ModalLogin>(QStringLiteral("ModalLoginView"), parent);
}

bool ModalLogin::isValidEmail(const QString &email)
{
    // indexOf() gives -1 when there is no at sign, so one comparison rejects both a missing and a
    // leading one: "ann@x" gives 3 and passes, "@x" gives 0 and "ann" gives -1, and both fail.
    // "a@" gives 1 and passes.
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return !email.isEmpty() && at > 0;
}

void ModalLogin::setUsername(const QString &value) { m_form.setField(m_username, value); }
void ModalLogin::setPassword(const QString &value)
{
    TraceLog::holdSecret(QStringLiteral("login password"), value);
    m_form.setField(m_password, value);
}
void ModalLogin::setRegUsername(const QString &value) { m_form.setField(m_regUsername, value); }
void ModalLogin::setRegEmail(const QString &value) { m_form.setField(m_regEmail, value); }
void ModalLogin::setRegPassword(const QString &value)
{
    TraceLog::holdSecret(QStringLiteral("signup password"), value);
    m_form.setField(m_regPassword, value);
}

void ModalLogin::selectTab(int index)
{
    m_form.selectTab(index);
}

void ModalLogin::doLogin()
{
    if (!application)
        return;
    if (m_username.isEmpty() || m_password.isEmpty()) {
        application->showAlert(localize(QStringLiteral("account.register_missing_fields")));
        return;
    }
    application->setShowLoading(true);
    // Failures and refusals with a text are the global handler's, which also takes the overlay
    // down: this answer skips the shared check.
    callAMFMethod(QStringLiteral("TeskUser.login"), {m_username, m_password}, [this](const AMFLoaderEventPtr &e) {
        if (!e || e->hasErrored || e->hasExpired)
            return;
        // A refusal that brings its own text is already shown by the global handler, so only one
        // without a text gets an alert here. Alerting for both would show the user two messages.
        if (!e->success) {
            if (e->errorString.isEmpty() && application)
                application->showAlertWithTitle(localize(QStringLiteral("account.login_failed")),
                                                RemoteCalls::statusFalseText(e->errorString));
            return;
        }
        setUsername({});
        const QVariantMap params = e->params.toMap();
        if (TeskUser *user = this->user())
            user->setUserData(params.value(QStringLiteral("user")).toMap(),
                              params.value(QStringLiteral("sessionid")).toString());
        closeModal();
    });
    // The password is dropped once the call is made, whatever the answer will be. The user name is
    // emptied only on success, so after a failed try only the password has to be typed again.
    setPassword({});
}

void ModalLogin::doRegister()
{
    if (!application)
        return;
    // The e-mail isn't part of this test, so an empty one gets the invalid e-mail alert below
    // instead of the missing fields one.
    if (m_regUsername.isEmpty() || m_regPassword.isEmpty()) {
        application->showAlert(localize(QStringLiteral("account.register_missing_fields")));
        return;
    }
    if (!isValidEmail(m_regEmail)) {
        application->showAlert(localize(QStringLiteral("account.invalid_email")));
        return;
    }
    application->setShowLoading(true);
    // The three fields are emptied only on success, unlike the password in doLogin(), so a refused
    // sign-up can be corrected without typing everything again.
    callAMFMethod(QStringLiteral("TeskUser.register"), {m_regUsername, m_regEmail, m_regPassword},
                  {.succeeded = [this](const AMFLoaderEventPtr &) {
                      setRegUsername({});
                      setRegEmail({});
                      setRegPassword({});
                      if (application)
                          application->showToast(localize(QStringLiteral("account.register_welcome")));
                      closeModal();
                  }});
}

void ModalLogin::doForgot()
{
    if (!application)
        return;
    // The new dialog is shown before this one closes, because application is read from this
    // dialog, which is disposed of on close.
    if (ModalForgot *forgot = ModalForgot::create())
        application->showModal(forgot);
    closeModal(false);
}

void ModalLogin::onAddedToStage()
{
    TeskModal::onAddedToStage();
    // A live connection handle reads as true, so being added twice doesn't connect twice. A second
    // connection would send the same authorization code to the server twice.
    if (!m_appleOffered || m_appleAuthorized)
        return;
    AppleSignInService &apple = PlatformServices::appleSignIn();
    m_appleAuthorized = connect(&apple, &AppleSignInService::authorized, this, &ModalLogin::onAppleAuth);
    m_appleFailed = connect(&apple, &AppleSignInService::failed, this, &ModalLogin::onAppleError);
}

void ModalLogin::onRemovedFromStage()
{
    // Stopped before the base class does its part, so a dialog off the stage no longer reacts to
    // the Apple service.
    stopAppleListeners();
    TeskModal::onRemovedFromStage();
}

void ModalLogin::stopAppleListeners()
{
    // Disconnecting an empty handle does nothing, so this also works when Apple was never offered
    // or the listeners are already gone. The cleared handles let onAddedToStage() connect again at
    // a later showing.
    disconnect(m_appleAuthorized);
    disconnect(m_appleFailed);
    m_appleAuthorized = {};
    m_appleFailed = {};
}

void ModalLogin::onTapApple()
{
    // The outcome comes later through the service's signals, to onAppleAuth() or onAppleError().
    if (m_appleOffered)
        PlatformServices::appleSignIn().start({QStringLiteral("email")});
}

void ModalLogin::onAppleError(const QString &errorText)
{
    if (application)
        application->showAlertWithTitle(localize(QStringLiteral("account.connect_failed")), errorText);
}

void ModalLogin::onAppleAuth(const QString &authorizationCode)
{
    if (!application)
        return;
    application->setShowLoading(true);
    // Refusals get their own handler because one of them isn't a failure but the start of a new
    // account.
    callAMFMethod(QStringLiteral("TeskUser.signInWithApple"), {authorizationCode},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onAppleSignIn(e); },
                   .refused = [this](const AMFLoaderEvent &e) { onAppleRefused(e); }});
}

void ModalLogin::onAppleSignIn(const AMFLoaderEventPtr &)
{
    // The name is taken from the current user, not from the answer; without a user the greeting
    // has no name.
    if (application)
        application->showToast(QStringLiteral("Welcome back ") + (user() ? user()->username : QString()));
    closeModal();
}

void ModalLogin::onAppleRefused(const AMFLoaderEvent &e)
{
    if (!application)
        return;
    // An Apple account the server doesn't know yet chooses its user name first.
    if (e.errorString == APPLE_NEW_USER) {
        if (ModalRegisterApple *chooser = ModalRegisterApple::create()) {
            // Set before the dialog is shown, because its submit sends this token along with the
            // chosen name.
            chooser->token = e.params.toMap().value(QStringLiteral("refresh_token")).toString();
            application->showModal(chooser);
        }
        closeModal();
        return;
    }
    // Other refusals leave this dialog open for another try.
    application->showAlert(RemoteCalls::statusFalseText(e.errorString));
}
