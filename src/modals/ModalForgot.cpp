/*
 * Signs a user in with a one-time code in two steps, each with its own tab and fields. doForgot()
 * asks the server for a code, and its answer fills in the user name and moves to the second tab.
 * doLogin() then sends that name with the code, and onCodeLogin() stores the user and session,
 * offers the account page and closes.
 */
#include "modals/ModalForgot.h"

#include "core/TraceLog.h"
#include "core/ViewFactory.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

namespace {
using Kind = LocalizedTextSet::Kind;
const QString kPrimary = QStringLiteral("PrimaryFont");
const QString kLight = QStringLiteral("PrimaryFontLight");
} // namespace

ModalForgot::ModalForgot(QQuickItem *parent)
    : TeskModal(parent)
    , m_texts(this, localizationRegistry)
{
    _disposeOnClose = true;
    // The properties name this dialog's own signals as NOTIFY, so the form's signals are passed on
    // to them. Without these links the view's bindings would miss the changes the form reports.
    connect(&m_form, &AccountForm::selectedTabChanged, this, &ModalForgot::selectedTabChanged);
    connect(&m_form, &AccountForm::fieldsChanged, this, &ModalForgot::fieldsChanged);
    m_texts.add(Kind::Text, QStringLiteral("account.request_code_prompt"), kLight);
    m_texts.add(Kind::Text, QStringLiteral("account.login_code_prompt"), kLight);
    m_texts.add(Kind::Button, QStringLiteral("account.reset_tab_request"), kLight, kLight);
    m_texts.add(Kind::Button, QStringLiteral("account.login_with_code"), kPrimary);
    m_texts.add(Kind::Button, QStringLiteral("account.request_code"), kPrimary);
    m_texts.add(Kind::Input, QStringLiteral("account.username"));
    m_texts.add(Kind::Input, QStringLiteral("account.email"));
    m_texts.add(Kind::Input, QStringLiteral("account.login_code"));
}

ModalForgot *ModalForgot::create(QQuickItem *parent)
{
    return createView<ModalForgot>(QStringLiteral("ModalForgotView"), parent);
}

bool ModalForgot::isValidCodeRequest(const QString &username, const QString &email)
{
    // Comparing the two flags gives an exclusive or. A name alone gives false != true and passes;
    // both filled (false != false) and both empty (true != true) fail. A single space counts as
    // filled.
    return username.isEmpty() != email.isEmpty();
}

void ModalForgot::setRequestUsername(const QString &value) { m_form.setField(m_requestUsername, value); }
void ModalForgot::setRequestEmail(const QString &value) { m_form.setField(m_requestEmail, value); }
void ModalForgot::setResetUsername(const QString &value) { m_form.setField(m_resetUsername, value); }
void ModalForgot::setResetCode(const QString &value)
{
    TraceLog::holdSecret(QStringLiteral("login code"), value);
    m_form.setField(m_resetCode, value);
}

void ModalForgot::selectTab(int index)
{
    m_form.selectTab(index);
}

void ModalForgot::doForgot()
{
    if (!application)
        return;
    // Both fields empty and both fields filled lead to the same alert, before the overlay goes up.
    if (!isValidCodeRequest(m_requestUsername, m_requestEmail)) {
        application->showAlert(localize(QStringLiteral("account.reset_enter_nameoremail")));
        return;
    }
    application->setShowLoading(true);
    callAMFMethod(QStringLiteral("TeskUser.requestResetCode"), {m_requestUsername, m_requestEmail},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) {
                      // The name comes from the answer, because a request by e-mail has none typed
                      // in. If the answer lacks it the field becomes empty, and doLogin() asks for
                      // it.
                      setResetUsername(e->params.toMap().value(QStringLiteral("username")).toString());
                      // A code left from an earlier request is dropped, since a new one has just
                      // been asked for.
                      setResetCode({});
                      selectTab(1);
                      if (application)
                          application->showAlert(localize(QStringLiteral("account.reset_code_sent")));
                  }});
}

void ModalForgot::doLogin()
{
    if (!application)
        return;
    if (m_resetUsername.isEmpty() || m_resetCode.isEmpty()) {
        application->showAlert(localize(QStringLiteral("account.reset_missing_fields")));
        return;
    }
    application->setShowLoading(true);
    callAMFMethod(QStringLiteral("TeskUser.loginWithCode"), {m_resetUsername, m_resetCode},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onCodeLogin(e); }});
    // The code goes as soon as the call is made, without waiting for the answer. After a failed
    // try it must be typed again, while the user name stays.
    setResetCode({});
}

void ModalForgot::onCodeLogin(const AMFLoaderEventPtr &e)
{
    const QVariantMap params = e->params.toMap();
    if (TeskUser *user = this->user())
        user->setUserData(params.value(QStringLiteral("user")).toMap(),
                          params.value(QStringLiteral("sessionid")).toString());
    if (AppContext *app = application) {
        // The alert reports its choice as a label, so the text used for the button is kept for the
        // comparison. Looking it up again later could give another language's word and take a
        // cancel for a yes.
        const QString cancel = localize(QStringLiteral("misc.cancel"));
        // The alert outlives the dialog, which closes below.
        const QPointer<AppContext> appGuard(app);
        app->showAlertWithTitle(localize(QStringLiteral("account.one_time_login_title")),
                                localize(QStringLiteral("account.one_time_login_desc")),
                                {localize(QStringLiteral("account.resetpass")), cancel},
                                [appGuard, cancel](const QString &label) {
                                    if (appGuard && label != cancel)
                                        appGuard->showAccount();
                                });
    }
    // The dialog closes without waiting for the alert's answer.
    closeModal();
}
