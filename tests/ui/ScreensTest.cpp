/*
 * Runs the screen base classes and the menu bar on the live application object and checks
 * localized texts, layout, request callbacks, error handling and bar events. A screen goes through
 * framed(), if it needs a view frame, and then build(), which parents, sizes and settles it; a bar
 * is made directly on the app. The tests then send taps, keys, language changes or request
 * outcomes with the helpers of UiFixture and read back state, event logs and the alerts on the
 * pop-up layer. Events arrive through listeners that write to local counters or lists, so the
 * order of entries can be checked as well as their number.
 */
#include "AppStateGuard.h"
#include "UiFixture.h"
#include "AppView.h"
#include "screens/TeskScrollPane.h"

#include "core/ScreenNavigatorBase.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "objects/TeskUser.h"
#include "resources/TeskFont.h"
#include "screens/TeskScreen.h"
#include "screens/TeskScreenWithMenu.h"
#include "screens/TeskScrollScreenWithMenu.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/LocalizedText.h"
#include "ui/base/RemoteCalls.h"
#include "utils/LocaleLang.h"

#include <QFont>
#include <QTest>

namespace {

// The smallest navigator that setOwner() accepts: it reports as active whatever a test has put
// into the public string, which is empty until then.
class Navigator : public ScreenNavigatorBase
{
public:
    QString active;
    QString activeScreenID() const override { return active; }
};

// Gives the menu bar hooks results that a test can observe. The using declaration in the public
// part lets a test start a request on the screen from outside.
class TitledScreen : public TeskScreenWithMenu
{
protected:
    // Looked up on each call, not a fixed text, so the bar can show the German word once the
    // language has changed.
    QString menuBarTitle() const override { return localize("misc.cancel"); }
    QString menuBarRightButton() const override { return TeskMenuBar::MENU_BUTTON_SETTINGS; }
    void onTapHeader() override { ++headerTaps; }

public:
    int headerTaps = 0;
    using TeskScreen::callAMFMethod;
};

class Screens : public UiFixture
{
protected:
    // Returns the pointer it was given, so the test keeps hold of the screen and deletes it at its
    // end.
    template <typename T>
    T *build(T *screen)
    {
        screen->setParentItem(app);
        // The same 540×960 as the fixture's window; the content height expected below is worked
        // out from this 960.
        screen->setSize({540, 960});
        // As the screen table does: the context before the navigator.
        screen->setContext(app->context());
        screen->setOwner(&navigator, "TEST");
        // Positions and sizes are read right after build() returns, so the layout has to be
        // finished here.
        settle();
        return screen;
    }
    // Messages of the alerts now on the pop-up layer, in child order. Other items there fail the
    // cast and are skipped, so an empty list means that no alert is showing.
    QStringList alerts() const
    {
        QStringList texts;
        for (QQuickItem *item : app->popUpLayer()->children()) {
            if (auto *alert = qobject_cast<TeskAlert *>(item))
                texts << alert->message();
        }
        return texts;
    }
    // A menu screen class of a test, with the frame its view would declare around the content.
    template <typename T>
    T *framed(T *screen, const QByteArray &frame, const QByteArray &content = {})
    {
        // The view is put together as QML text: the frame "TeskScreenFrame" without content
        // becomes the two import lines followed by "TeskScreenFrame {}". Tests call this inside
        // build(), so the frame is in place before the screen gets its context and owner.
        testsupport::frameTestView(screen, "screen", "import QtQuick\nimport Mirabind\n" + frame + " {" + content + "}",
                                   engine.get());
        return screen;
    }
    // GoogleTest makes a new fixture object for each test, so no screen meets a navigator that an
    // earlier test has used.
    Navigator navigator;
};

TEST_F(Screens, RegistryReReadsTextsButtonsAndInputsOnALanguageChange)
{
    auto *screen = build(new TeskScreen);
    auto *txt = new LocalizedText(screen);
    auto *btn = new LocalizedText(screen);
    auto *input = new LocalizedText(screen);
    // Set once, before registering, and expected to hold for the texts the registry writes later:
    // both language changes compare with the upper-cased word.
    txt->setUpperCase(true);
    screen->registerLocalizedTextField(txt, "misc.cancel", "PrimaryFont");
    screen->registerLocalizedButton(btn, "misc.cancel");
    screen->registerLocalizedInput(input, "search.prompt");

    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    EXPECT_EQ(txt->text(), LocaleLang::localize("misc.cancel").toUpper());
    EXPECT_EQ(btn->text(), LocaleLang::localize("misc.cancel"));
    EXPECT_EQ(input->text(), LocaleLang::localize("search.prompt"));
    // The comparison above has a lookup on its right side and would also pass if both sides fell
    // back to English; the literal rules that out.
    EXPECT_NE(input->text(), "Search cards");
    // The face is the new language's: the key resolves again on every change.
    EXPECT_EQ(TeskFont::face(txt->face()).family, TeskFont::face(TeskFont::IrohamaruBold).family);
    // No face was asked for here either, but an input is given the regular one, while the button's
    // stays empty.
    EXPECT_EQ(TeskFont::face(input->face()).family, TeskFont::face(TeskFont::Irohamaru).family);
    EXPECT_TRUE(btn->face().isEmpty()) << "no face was asked for";
    state.setLanguage(LocaleLang::English);
    EXPECT_EQ(txt->text(), LocaleLang::localize("misc.cancel").toUpper());
    EXPECT_EQ(TeskFont::face(txt->face()).family, TeskFont::face(TeskFont::PrimaryFont()).family);
    delete screen;
}

TEST_F(Screens, HeaderScreenTitlePeekMenuAndTitleTap)
{
    auto *screen = build(framed(new TitledScreen, "TeskScreenFrame"));
    TeskMenuBar *bar = screen->getMenuBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->mapToItem(screen, {0, 0}).y(), screen->topInset()) << "the bar comes first";
    EXPECT_EQ(bar->rightMenuButton(), "settings");
    // What is left of the 960 once the system's strip and the bar are taken off.
    EXPECT_EQ(screen->getContentHeight(), 960 - BaseApplication::OSMenuHeight - bar->height());
    int peeks = 0;
    screen->events()->addEventListener(TeskScreen::PEEK_MENU, app, [&](const Event &) { ++peeks; });
    // Half a bar height in from the left is the middle of a square at the bar's left end, where
    // the peek button is hit; the next tap lands in the middle, on the title. Both counters ending
    // at 1 shows that neither tap counted twice.
    tap(bar, QPointF(bar->height() / 2, bar->height() / 2));
    tap(bar, QPointF(bar->width() / 2, bar->height() / 2));
    EXPECT_EQ(peeks, 1);
    EXPECT_EQ(screen->headerTaps, 1);
    AppStateGuard state;
    state.setLanguage(LocaleLang::German);
    EXPECT_EQ(bar->title(), LocaleLang::localize("misc.cancel"));
    delete screen;
}

