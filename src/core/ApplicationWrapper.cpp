#include "core/ApplicationWrapper.h"

#include "core/ActivationTracker.h"
#include "core/BaseApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>


ApplicationWrapper::ApplicationWrapper(QObject *parent)
    : EventDispatcher(parent)
{
    // A QThread worker never runs this constructor, so initializeWorker has no caller here.
    ActivationTracker *tracker = ActivationTracker::instance();
    intializeExtensions();
    connect(tracker, &ActivationTracker::activated, this, &ApplicationWrapper::onApplicationActivated);
    connect(tracker, &ActivationTracker::deactivated, this, &ApplicationWrapper::onApplicationDeactivated);
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ApplicationWrapper::onApplicationExiting);
    // The version comes from the build (CMake's project version) through the application object.
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        BaseApplication::APPVERSION = version;
}

ApplicationWrapper::~ApplicationWrapper()
{
    // The root belongs to the engine's component; it goes before the window and the engine.
    delete m_root.data();
    m_window.reset();
    m_engine.reset();
}

void ApplicationWrapper::start()
{
    if (m_joined)
        return;
    m_joined = true;
    onAddedToStage();
}

QQuickWindow *ApplicationWrapper::displayFramework() const
{
    return m_window.get();
}

QQuickItem *ApplicationWrapper::root() const
{
    return m_root;
}

QQmlEngine *ApplicationWrapper::engine()
{
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    return m_engine.get();
}

void ApplicationWrapper::onAddedToStage()
{
    splashBitmap = getSplashBitmap();
    if (m_window && m_state == DisplayState::Running)
        return;
    if (APPLICATION_ACTIVE) {
        createDisplay();
        return;
    }
    const QPointer<ApplicationWrapper> self(this);
    // On an active, idle tracker this runs at once. Otherwise the activated signal comes first and
    // finds no delayed display, and then this work makes one; the state check keeps it from making
    // a second window if one exists by then.
    ActivationTracker::instance()->runWhenActive([self] {
        if (self && self->m_state == DisplayState::None)
            self->createDisplay();
    });
}

QImage ApplicationWrapper::getSplashBitmap()
{
    return {};
}

void ApplicationWrapper::initializeWorker() {}

void ApplicationWrapper::intializeExtensions() {}

void ApplicationWrapper::createDisplay()
{
    _delayDisplay = false;
    auto window = std::make_unique<QQuickWindow>();
    window->setTitle(QStringLiteral("Mirabind"));
    window->setColor(Qt::black);
#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
    window->setFlag(Qt::MaximizeUsingFullscreenGeometryHint);
#else
    window->resize(desktopStageSize());
#endif
    connect(window.get(), &QQuickWindow::sceneGraphError, this,
            [this](QQuickWindow::SceneGraphError, const QString &message) { onDisplayFatalError(message); });
    connect(window.get(), &QWindow::widthChanged, this, &ApplicationWrapper::onStageResize);
    connect(window.get(), &QWindow::heightChanged, this, &ApplicationWrapper::onStageResize);
    m_window = std::move(window);
    ++m_displaysCreated;
    // Set before the window is shown, because updateStageSize() ignores size changes in any other
    // state.
    m_state = DisplayState::Running;
    APPLICATION_ACTIVE = true;

#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
    m_window->showFullScreen();
#else
    m_window->show();
#endif
    // A root kept from a failed window is used again; it still goes through
    // onDisplayRootCreated(), which fits it to the new window.
    if (!m_root)
        m_root = createRoot(engine());
    if (m_root) {
        m_root->setParentItem(m_window->contentItem());
        onDisplayRootCreated();
    }
}

QQuickItem *ApplicationWrapper::createRoot(QQmlEngine *)
{
    return new BaseApplication();
}

void ApplicationWrapper::onDisplayRootCreated()
{
    _delayDisplay = false;
    updateStageSize();
}

void ApplicationWrapper::onDisplayFatalError(const QString &message)
{
    qWarning("ApplicationWrapper: the display failed (%s); a new one comes at the next activation",
             qPrintable(message));
    // Detached first, so that the root stays behind when the window goes and can move to the next
    // one.
    if (m_root)
        m_root->setParentItem(nullptr);
    if (m_window) {
        // Hiding the window or a late error must not call back into this wrapper.
        m_window->disconnect(this);
        m_window->hide();
        // Not deleted inside its own signal.
        m_window.release()->deleteLater();
    }
    m_state = DisplayState::Failed;
    _delayDisplay = true;
}

void ApplicationWrapper::onApplicationDeactivated()
{
    APPLICATION_ACTIVE = false;
    if (m_window && m_state == DisplayState::Running)
        m_state = DisplayState::Stopped;
    dispatchEvent(APPLICATION_DEACTIVATED);
}

void ApplicationWrapper::onApplicationActivated()
{
    APPLICATION_ACTIVE = true;
    // createDisplay() clears the flag, so one failure leads to one new window. Listeners hear of
    // the activation only after the display is back.
    if (_delayDisplay)
        createDisplay();
    else if (m_window && m_state == DisplayState::Stopped)
        m_state = DisplayState::Running;
    dispatchEvent(APPLICATION_ACTIVATED);
}

void ApplicationWrapper::onApplicationExiting() {}

void ApplicationWrapper::onStageResize()
{
    updateStageSize();
}

void ApplicationWrapper::updateStageSize()
{
    if (!m_window || m_state != DisplayState::Running || !m_root)
        return;
    const QSizeF size = m_window->size();
    // A resize of both width and height arrives here twice; the second call finds the size already
    // set.
    if (m_root->size() == size)
        return;
    m_root->setSize(size);
}
