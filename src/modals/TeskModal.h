#pragma once

#include "core/EventDispatcher.h"
#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"
#include "ui/base/AppContext.h"
#include "ui/base/LocalizedText.h"
#include "ui/base/ViewBase.h"

#include <QPointer>
#include <QQuickItem>
#include "ui/components/PictureCaches.h"

#include <QtQml/qqmlregistration.h>

class TeskModalContainer;

// The base of every dialog: 0.9 of the stage wide, sized at its first showing; the closing
// protocol (kept for reuse, or disposed); the texts that follow the language; and remote calls
// whose callbacks clear the loading overlay themselves. Its view puts its content in a
// TeskModalFrame, which draws the panel and the close button.
class TeskModal : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hideClose MEMBER _hideClose NOTIFY flagsChanged)
    Q_PROPERTY(bool disposeOnClose MEMBER _disposeOnClose NOTIFY flagsChanged)
    Q_PROPERTY(bool blockClose MEMBER _blockClose NOTIFY flagsChanged)
    Q_PROPERTY(bool containerHasSkin MEMBER _containerHasSkin NOTIFY flagsChanged)
    Q_PROPERTY(bool darkClose MEMBER _darkClose NOTIFY flagsChanged)
    Q_PROPERTY(bool canClose READ canClose NOTIFY canCloseChanged)
    Q_PROPERTY(qreal contentWidth READ getContentWidth NOTIFY builtChanged)
    Q_PROPERTY(qreal cornerSize READ cornerSize NOTIFY builtChanged)
    Q_PROPERTY(bool built READ isBuilt NOTIFY builtChanged)
    Q_PROPERTY(QString closeIcon READ closeIcon NOTIFY builtChanged)
    // What the picture views the screen or dialog shows are handed (from its context).
    Q_PROPERTY(PictureCaches *pictures READ pictures NOTIFY contextChanged)

public:
    static inline const QString CLOSE = QStringLiteral("close");

    explicit TeskModal(QQuickItem *parent = nullptr);
    ~TeskModal() override;

    // What the dialog is handed when it is shown (or by whoever makes it): the stores, the
    // client, the navigation and the pop-ups.
    void setContext(AppContext *context);
    AppContext *context() const { return application; }
    PictureCaches *pictures() const { return viewBase.pictures(); }

    // The dialog's own events ("close").
    EventDispatcher *events() { return &m_events; }

    Q_INVOKABLE virtual void closeModal(bool tween = true, bool forceClose = false);
    // Not blocked, and no call of its own in flight.
    bool canClose() const;
    bool isBuilt() const { return m_built; }
    qreal getContentWidth() const { return contentWidth; }
    // The corner size R of the panel: round(0.1 × stage width).
    static qreal cornerSize();
    // The atlas name of the close button's cross.
    QString closeIcon() const { return closeButtonTexture(); }

    QString localize(const QString &key, const QString &defaultValue = {}) const;
    void registerLocalizedTextField(LocalizedText *txt, const QString &key, const QString &fontKey = {});
    void registerLocalizedButton(LocalizedText *btn, const QString &key, const QString &fontKey = {},
                                 const QString &fontKeySelected = {});
    void registerLocalizedInput(LocalizedText *txt, const QString &key, const QString &fontKey = {});

    // The outcome goes to the callback as it came, with the overlay still up.
    AMFLoaderRequestPtr callAMFMethod(const QString &method, const QVariantList &params = {},
                                      RemoteCalls::Callback callback = {});
    // The overlay goes down and the answer goes to the reply once checked (a logout flag is
    // left to the global handling).
    AMFLoaderRequestPtr callAMFMethod(const QString &method, const QVariantList &params, RemoteCalls::Reply reply);
    bool checkAMFErrors(const AMFLoaderEvent &e) const;

    // Closes and lets go of the dialog for good; outcomes that come later never reach it.
    virtual void dispose();
    bool isDisposed() const { return m_disposed; }

    // The pop-up layer tells the dialog when it joins and leaves it.
    void joinLayer(TeskModalContainer *layer);
    void leaveLayer();
    TeskModalContainer *layer() const;

signals:
    void contextChanged();
    void flagsChanged();
    void canCloseChanged();
    void builtChanged();
    // "close" for the views.
    void closed();

protected:
    // The build, at the first showing. Overrides call the base first, then add their content.
    virtual void initialize();
    // Taps on the panel stay with the dialog, never reaching the backdrop below.
    void mousePressEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    virtual void onAddedToStage();
    virtual void onRemovedFromStage();
    virtual QString closeButtonTexture() const { return QStringLiteral("icon-close"); }
    Q_INVOKABLE virtual void onTapClose();
    virtual void onLanguageChanged();
    void createAMFListeners(EventDispatcher::Listener targetMethod = {});
    void destroyAMFListeners();
    virtual void onAMFData(const Event &e);
    virtual void onAMFError(const Event &e);
    virtual void onAMFTimeout(const Event &e);

    // The context, pictures, texts and calls, shared with the screen base.
    ViewBase viewBase;
    const QPointer<AppContext> &application;
    LocalizationRegistry &localizationRegistry;

    bool _hideClose = false;
    bool _disposeOnClose = false;
    bool _blockClose = false;
    bool _containerHasSkin = true;
    // The close button's dark form, for a dialog that lies over a picture: a white cross on a
    // dark disc, seen on light and dark pictures alike.
    bool _darkClose = false;
    // The context's stores; none without a context.
    TeskDB *database() const { return viewBase.database(); }
    TeskUser *user() const { return viewBase.user(); }

    qreal contentWidth = 0;

private:
    EventDispatcher m_events;
    QPointer<TeskModalContainer> m_layer;
    bool m_built = false;
    bool m_disposed = false;
};