TEST_F(Screens, ScrollScreenScrollsItsContentInThePaneBelowTheBar)
{
    // The row is 2000 high on a 960 screen, so it is taller than the pane that has to hold it.
    auto *screen = build(framed(new TeskScrollScreenWithMenu, "TeskScrollScreenFrame",
                                "Item { objectName: \"row\"; width: 540; height: 2000 }"));
    ASSERT_TRUE(screen->getScrollPane() && screen->getMenuBar());
    auto *row = screen->findChild<QQuickItem *>("row");
    ASSERT_TRUE(row);
    // The row is declared directly inside the frame, yet it must end up below the pane in the item
    // tree, or it would not scroll.
    EXPECT_TRUE(screen->getScrollPane()->isAncestorOf(row));
    EXPECT_EQ(screen->getScrollPane()->height(), screen->getContentHeight());
    EXPECT_EQ(screen->getScrollPane()->mapToItem(screen, {0, 0}).y(),
              screen->topInset() + screen->getMenuBar()->height());
    delete screen;
}

TEST_F(Screens, CallbacksAreMatchedByRequestIdAndRunWithTheOverlayGone)
{
    auto *screen = build(framed(new TitledScreen, "TeskScreenFrame"));
    QList<QPair<int, QString>> got;
    // Starts as true, so the check at the end passes only if the first callback has run and found
    // the overlay gone.
    bool overlayDuringCallback = true;
    app->setShowLoading(true);
    const auto first = screen->callAMFMethod("TeskUser.updateProfile", {}, [&](const AMFLoaderEventPtr &e) {
        overlayDuringCallback = app->loadingShown();
        got << qMakePair(1, e->requestID);
    });
    const auto second = screen->callAMFMethod("TeskUser.updateProfile", {}, [&](const AMFLoaderEventPtr &e) {
        got << qMakePair(2, e->requestID);
    });
    ASSERT_TRUE(first && second);
    // This ID belongs to neither request, so no callback may run, although the method name is the
    // same.
    deliver(outcome(AMFLoaderEvent::ON_DATA_LOADED, "another call", "TeskUser.updateProfile"));
    deliver(outcome(AMFLoaderEvent::ON_DATA_LOADED, second->requestID(), "TeskUser.updateProfile"));
    // A repeat of the outcome just delivered: a callback is used up by its first outcome, so the
    // list gains no second entry.
    deliver(outcome(AMFLoaderEvent::ON_DATA_LOADED, second->requestID(), "TeskUser.updateProfile"));
    // An error reaches the callback just as data does. The requests are answered in reverse order,
    // so the expected list starts with 2, which matching by order of sending would not give.
    deliver(outcome(AMFLoaderEvent::ON_DATA_ERROR, first->requestID(), "TeskUser.updateProfile"));
    EXPECT_EQ(got, (QList<QPair<int, QString>>{{2, second->requestID()}, {1, first->requestID()}}));
    EXPECT_FALSE(overlayDuringCallback);
    delete screen;
}

