/*
 * Forwards each request to one of four parts handed in from outside: stores, navigation, pop-ups
 * and picture caches. Each call tests its part's pointer first, so a missing part turns the call
 * into a no-op or gives a null, false or empty result. Nothing is queued: a call made before its
 * part is set is lost and is not replayed later.
 */
#include "ui/base/AppContext.h"

#include "ui/components/PictureCaches.h"

AppContext::AppContext(QObject *parent)
    : QObject(parent)
{
}

void AppContext::setPictures(PictureCaches *pictures)
{
    // Held in a QPointer, so pictures() gives null once the caches are destroyed. The other three
    // parts are plain pointers and must outlive their use here. The assignment needs the complete
    // PictureCaches type, which the header only forward-declares.
    m_pictures = pictures;
}

// These four ask the stores on every call and keep no copy, so an object that the stores have
// since replaced is picked up at the next call.
TeskDB *AppContext::database() const { return m_stores ? m_stores->database() : nullptr; }
TeskUser *AppContext::user() const { return m_stores ? m_stores->user() : nullptr; }
QRStore *AppContext::qrStore() const { return m_stores ? m_stores->qrStore() : nullptr; }
AMFLoader *AppContext::amfLoader() const { return m_stores ? m_stores->amfLoader() : nullptr; }

PictureCaches *AppContext::pictures() const { return m_pictures; }
QString AppContext::logoCacheDirectory() const
{
    return m_pictures ? m_pictures->logoCacheDirectory() : QString();
}

QString AppContext::cardCacheDirectory() const
{
    return m_pictures ? m_pictures->cardCacheDirectory() : QString();
}

QVariant AppContext::getApplicationData(const QString &key)
{
    // Without stores the result is an invalid QVariant, so callers that need a default should test
    // isValid().
    return m_stores ? m_stores->getApplicationData(key) : QVariant();
}

void AppContext::setApplicationData(const QString &key, const QVariant &value, bool flushData)
{
    if (m_stores)
        m_stores->setApplicationData(key, value, flushData);
}

TeskAlert *AppContext::showAlert(const QString &message, const QStringList &buttons, AlertCallback callBack)
{
    // The null title stands for an alert without one; both forms share the path below.
    return showAlertWithTitle(QString(), message, buttons, std::move(callBack));
}

TeskAlert *AppContext::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                          AlertCallback callBack)
{
    // Without pop-ups the callback is dropped uncalled, so a caller must not rely on it to
    // continue its work; the null result is the sign of this.
    return m_popUps ? m_popUps->showAlertWithTitle(title, message, buttons, std::move(callBack)) : nullptr;
}

// The button list is accepted but not passed on; only the message and the callback reach the
// pop-ups.
QQuickItem *AppContext::showToast(const QString &message, const QStringList &, std::function<void()> callBack)
{
    return m_popUps ? m_popUps->showToast(message, std::move(callBack)) : nullptr;
}

void AppContext::showModal(TeskModal *modal)
{
    // Without pop-ups the modal is neither shown nor deleted here, so it remains with the caller.
    if (m_popUps)
        m_popUps->showModal(modal);
}

void AppContext::setShowLoading(bool show)
{
    if (m_popUps)
        m_popUps->setShowLoading(show);
}

bool AppContext::loadingShown() const { return m_popUps && m_popUps->loadingShown(); }
TeskModalContainer *AppContext::popUpLayer() const { return m_popUps ? m_popUps->popUpLayer() : nullptr; }

void AppContext::showHome()
{
    if (m_navigation)
        m_navigation->showHome();
}

void AppContext::showSeries(TeskSeries *series)
{
    if (m_navigation)
        m_navigation->showSeries(series);
}

void AppContext::showSet(TeskSet *set)
{
    if (m_navigation)
        m_navigation->showSet(set);
}

void AppContext::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    if (m_navigation)
        m_navigation->showCard(card, list);
}

void AppContext::showAccount()
{
    if (m_navigation)
        m_navigation->showAccount();
}

void AppContext::showLoginDialog()
{
    if (m_navigation)
        m_navigation->showLoginDialog();
}

void AppContext::showSplash(const QString &status)
{
    if (m_navigation)
        m_navigation->showSplash(status);
}

void AppContext::hideSplash()
{
    if (m_navigation)
        m_navigation->hideSplash();
}

void AppContext::toggleMenu()
{
    if (m_navigation)
        m_navigation->toggleMenu();
}

void AppContext::enableMenu()
{
    if (m_navigation)
        m_navigation->enableMenu();
}

void AppContext::disableMenu()
{
    // The request is not remembered: a menu disabled before navigation is set will not be disabled
    // once it arrives.
    if (m_navigation)
        m_navigation->disableMenu();
}

void AppContext::replaceTextureCaches()
{
    if (m_stores)
        m_stores->replaceTextureCaches();
}

void AppContext::signOutLocally()
{
    if (m_stores)
        m_stores->signOutLocally();
}
