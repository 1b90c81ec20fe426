#include "modals/ModalForgot.h"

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
    return username.isEmpty() != email.isEmpty();
}

void ModalForgot::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit fieldsChanged();
}

void ModalForgot::setRequestUsername(const QString &value) { setField(m_requestUsername, value); }
void ModalForgot::setRequestEmail(const QString &value) { setField(m_requestEmail, value); }
void ModalForgot::setResetUsername(const QString &value) { setField(m_resetUsername, value); }
void ModalForgot::setResetCode(const QString &value) { setField(m_resetCode, value); }

void ModalForgot::selectTab(int index)
{
    if (index < 0 || index > 1 || index == m_selectedTab)
        return;
    m_selectedTab = index;
    emit selectedTabChanged();
}

void ModalForgot::doForgot()
{
    if (!application)
        return;
    if (!isValidCodeRequest(m_requestUsername, m_requestEmail)) {
        application->showAlert(localize(QStringLiteral("account.reset_enter_nameoremail")));
        return;
    }
    application->setShowLoading(true);
    const QPointer<ModalForgot> self(this);
    callAMFMethod(QStringLiteral("TeskUser.requestResetCode"), {m_requestUsername, m_requestEmail},
                  [self](const AMFLoaderEventPtr &e) {
                      if (!self || !e || !self->application)
                          return;
                      self->application->setShowLoading(false);
                      if (!self->checkAMFErrors(*e))
                          return;
                      if (!e->success) {
                          self->application->showAlert(statusFalseText(e->errorString));
                          return;
                      }
                      self->setResetUsername(e->params.toMap().value(QStringLiteral("username")).toString());
                      self->setResetCode({});
                      self->selectTab(1);
                      self->application->showAlert(self->localize(QStringLiteral("account.reset_code_sent")));
                  });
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
    const QPointer<ModalForgot> self(this);
    callAMFMethod(QStringLiteral("TeskUser.loginWithCode"), {m_resetUsername, m_resetCode}, [self](const AMFLoaderEventPtr &e) {
        if (!self || !e || !self->application)
            return;
        AppContext *app = self->application;
        app->setShowLoading(false);
        if (!self->checkAMFErrors(*e))
            return;
        if (!e->success) {
            app->showAlert(statusFalseText(e->errorString));
            return;
        }
        const QVariantMap params = e->params.toMap();
        if (TeskUser *user = self->user())
            user->setUserData(params.value(QStringLiteral("user")).toMap(),
                              params.value(QStringLiteral("sessionid")).toString());
        const QString cancel = self->localize(QStringLiteral("misc.cancel"));
        const QPointer<AppContext> appGuard(app);
        app->showAlertWithTitle(self->localize(QStringLiteral("account.one_time_login_title")),
                                self->localize(QStringLiteral("account.one_time_login_desc")),
                                {self->localize(QStringLiteral("account.resetpass")), cancel},
                                [appGuard, cancel](const QString &label) {
                                    if (appGuard && label != cancel)
                                        appGuard->showAccount();
                                });
        self->closeModal();
    });
    setResetCode({});
}
