#pragma once

#include "core/OrvendiScreen.h"
#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"
#include "ui/base/AppContext.h"
#include "ui/base/LocalizedText.h"
#include "ui/base/ScreenIds.h"
#include "ui/base/ViewBase.h"

#include <QColor>
#include <QPointer>
#include "ui/components/PictureCaches.h"

#include <QtQml/qqmlregistration.h>


// The base of the application's screens: a solid background, the content below the status bar,
// the texts that follow the interface language, and remote calls with the shared outcome check.
// Children are stacked in a column that starts below the status bar.
class TeskScreen : public OrvendiScreen, public ScreenIds
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor backgroundColor READ backgroundQColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(qreal contentWidth READ getContentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(qreal contentHeight READ getContentHeight NOTIFY contentSizeChanged)
    Q_PROPERTY(qreal topInset READ topInset NOTIFY contentSizeChanged)
    // What the picture views the screen or dialog shows are handed (from its context).
    Q_PROPERTY(PictureCaches *pictures READ pictures NOTIFY contextChanged)

public:

    explicit TeskScreen(QQuickItem *parent = nullptr);
    ~TeskScreen() override;

    // What the screen is handed by whoever makes it (the screen table): the stores, the client,
    // the navigation and the pop-ups. Set before the screen joins its navigator.
    void setContext(AppContext *context);
    AppContext *context() const { return application; }
    PictureCaches *pictures() const { return viewBase.pictures(); }

    // The screen's own events ("peek_menu", "BACK" ...), which the navigator maps.
    EventDispatcher *events() { return &m_events; }

    qreal getContentWidth() const { return contentWidth; }
    qreal getContentHeight() const { return contentHeight; }
    qreal topInset() const;

    QString localize(const QString &key, const QString &defaultValue = {}) const;
    void registerLocalizedTextField(LocalizedText *txt, const QString &key, const QString &fontKey = {});
    void registerLocalizedButton(LocalizedText *btn, const QString &key, const QString &fontKey = {},
                                 const QString &fontKeySelected = {});
    void registerLocalizedInput(LocalizedText *txt, const QString &key, const QString &fontKey = {});

    // The outcome goes to the callback as it came; the overlay is down by then.
    AMFLoaderRequestPtr callAMFMethod(const QString &method, const QVariantList &params = {},
                                      RemoteCalls::Callback callback = {});
    // The answer goes to the reply once checked (a logout flag signs out and shows home).
    AMFLoaderRequestPtr callAMFMethod(const QString &method, const QVariantList &params, RemoteCalls::Reply reply);
    bool checkAMFErrors(const AMFLoaderEvent &e) const;

    // Adds a child to the screen's column (the scroll screen puts content into its pane).
    virtual void addChild(QQuickItem *child);
    virtual void removeChild(QQuickItem *child, bool dispose = false);

signals:
    void contextChanged();
    void backgroundColorChanged();
    void contentSizeChanged();

protected:
    void initialize() override;
    virtual uint backgroundColor() const { return 0xFFFFFF; }
    virtual void onLanguageChanged();
    void createAMFListeners(EventDispatcher::Listener targetMethod = {});
    void destroyAMFListeners();
    virtual void onAMFData(const Event &e);
    virtual void onAMFError(const Event &e);
    virtual void onAMFTimeout(const Event &e);

    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

    // Items that lie on the screen but outside its column (its background, overlays of subclasses).
    void keepOutOfColumn(QQuickItem *item) { m_outOfColumn.append(item); }

    // The context's stores; none without a context.
    TeskDB *database() const { return viewBase.database(); }
    TeskUser *user() const { return viewBase.user(); }

    // The context, pictures, texts and calls, shared with the dialog base.
    ViewBase viewBase;
    const QPointer<AppContext> &application;
    qreal contentWidth = 0;
    qreal contentHeight = 0;
    LocalizationRegistry &localizationRegistry;

private:
    QColor backgroundQColor() const;

    EventDispatcher m_events;
    QList<QPointer<QQuickItem>> m_outOfColumn;
    bool m_built = false;
};