TEST_F(Screens, CheckAMFErrorsPerOutcome)
{
    auto *screen = build(framed(new TitledScreen, "TeskScreenFrame"));
    int homes = 0;
    QObject::connect(app, &Mirabind::homeRequested, app, [&] { ++homes; });
    // The type, error and logout columns make up the event; the columns after them are what must
    // follow. The result is true for loaded data even when it carries a logout: that row signs the
    // user out without an alert.
    const struct { const char *what; QString type; QString error; bool logout; bool result; QStringList alerts; bool signedOut; } rows[] = {
        {"time-out", AMFLoaderEvent::ON_DATA_TIMEOUT, "", false, false, {RemoteCalls::TIMEOUT_TEXT}, false},
        {"error with text", AMFLoaderEvent::ON_DATA_ERROR, "Wrong password", false, false, {"Wrong password"}, false},
        {"error without text", AMFLoaderEvent::ON_DATA_ERROR, "", false, false, {RemoteCalls::UNKNOWN_ERROR_TEXT}, false},
        {"fault", AMFLoaderEvent::ON_FAULT, "", false, false, {RemoteCalls::UNKNOWN_ERROR_TEXT}, false},
        {"error with logout", AMFLoaderEvent::ON_DATA_ERROR, "Session expired", true, false, {"Session expired"}, true},
        {"data with logout", AMFLoaderEvent::ON_DATA_LOADED, "", true, true, {}, true},
        {"data", AMFLoaderEvent::ON_DATA_LOADED, "", false, true, {}, false},
    };
    for (const auto &row : rows) {
        // Signs in again for each row, since a row with a logout leaves the user signed out.
        Mirabind::user->setUserData({{"userid", 7}, {"username", "ash"}}, "session");
        homes = 0;
        auto e = outcome(row.type, "id", "TeskUser.updateProfile");
        e->errorString = row.error;
        if (row.logout)
            e->params = QVariantMap{{"logout", 1}};
        EXPECT_EQ(screen->checkAMFErrors(*e), row.result) << row.what;
        settle();
        EXPECT_EQ(alerts(), row.alerts) << row.what;
        EXPECT_EQ(!Mirabind::user->loggedIn(), row.signedOut) << row.what;
        EXPECT_EQ(homes, row.signedOut ? 1 : 0) << row.what;
        // Alerts left open would be counted by alerts() in the next row, so each is answered here
        // and the layer settles before the loop goes on.
        for (QQuickItem *item : app->popUpLayer()->children()) {
            if (auto *alert = qobject_cast<TeskAlert *>(item))
                alert->chooseLast();
        }
        settle();
    }
    delete screen;
}

