#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class TeskAlert;
class TeskModal;
class TeskModalContainer;

// What appears above the screens: alerts, toasts and dialogs in the pop-up layer, and the
// loading overlay. The shell's overlays implement it.
class PopUps
{
public:
    // The label of the alert button that was chosen.
    using AlertCallback = std::function<void(const QString &label)>;

    virtual TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                          AlertCallback callBack) = 0;
    virtual QQuickItem *showToast(const QString &message, std::function<void()> callBack) = 0;
    virtual void showModal(TeskModal *modal) = 0;
    // Not counted: one false takes the overlay down after any number of trues.
    virtual void setShowLoading(bool show) = 0;
    virtual bool loadingShown() const = 0;
    virtual TeskModalContainer *popUpLayer() const = 0;

protected:
    ~PopUps() = default;
};
