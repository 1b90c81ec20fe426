#pragma once

#include "core/AppValue.h"
#include "core/EventDispatcher.h"

#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The entry object: makes the window that stands for the display framework, with the
// application's root item in it, and keeps it in step with the application's activation.
// The root item is made once for the whole run; after a fatal scene-graph error the next
// activation makes a new window and moves the same root into it.
class ApplicationWrapper : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString APPLICATION_ACTIVATED = QStringLiteral("application_activated");
    static inline const QString APPLICATION_DEACTIVATED = QStringLiteral("application_dractivated");
    static inline AppValue<bool> APPLICATION_ACTIVE{false};

    enum class DisplayState { None, Running, Stopped, Failed };

    explicit ApplicationWrapper(QObject *parent = nullptr);
    ~ApplicationWrapper() override;

    // Joins the native stage: the runtime has started and the wrapper may show the app.
    void start();

    QQuickWindow *displayFramework() const;
    DisplayState displayState() const { return m_state; }
    QQuickItem *root() const;
    QQmlEngine *engine();
    int displaysCreated() const { return m_displaysCreated; }

protected:
    virtual void onAddedToStage();
    virtual QImage getSplashBitmap();
    virtual void initializeWorker();
    virtual void intializeExtensions();
    virtual void createDisplay();
    virtual void onDisplayRootCreated();
    virtual void onDisplayFatalError(const QString &message);
    // The root item of the display list, made once (the application class).
    virtual QQuickItem *createRoot(QQmlEngine *engine);
    virtual void onApplicationDeactivated();
    virtual void onApplicationActivated();
    virtual void onApplicationExiting();
    virtual void onStageResize();
    virtual void updateStageSize();
    // 540×960 on desktop; phones use the whole screen.
    virtual QSize desktopStageSize() const { return {540, 960}; }

    bool _delayDisplay = false;
    bool _executeInBackground = false;
    QImage splashBitmap;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    DisplayState m_state = DisplayState::None;
    bool m_joined = false;
    int m_displaysCreated = 0;
};