TEST_F(Screens, MenuBarEventsInOrder)
{
    TeskMenuBar *bar = TeskMenuBar::create({}, TeskMenuBar::MENU_BUTTON_SEARCH, app);
    ASSERT_TRUE(bar);
    settle();
    QStringList log;
    // One log takes all six types, so an unwanted header or menu tap would show up in it. The type
    // is captured by value because the listener runs after the loop variable is gone.
    for (const QString &type : {TeskMenuBar::TAPPED_SEARCH, TeskMenuBar::CLOSED_SEARCH, TeskMenuBar::SEARCH_CHANGED,
                                TeskMenuBar::SEARCH_TRIGGERED, TeskMenuBar::TAPPED_MENU, TeskMenuBar::TAPPED_HEADER}) {
        bar->events()->addEventListener(type, app, [&, type](const Event &) { log << type; });
    }
    EXPECT_EQ(bar->title(), "English Sets");
    tap(bar, QPointF(bar->width() - bar->height() / 2, bar->height() / 2)); // the search button
    EXPECT_TRUE(bar->searchShown());
    typeText("ab");
    key(Qt::Key_Return);
    EXPECT_EQ(bar->searchText(), "ab");
    // Two typed letters give two changes; Return adds the trigger and leaves the text as it was.
    EXPECT_EQ(log, (QStringList{"tapped_search", "search_changed", "search_changed", "search_triggered"}));

    log.clear();
    bar->onSearchTextChange("ab\n"); // a soft keyboard's return arrives as a line break
    EXPECT_EQ(bar->searchText(), "ab");
    // Two changes are reported before the trigger, although the text ends as the same "ab" it was
    // before.
    EXPECT_EQ(log, (QStringList{"search_changed", "search_changed", "search_triggered"}));

    log.clear();
    bar->onSearchTextChange("pasted\r\ntext");
    // Both break characters are removed from the middle too, with no space put in their place, and
    // the pair triggers a single search.
    EXPECT_EQ(bar->searchText(), "pastedtext");
    EXPECT_EQ(log, (QStringList{"search_changed", "search_changed", "search_triggered"}));

    log.clear();
    tap(bar, QPointF(bar->width() - 0.075 * bar->width(), bar->height() / 2)); // Cancel
    // Cancel empties the text first, which counts as a change, and only then reports the close.
    EXPECT_EQ(log, (QStringList{"search_changed", "search_closed"}));
    EXPECT_FALSE(bar->searchShown());
    EXPECT_EQ(bar->searchText(), "");
    delete bar;
}

TEST_F(Screens, MenuBarRightButtons)
{
    // The name "foo" is not one the bar knows: it must leave no button, and a tap at the button's
    // place must report none of the three events.
    const struct { const char *name; QString expected; QString event; } rows[] = {
        {"camera", "camera", TeskMenuBar::TAPPED_CAMERA},
        {"settings", "settings", TeskMenuBar::TAPPED_SETTINGS},
        {"logout", "logout", TeskMenuBar::TAPPED_LOGOUT},
        {"", "", ""},
        {"foo", "", ""},
    };
    for (const auto &row : rows) {
        TeskMenuBar *bar = TeskMenuBar::create("Title", row.name, app);
        settle();
        QStringList log;
        for (const QString &type : {TeskMenuBar::TAPPED_CAMERA, TeskMenuBar::TAPPED_SETTINGS, TeskMenuBar::TAPPED_LOGOUT})
            bar->events()->addEventListener(type, app, [&, type](const Event &) { log << type; });
        EXPECT_EQ(bar->rightMenuButton(), row.expected) << row.name;
        EXPECT_EQ(bar->title(), "Title");
        tap(bar, QPointF(bar->width() - bar->height() / 2, bar->height() / 2));
        EXPECT_EQ(log, row.event.isEmpty() ? QStringList{} : QStringList{row.event}) << row.name;
        delete bar;
    }
}

// The same bar is read before and after the change, so its faces, prompt and cancel label must
// follow the language without the bar being made again.
TEST_F(Screens, MenuBarFacesFollowTheLanguage)
{
    TeskMenuBar *bar = TeskMenuBar::create({}, TeskMenuBar::MENU_BUTTON_SEARCH, app);
    EXPECT_EQ(bar->titleFace(), TeskFont::DosisMedium);
    EXPECT_EQ(bar->searchFace(), TeskFont::Lato);
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    EXPECT_EQ(bar->titleFace(), TeskFont::Irohamaru);
    EXPECT_EQ(bar->searchFace(), TeskFont::IrohamaruBold);
    EXPECT_EQ(bar->prompt(), LocaleLang::localize("search.prompt"));
    EXPECT_EQ(bar->cancelLabel(), LocaleLang::localize("misc.cancel"));
    delete bar;
}

} // namespace
