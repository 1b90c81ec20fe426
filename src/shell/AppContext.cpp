/*
 * Gives screens, dialogs and bars one object through which to reach the application. It keeps no
 * state beyond a reference to the application: the stores and the client are read from AppState,
 * and the remaining calls go straight to the method of the same name. A change in behaviour
 * therefore belongs in the application, while a new operation needs a forwarder here too.
 */
#include "shell/AppContext.h"

#include "Mirabind.h"

// The application is also the QObject parent, so it deletes the context with its other children.
// That is why a plain reference is enough, and why nobody else should delete it.
AppContext::AppContext(Mirabind &app)
    : QObject(&app)
    , m_app(app)
{
}

// Read afresh on each call, so a store that is replaced in AppState is seen at the next call.
// Callers that keep the returned pointer do not follow such a change.
TeskDB *AppContext::database() const { return AppState::database; }
TeskUser *AppContext::user() const { return AppState::user; }
QRStore *AppContext::qrStore() const { return AppState::qrStore; }
AMFLoader *AppContext::amfLoader() const { return AppState::amfLoader; }

QVariant AppContext::getApplicationData(const QString &key) { return m_app.getApplicationData(key); }

void AppContext::setApplicationData(const QString &key, const QVariant &value, bool flushData)
{
    m_app.setApplicationData(key, value, flushData);
}

TeskAlert *AppContext::showAlert(const QString &message, const QStringList &buttons, AlertCallback callBack)
{
    return m_app.showAlert(message, buttons, std::move(callBack));
}

TeskAlert *AppContext::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                          AlertCallback callBack)
{
    return m_app.showAlertWithTitle(title, message, buttons, std::move(callBack));
}

QQuickItem *AppContext::showToast(const QString &message, const QStringList &buttons, std::function<void()> callBack)
{
    return m_app.showToast(message, buttons, std::move(callBack));
}

void AppContext::showModal(TeskModal *modal) { m_app.showModal(modal); }
void AppContext::setShowLoading(bool show) { m_app.setShowLoading(show); }
bool AppContext::loadingShown() const { return m_app.loadingShown(); }
TeskModalContainer *AppContext::popUpLayer() const { return m_app.popUpLayer(); }

void AppContext::showHome() { m_app.showHome(); }
void AppContext::showSeries(TeskSeries *series) { m_app.showSeries(series); }
void AppContext::showSet(TeskSet *set) { m_app.showSet(set); }
void AppContext::showCard(TeskCard *card, const QList<TeskCard *> &list) { m_app.showCard(card, list); }
void AppContext::showAccount() { m_app.showAccount(); }
void AppContext::showLoginDialog() { m_app.showLoginDialog(); }
void AppContext::showSplash(const QString &status) { m_app.showSplash(status); }
void AppContext::hideSplash() { m_app.hideSplash(); }
void AppContext::toggleMenu() { m_app.toggleMenu(); }
void AppContext::enableMenu() { m_app.enableMenu(); }
void AppContext::disableMenu() { m_app.disableMenu(); }

void AppContext::replaceTextureCaches() { m_app.replaceTextureCaches(); }
void AppContext::signOutLocally() { m_app.signOutLocally(); }
