/*
 * Turns a fixed table of screens into registrations on a navigator. installScreens walks the rows
 * in order: a row made at start is built, given the context and added at once, while for the
 * others the navigator receives a factory that builds the screen later. If a row names a leave
 * event, a listener on the screen's own events ties it either to the menu toggle or to a pop.
 */
#include "screens/ScreenTable.h"

#include "objects/TeskDB.h"
#include "screens/ScreenAbout.h"
#include "screens/ScreenAccount.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenCollection.h"
#include "screens/ScreenQRCodes.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "screens/ScreenSettings.h"
#include "screens/ScreenSplash.h"
#include "screens/TeskScreen.h"

namespace {
// The card detail screen leaves by this event of its own.
const QString kCloseEvent = QStringLiteral("close");
} // namespace

const QList<ScreenRow> &screenTable()
{
    using T = ScreenNavigator::Transition;
    using P = QQuickItem *;
    using C = AppContext *;
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Rows that end after the leave event take the struct's defaults: the navigator's
    // own transitions and making on first use.
    static const QList<ScreenRow> rows = {
        {TeskScreen::SCREEN_SPLASH, [](P parent, C) { return ScreenSplash::create(parent); }, {}, T::Default,
         T::Default, ScreenRow::Made::AtStart},
        {TeskScreen::SCREEN_SERIES_ENGLISH,
         [](P parent, C) { return ScreenSeries::create(TeskDB::LANGUAGE_ENGLISH, parent); }, TeskScreen::PEEK_MENU,
         T::Default, T::Default, ScreenRow::Made::AtStart},
        {TeskScreen::SCREEN_SERIES_JAPANESE,
         [](P parent, C) { return ScreenSeries::create(TeskDB::LANGUAGE_JAPANESE, parent); }, TeskScreen::PEEK_MENU,
         T::Default, T::Default, ScreenRow::Made::AtStart},
        {TeskScreen::SCREEN_SERIES_DETAIL, [](P parent, C) { return ScreenSeriesDetail::create(parent); },
         TeskScreen::GO_BACK},
        {TeskScreen::SCREEN_SET_DETAIL, [](P parent, C) { return ScreenSetDetail::create(parent); },
         TeskScreen::GO_BACK},
        {TeskScreen::SCREEN_CARD_DETAIL, [](P parent, C) { return ScreenCardDetail::create(parent); }, kCloseEvent,
         T::CoverUp, T::RevealDown},
        {TeskScreen::SCREEN_QR_SCANNER,
         [](P parent, C context) { return ScreenQRCodes::create(context ? context->qrStore() : nullptr, parent); },
         TeskScreen::PEEK_MENU},
        {TeskScreen::SCREEN_COLLECTION, [](P parent, C) { return ScreenCollection::create(parent); },
         TeskScreen::PEEK_MENU},
        {TeskScreen::SCREEN_ACCOUNT, [](P parent, C) { return ScreenAccount::create(parent); }, TeskScreen::PEEK_MENU},
        {TeskScreen::SCREEN_SETTINGS, [](P parent, C) { return ScreenSettings::create(parent); },
         TeskScreen::PEEK_MENU},
        {TeskScreen::SCREEN_ABOUT, [](P parent, C) { return ScreenAbout::create(parent); }, TeskScreen::PEEK_MENU},
    };
    return rows;
}

namespace {

void wireLeaveEvent(const ScreenRow &row, OrvendiScreen *screen, ScreenNavigator *navigator, QObject *context,
                    const std::function<void()> &toggleMenu)
{
    // A null screen, or one that isn't a TeskScreen, gives null here and is left unwired, as is
    // the splash with its empty leave event.
    auto *teskScreen = qobject_cast<TeskScreen *>(screen);
    if (!teskScreen || row.leaveEvent.isEmpty())
        return;
    if (row.leaveEvent == TeskScreen::PEEK_MENU) {
        teskScreen->events()->addEventListener(row.leaveEvent, context, [toggleMenu](const Event &) { toggleMenu(); });
        return;
    }
    // A screen that leaves by its own event pops only while it is the one shown.
    const QPointer<ScreenNavigator> nav(navigator);
    // The id is copied because the listener outlives the row reference. If SET_DETAIL raises
    // "BACK" while CARD_DETAIL is the active screen, the ids differ and nothing is popped; without
    // the test that event would call popScreen on a navigator showing another screen.
    teskScreen->events()->addEventListener(row.leaveEvent, context, [nav, id = row.id](const Event &) {
        if (nav && nav->activeScreenID() == id)
            nav->popScreen();
    });
}

// A screen gets the context before it joins the navigator, which builds it.
OrvendiScreen *prepare(OrvendiScreen *screen, AppContext *context)
{
    // A null screen passes through unchanged, so callers test the result after this call.
    if (auto *teskScreen = qobject_cast<TeskScreen *>(screen))
        teskScreen->setContext(context);
    return screen;
}

} // namespace

void installScreens(ScreenNavigator *navigator, AppContext *context, QObject *listenerContext,
                    const std::function<void()> &toggleMenu)
{
    for (const ScreenRow &row : screenTable()) {
        if (row.made == ScreenRow::Made::OnFirstUse) {
            // The factory can run long after this function has returned. These guarded pointers
            // become null if their objects are deleted meanwhile, so the factory can test them
            // instead of using a dangling address. The row and toggleMenu are captured by copy for
            // the same reason.
            const QPointer<QObject> alive(listenerContext);
            const QPointer<AppContext> shared(context);
            navigator->addScreenOnFirstUse(
                row.id,
                [row, navigator, alive, shared, toggleMenu]() -> OrvendiScreen * {
                    OrvendiScreen *screen = prepare(row.make(navigator, shared), shared);
                    // If the listener context is gone, the screen is still returned, only without
                    // a listener for its leave event.
                    if (screen && alive)
                        wireLeaveEvent(row, screen, navigator, alive, toggleMenu);
                    return screen;
                },
                row.pushTransition, row.popTransition);
            continue;
        }
        // The navigator is the parent passed to make. A screen that can't be made is skipped, and
        // the remaining rows are still registered.
        OrvendiScreen *screen = prepare(row.make(navigator, context), context);
        if (!screen)
            continue;
        navigator->addScreen(row.id, screen, row.pushTransition, row.popTransition);
        wireLeaveEvent(row, screen, navigator, listenerContext, toggleMenu);
    }
}
