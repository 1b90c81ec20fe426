#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "core/ScreenNavigatorBase.h"

// The base of every screen: turns the navigator's changes of its active screen and the
// application's activation into a shown / hidden and active / inactive lifecycle.
class OrvendiScreen : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base class")
    Q_PROPERTY(bool isShown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool isActive READ active NOTIFY activeChanged)
    Q_PROPERTY(QString screenID READ screenID NOTIFY screenIDChanged)

public:
    explicit OrvendiScreen(QQuickItem *parent = nullptr);
    ~OrvendiScreen() override;

    // The navigator that owns the screen gives it its id; an empty id means it let go.
    void setOwner(ScreenNavigatorBase *navigator, const QString &screenID);
    void releaseFromOwner();

    QString screenID() const { return m_screenID; }
    bool shown() const { return isShown; }
    bool active() const { return isActive; }

    int screenStageWidth() const { return stageWidth; }
    int screenStageHeight() const { return stageHeight; }

signals:
    void shownChanged();
    void activeChanged();
    void screenIDChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // One-time set-up, when the screen first gets its owner. Overrides call the base first.
    virtual void initialize();
    virtual void screen_addedToStageHandler();
    virtual void onStageResize();
    virtual void onNavigationChange();
    virtual void onScreenShown();
    virtual void onScreenHidden();
    virtual void onScreenActivated();
    virtual void onScreenDeactivated();
    virtual void addBasicListeners();
    virtual void removeBasicListeners();

    ScreenNavigatorBase *owner() const { return m_owner; }

    int stageWidth = 0;
    int stageHeight = 0;
    bool isShown = false;
    bool isActive = false;

private:
    void setActiveFlag(bool active);

    QPointer<ScreenNavigatorBase> m_owner;
    QString m_screenID;
    bool m_initialized = false;
    QList<QMetaObject::Connection> m_basicListeners;
};
