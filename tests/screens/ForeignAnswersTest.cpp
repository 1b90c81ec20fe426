// An answer that comes back on a call's own reply without that call's request id (a stock fault,
// an answer missing its id, one naming another call) ends the call at once as a fault: the
// search screen, a dialog, the collection's update and its upload each end with their alert and
// no loading overlay left, long before any time-out.
#include "ScreensFixture.h"
#include "AppView.h"

#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "network/AMFLoader.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "screens/ScreenSeries.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/RemoteCalls.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

// A dialog that makes a call and, as dialogs do, takes the overlay down in its callback.
class CallingDialog : public TeskModal
{
public:
    CallingDialog()
    {
        testsupport::frameTestDialog(this, qmlEngine(Mirabind::instance));
    }
    // The overlay comes down before checkAMFErrors looks at the outcome, and the count goes up
    // first of all. Turning the overlay on is left to the caller.
    void send(const QString &method)
    {
        callAMFMethod(method, {}, [this](const AMFLoaderEventPtr &e) {
            ++answers;
            Mirabind::instance->setShowLoading(false);
            checkAMFErrors(*e);
        });
    }
    // Callbacks received so far; the test waits for exactly one.
    int answers = 0;
};

// Each test goes through all three and arms the gateway anew for each, so every kind of answer
// meets every caller.
const GatewayHooks::Action foreignAnswers[] = {
    GatewayHooks::Action::MissingRequestId,
    GatewayHooks::Action::WrongRequestId,
    GatewayHooks::Action::StockFault,
};

class ForeignAnswers : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // Far beyond the waits below: an outcome in time is no time-out.
        Mirabind::amfLoader->setTimeout(120000);
    }
    // Registers a user through a loader of its own, then gives the answer's user and session id to
    // the app's user object. The collection pointer is null until this has run, so a test must
    // call it before touching the collection. The last wait lets the collection finish loading
    // before the test changes it.
    void signIn()
    {
        AMFLoader loader(gateway->baseUrl(), 20);
        AMFLoaderEventPtr outcome;
        loader.makeRequest("TeskUser.register", {"foreigner", "foreigner@example.org", "a long pass"},
                           [&](const AMFLoaderEventPtr &e) { outcome = e; });
        ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000));
        const QVariantMap params = outcome->params.toMap();
        Mirabind::user->setUserData(params.value("user").toMap(), params.value("sessionid").toString());
        ASSERT_TRUE(Mirabind::user->loggedIn());
        collection = Mirabind::database->collection();
        ASSERT_TRUE(waitFor([&] { return !collection->isLoading(); }));
    }
    TeskCollection *collection = nullptr;
};

TEST_F(ForeignAnswers, TheSearchScreensCallEndsAtOnceWithItsAlert)
{
    for (const GatewayHooks::Action action : foreignAnswers) {
        SCOPED_TRACE(GatewayHooks::actionName(action).toStdString());
        gateway->hooks().arm({action, "Mirabind.searchCards", 0, 1});
        // The panel may still be open from the pass before, so the tap is made only when it is
        // hidden. The point lies half a bar height in from the right edge: a bar 400 wide and 50
        // high would be tapped at 375, 25.
        if (!english->getMenuBar()->searchShown())
            tap(english->getMenuBar(), {english->getMenuBar()->width() - Mirabind::MENUBAR_HEIGHT / 2, Mirabind::MENUBAR_HEIGHT / 2});
        ASSERT_TRUE(english->getMenuBar()->searchShown());
        typeText("Lamplighter");
        key(Qt::Key_Return);
        // The wait of 10000 is far below the loader's 120000, so an alert seen here comes from the
        // answer itself.
        ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000));
        EXPECT_NE(topAlert()->message(), RemoteCalls::TIMEOUT_TEXT);
        EXPECT_FALSE(app->loadingShown());
        dismissAlerts();
        // "Lamplighter" has eleven letters. Without emptying the field the next pass would search
        // for the word written twice.
        for (int i = 0; i < 11; ++i)
            key(Qt::Key_Backspace);
    }
}

TEST_F(ForeignAnswers, ADialogsCallEndsAtOnceWithItsAlert)
{
    for (const GatewayHooks::Action action : foreignAnswers) {
        SCOPED_TRACE(GatewayHooks::actionName(action).toStdString());
        // A QPointer turns null when the dialog is destroyed, so it never holds a stale address.
        QPointer<CallingDialog> dialog = new CallingDialog;
        app->showModal(dialog);
        settle();
        gateway->hooks().arm({action, "Mirabind.fetchSeries", 0, 1});
        // Turned on by hand, since send() only takes it down; otherwise the check for a hidden
        // overlay would prove nothing.
        app->setShowLoading(true);
        dialog->send("Mirabind.fetchSeries");
        // Both are needed: the callback ran once, and its error check put up an alert.
        ASSERT_TRUE(waitFor([&] { return dialog->answers == 1 && topAlert() != nullptr; }, 10000));
        EXPECT_NE(topAlert()->message(), RemoteCalls::TIMEOUT_TEXT);
        EXPECT_FALSE(app->loadingShown());
        dismissAlerts();
        dialog->closeModal(true, true);
        settle();
    }
}

TEST_F(ForeignAnswers, TheCollectionsUpdateEndsAtOnceAndItsIdsGoAgain)
{
    signIn();
    // Each pass uses two fresh ids, 900000001 and 900000002 in the first, 900000003 and 900000004
    // in the second, so each addCard is a real change.
    qint64 card = 900000001;
    for (const GatewayHooks::Action action : foreignAnswers) {
        SCOPED_TRACE(GatewayHooks::actionName(action).toStdString());
        gateway->hooks().arm({action, "TeskUser.updateCollection", 0, 1});
        // Counter and context are new for each pass. The counter is declared first, so it is
        // destroyed after the context.
        int faults = 0;
        QObject context;
        Mirabind::amfLoader->addEventListener(AMFLoaderEvent::ON_FAULT, &context, [&](const Event &e) {
            const AMFLoaderEventPtr outcome = AMFLoaderEvent::from(e);
            // The null check comes first, because the event may carry no loader outcome. The
            // comparison adds 0 or 1, so faults of other methods are not counted.
            faults += outcome && outcome->methodCalled == "updateCollection";
        });
        collection->addCard(double(card));
        ASSERT_TRUE(waitFor([&] { return faults == 1; }, 10000));
        EXPECT_EQ(collection->pendingAdded(), QList<qint64>{card}) << "kept for the next update";
        EXPECT_FALSE(app->loadingShown());
        // The next change sends it again, and this time the server confirms both.
        collection->addCard(double(card + 1));
        ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty(); }, 10000));
        card += 2;
    }
}

TEST_F(ForeignAnswers, TheCollectionUploadEndsAtOnceWithItsAlert)
{
    signIn();
    collection->addCard(900000001);
    // The ordinary update is finished before the upload is disturbed, so the two do not mix.
    ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty(); }, 10000));
    for (const GatewayHooks::Action action : foreignAnswers) {
        SCOPED_TRACE(GatewayHooks::actionName(action).toStdString());
        gateway->hooks().arm({action, "TeskUser.syncCollection", 0, 1});
        app->setShowLoading(true);
        collection->syncCollection();
        ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000));
        EXPECT_EQ(topAlert()->title(), LocaleLang::localize("collection.sync_failed_title"));
        EXPECT_FALSE(app->loadingShown());
        dismissAlerts();
    }
}

} // namespace
