#pragma once

#include "ui/base/PopUps.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <functional>

class AppContext;
class QQuickItem;
class TeskAlert;
class TeskModal;
class TeskModalContainer;

// The layers above the screens: alerts, toasts and dialogs live in the pop-up layer, the loading
// overlay beside it. The pop-up layer is raised above the overlay before each pop-up; showing the
// overlay raises it again. The application object owns this and forwards its pop-up operations.
class Overlays : public QObject, public PopUps
{
    Q_OBJECT

public:
    using AlertCallback = PopUps::AlertCallback;

    // Both layers are declared by the view of root, the application item, and fill its stage.
    // A dialog shown here is handed the context.
    Overlays(QQuickItem *root, AppContext *context);

    // The layers as declared; each joins when it is set up (the overlay at its first showing
    // if that comes first).
    void setDeclaredLayers(TeskModalContainer *popUpLayer, QQuickItem *loadingOverlay);
    void setUpPopUpLayer();
    void setUpLoadingOverlay();
    // Sizes both layers to the stage.
    void fit();

    TeskAlert *showAlertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                  AlertCallback callBack) override;
    QQuickItem *showToast(const QString &message, std::function<void()> callBack) override;
    void showModal(TeskModal *modal) override;
    // Not counted: one false takes the overlay down after any number of trues.
    void setShowLoading(bool show) override;
    bool loadingShown() const override;

    TeskModalContainer *popUpLayer() const override;
    QQuickItem *loadingOverlay() const;

private:
    void raisePopUpLayer();
    QSizeF stageSize() const;

    // Bottom to top: the navigator, the drawer, then these two (whose order the raising swaps),
    // then the splash.
    static constexpr qreal Z_POPUP_LAYER = 2;
    static constexpr qreal Z_LOADING_OVERLAY = 3;

    QQuickItem *m_root;
    AppContext *m_context;
    QPointer<TeskModalContainer> m_declaredPopUpLayer;
    QPointer<QQuickItem> m_declaredLoadingOverlay;
    QPointer<TeskModalContainer> m_popUpLayer;
    QPointer<QQuickItem> m_loadingOverlay;
};
