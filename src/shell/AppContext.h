#pragma once

#include "ui/Overlays.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

class AMFLoader;
class Mirabind;
class QRStore;
class TeskAlert;
class TeskCard;
class TeskDB;
class TeskModal;
class TeskModalContainer;
class TeskSeries;
class TeskSet;
class TeskUser;

// What a screen, dialog or bar gets from the application: its data store, the stores and the
// client, and the navigation and pop-up operations under the names the application has for them.
// The shell sets it on a screen when the screen table makes it, on a dialog when it is shown.
class AppContext : public QObject
{
    Q_OBJECT

public:
    using AlertCallback = Overlays::AlertCallback;

    explicit AppContext(Mirabind &app);

    // The stores and the client the application holds now.
    TeskDB *database() const;
    TeskUser *user() const;
    QRStore *qrStore() const;
    AMFLoader *amfLoader() const;

    QVariant getApplicationData(const QString &key);
    void setApplicationData(const QString &key, const QVariant &value, bool flushData = true);

    TeskAlert *showAlert(const QString &message, const QStringList &buttons = {}, AlertCallback callBack = {});
    TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons = {},
                                  AlertCallback callBack = {});
    QQuickItem *showToast(const QString &message, const QStringList &buttons = {}, std::function<void()> callBack = {});
    void showModal(TeskModal *modal);
    void setShowLoading(bool show);
    bool loadingShown() const;
    TeskModalContainer *popUpLayer() const;

    void showHome();
    void showSeries(TeskSeries *series);
    void showSet(TeskSet *set);
    void showCard(TeskCard *card, const QList<TeskCard *> &list = {});
    void showAccount();
    void showLoginDialog();
    void showSplash(const QString &status = QStringLiteral("Loading..."));
    void hideSplash();
    void toggleMenu();
    void enableMenu();
    void disableMenu();

    void replaceTextureCaches();
    void signOutLocally();

private:
    Mirabind &m_app;
};
