#pragma once

#include "core/ScreenNavigator.h"

#include <QList>
#include <QString>

#include <functional>

class AppContext;
class OrvendiScreen;

// One row per screen the application shows: its id, how it is made, its own transitions (Default
// for the navigator's), the event of its own by which it leaves ("peek_menu" opens the menu
// instead; none for a screen that doesn't leave by itself), and when it is made. Every screen is
// made once and reused: at start-up, in the table's order, when it is shown first or must hear
// events before it is shown (the series lists follow the catalogue's loads); the others the
// first time they are asked for, which keeps them off the start.
struct ScreenRow
{
    enum class Made { AtStart, OnFirstUse };

    QString id;
    // Made with the context it is handed next, for what it needs before that.
    std::function<OrvendiScreen *(QQuickItem *parent, AppContext *context)> make;
    QString leaveEvent;
    ScreenNavigator::Transition pushTransition = ScreenNavigator::Transition::Default;
    ScreenNavigator::Transition popTransition = ScreenNavigator::Transition::Default;
    Made made = Made::OnFirstUse;
};

const QList<ScreenRow> &screenTable();

// Registers every screen of the table on the navigator, making those made at start-up now, and
// hands each one the application's context and wires its leave event when it is made, before it
// joins the navigator: a "peek_menu" runs toggleMenu; any other pops the screen while it is the
// one shown. The listeners are tied to listenerContext.
void installScreens(ScreenNavigator *navigator, AppContext *context, QObject *listenerContext,
                    const std::function<void()> &toggleMenu);
