#include "ui/base/AppContext.h"

#include "ui/components/PictureCaches.h"

namespace {
// An operation the application has not handed in does nothing and gives nothing.
template <typename Result, typename Function, typename... Args>
Result run(const Function &function, Args &&...args)
{
    if (!function)
        return Result();
    return function(std::forward<Args>(args)...);
}
} // namespace

AppContext::AppContext(QObject *parent)
    : QObject(parent)
{
}

void AppContext::setPictures(PictureCaches *pictures)
{
    m_pictures = pictures;
}

TeskDB *AppContext::database() const { return run<TeskDB *>(m_stores.database); }
TeskUser *AppContext::user() const { return run<TeskUser *>(m_stores.user); }
QRStore *AppContext::qrStore() const { return run<QRStore *>(m_stores.qrStore); }
AMFLoader *AppContext::amfLoader() const { return run<AMFLoader *>(m_stores.amfLoader); }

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
    return run<QVariant>(m_operations.getApplicationData, key);
}

void AppContext::setApplicationData(const QString &key, const QVariant &value, bool flushData)
{
    run<void>(m_operations.setApplicationData, key, value, flushData);
}

TeskAlert *AppContext::showAlert(const QString &message, const QStringList &buttons, AlertCallback callBack)
{
    return showAlertWithTitle(QString(), message, buttons, std::move(callBack));
}

TeskAlert *AppContext::showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                          AlertCallback callBack)
{
    return run<TeskAlert *>(m_operations.showAlertWithTitle, title, message, buttons, std::move(callBack));
}

QQuickItem *AppContext::showToast(const QString &message, const QStringList &buttons, std::function<void()> callBack)
{
    return run<QQuickItem *>(m_operations.showToast, message, buttons, std::move(callBack));
}

void AppContext::showModal(TeskModal *modal) { run<void>(m_operations.showModal, modal); }
void AppContext::setShowLoading(bool show) { run<void>(m_operations.setShowLoading, show); }
bool AppContext::loadingShown() const { return run<bool>(m_operations.loadingShown); }
TeskModalContainer *AppContext::popUpLayer() const { return run<TeskModalContainer *>(m_operations.popUpLayer); }

void AppContext::showHome() { run<void>(m_operations.showHome); }
void AppContext::showSeries(TeskSeries *series) { run<void>(m_operations.showSeries, series); }
void AppContext::showSet(TeskSet *set) { run<void>(m_operations.showSet, set); }
void AppContext::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    run<void>(m_operations.showCard, card, list);
}
void AppContext::showAccount() { run<void>(m_operations.showAccount); }
void AppContext::showLoginDialog() { run<void>(m_operations.showLoginDialog); }
void AppContext::showSplash(const QString &status) { run<void>(m_operations.showSplash, status); }
void AppContext::hideSplash() { run<void>(m_operations.hideSplash); }
void AppContext::toggleMenu() { run<void>(m_operations.toggleMenu); }
void AppContext::enableMenu() { run<void>(m_operations.enableMenu); }
void AppContext::disableMenu() { run<void>(m_operations.disableMenu); }

void AppContext::replaceTextureCaches() { run<void>(m_operations.replaceTextureCaches); }
void AppContext::signOutLocally() { run<void>(m_operations.signOutLocally); }
