/*
 * Decides what a press of the back key does by working from the top layer down and stopping at the
 * first that applies: pop-up, open menu, previous screen, exit prompt. The collaborators are
 * optional, and a missing one is passed over.
 */
#include "shell/BackKey.h"

#include "core/ScreenNavigator.h"
#include "modals/TeskModalContainer.h"
#include "shell/MenuControl.h"
#include "ui/base/PopUps.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
bool isBackKey(const QKeyEvent *event)
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return event->key() == Qt::Key_Back;
#else
    // A desktop window has no back key of its own.
    return event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape;
#endif
}
} // namespace

BackKey::BackKey()
    : m_exitHandler([] { QCoreApplication::quit(); })
{
}

bool BackKey::take(QKeyEvent *event)
{
    if (isBackKey(event)) {
        event->accept();
        return true;
    }
    // An ignored key event can travel on to the parent item, so other keys still reach their
    // handlers.
    event->ignore();
    return false;
}

void BackKey::onBackPressed()
{
    // A dialog on top is asked to close; any other pop-up (an alert) keeps the key for itself.
    TeskModalContainer *layer = m_popUps ? m_popUps->popUpLayer() : nullptr;
    if (layer && layer->hasPopUp()) {
        layer->attemptPop();
        return;
    }
    // Must come after the dialog test: here something is shown that hasPopUp does not count, and
    // the press ends without touching the menu or screens beneath.
    if (layer && layer->count() > 0)
        return;
    if (m_menu && m_menu->isMenuOpen()) {
        m_menu->hideMenu();
        return;
    }
    ScreenNavigator *nav = m_navigator;
    // At depth 2 the pop leaves one screen; at depth 1 there is nothing to go back to, so the
    // prompt follows.
    if (nav && nav->depth() > 1) {
        nav->popScreen();
        return;
    }
    if (!m_popUps)
        return;
    m_popUps->showAlertWithTitle(QStringLiteral("Exit application"), QStringLiteral("Are you sure you want to exit?"),
                                 {QStringLiteral("Exit"), QStringLiteral("Cancel")}, [this](const QString &label) {
                                     if (label == QLatin1String("Exit") && m_exitHandler)
                                         m_exitHandler();
                                 });
}
