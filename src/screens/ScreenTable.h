#pragma once

#include "core/ScreenNavigator.h"

#include <QList>
#include <QString>

#include <functional>

class AppContext;
class OrvendiScreen;

// One row per screen the application shows: its id, how it is made, its own transitions (Default
// for the navigator's), and the event of its own by which it leaves ("peek_menu" opens the menu
// instead; none for a screen that doesn't leave by itself). Every screen is made once at
// start-up, in the table's order, and reused.
struct ScreenRow
{
    QString id;
    std::function<OrvendiScreen *(QQuickItem *parent)> make;
    QString leaveEvent;
    ScreenNavigator::Transition pushTransition = ScreenNavigator::Transition::Default;
    ScreenNavigator::Transition popTransition = ScreenNavigator::Transition::Default;
};

const QList<ScreenRow> &screenTable();

// Makes every screen of the table on the navigator, hands it the application's context and wires
// its leave event: a "peek_menu" runs toggleMenu; any other pops the screen while it is the one
// shown. The listeners are tied to listenerContext.
void installScreens(ScreenNavigator *navigator, AppContext *context, QObject *listenerContext,
                    const std::function<void()> &toggleMenu);
