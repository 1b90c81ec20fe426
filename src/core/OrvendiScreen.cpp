/*
 * Derives one screen's shown and active states from its navigator and from the activation tracker.
 * The first setOwner call with a navigator runs initialize, which subscribes to the navigator's
 * changes; onNavigationChange then compares the active id with the screen's own and shows or hides
 * it. Activation and window size are listened to only while the screen is shown, so a hidden
 * screen does not turn active along with the application.
 */
#include "core/OrvendiScreen.h"

#include "core/ActivationTracker.h"
#include "core/ScreenNavigatorBase.h"

#include <QQuickWindow>

OrvendiScreen::OrvendiScreen(QQuickItem *parent)
    : QQuickItem(parent)
{
}

OrvendiScreen::~OrvendiScreen()
{
    for (const auto &c : std::as_const(m_basicListeners))
        disconnect(c);
}

void OrvendiScreen::setOwner(ScreenNavigatorBase *navigator, const QString &screenID)
{
    // The owner and the id are in place before initialize() runs, since it connects to m_owner.
    // m_initialized keeps a later call from connecting a second time.
    m_owner = navigator;
    if (m_screenID != screenID) {
        m_screenID = screenID;
        emit screenIDChanged();
    }
    if (!m_initialized && navigator) {
        m_initialized = true;
        initialize();
    }
}

void OrvendiScreen::releaseFromOwner()
{
    if (!m_screenID.isEmpty()) {
        m_screenID.clear();
        emit screenIDChanged();
    }
    // Called directly, as the navigator need not signal a release. With the id now empty, a shown
    // screen is hidden at once.
    onNavigationChange();
}

void OrvendiScreen::initialize()
{
    if (m_owner)
        connect(m_owner, &ScreenNavigatorBase::changed, this, &OrvendiScreen::onNavigationChange);
}

void OrvendiScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The same change also arrives with a null window when the item leaves its scene; the last
    // known size is then kept.
    if (change == ItemSceneChange && value.window)
        screen_addedToStageHandler();
}

void OrvendiScreen::screen_addedToStageHandler()
{
    if (QQuickWindow *stage = window()) {
        stageWidth = stage->width();
        stageHeight = stage->height();
    }
}

void OrvendiScreen::onStageResize()
{
    QQuickWindow *stage = window();
    if (!stage)
        return;
    if (stage->width() != stageWidth || stage->height() != stageHeight) {
        stageWidth = stage->width();
        stageHeight = stage->height();
    }
}

void OrvendiScreen::onNavigationChange()
{
    // m_owner clears itself when the navigator is destroyed, which then reads as no active screen.
    const QString activeID = m_owner ? m_owner->activeScreenID() : QString();
    if (!m_screenID.isEmpty() && activeID == m_screenID && !isShown)
        onScreenShown();
    else if (!m_screenID.isEmpty() && activeID != m_screenID && isShown)
        onScreenHidden();
    else if (m_screenID.isEmpty() && isShown)
        onScreenHidden();
}

void OrvendiScreen::onScreenShown()
{
    if (isShown)
        return;
    // Listeners and flag are set before the signal, so its handlers find the screen already shown.
    // Showing also marks it active without asking the tracker.
    addBasicListeners();
    isShown = true;
    emit shownChanged();
    onScreenActivated();
}

void OrvendiScreen::onScreenHidden()
{
    if (!isShown)
        return;
    // Removed first, so that a late activation cannot mark a hidden screen active.
    removeBasicListeners();
    isShown = false;
    emit shownChanged();
    onScreenDeactivated();
}

void OrvendiScreen::onScreenActivated()
{
    setActiveFlag(true);
}

void OrvendiScreen::onScreenDeactivated()
{
    setActiveFlag(false);
}

void OrvendiScreen::setActiveFlag(bool active)
{
    // Navigation and application activation both end here, so a repeated state must not signal
    // again.
    if (isActive == active)
        return;
    isActive = active;
    emit activeChanged();
}

void OrvendiScreen::addBasicListeners()
{
    ActivationTracker *native = ActivationTracker::instance();
    m_basicListeners << connect(native, &ActivationTracker::activated, this, [this] { onScreenActivated(); });
    m_basicListeners << connect(native, &ActivationTracker::deactivated, this, [this] { onScreenDeactivated(); });
    // Without a window at this moment only the activation listeners are made.
    if (QQuickWindow *stage = window()) {
        m_basicListeners << connect(stage, &QWindow::widthChanged, this, &OrvendiScreen::onStageResize);
        m_basicListeners << connect(stage, &QWindow::heightChanged, this, &OrvendiScreen::onStageResize);
    }
}

void OrvendiScreen::removeBasicListeners()
{
    for (const auto &c : std::as_const(m_basicListeners))
        disconnect(c);
    m_basicListeners.clear();
}
