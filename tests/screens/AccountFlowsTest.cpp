// Signing up, in, out and with a one-time code, the account screen's changes, the avatar and
// the deletion, each through taps and typing against the development gateway; afterwards no
// password, code or session id is anywhere but the secure store.
#include "ScreensFixture.h"

#include "core/TraceLog.h"
#include "modals/ModalAvatarEditor.h"
#include "modals/ModalDeleteAccount.h"
#include "modals/ModalForgot.h"
#include "modals/ModalLogin.h"
#include "modals/ModalRegisterApple.h"
#include "modals/ModalSetValuation.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskUser.h"
#include "GatewayDispatcher.h"
#include "UserService.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/FakeAppleSignIn.h"
#include "platform/FakeImageEncoder.h"
#include "platform/FakePhotoLibrary.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenAccount.h"
#include "ui/MainMenu.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

#include <QDirIterator>
#include <QPainter>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using testsupport::waitFor;

namespace {

// Qt's message handler is a plain function without room for an object, so the running fixture's
// list is reached through this pointer. It is null outside a test.
QStringList *g_appLog = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Stores the message as "category: text" and passes it on to the handler that was there before, so
// messages still reach their usual place.
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_appLog)
        *g_appLog << QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : ""), message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Runs the real app with fake platform services and keeps two logs: what the app writes through Qt
// and what the gateway reports. The helpers act through taps and typing and wait for the answer.
// An ASSERT that fails inside one returns from the helper alone, which is why tests wrap these
// calls in ASSERT_NO_FATAL_FAILURE.
class AccountFlows : public ScreensFixture
{
protected:
    // The order matters: the log handler comes first so that start-up messages are kept, then the
    // fakes, and only then the base SetUp, so the services are in place when it runs.
    void SetUp() override
    {
        g_appLog = &appLog;
        g_previousHandler = qInstallMessageHandler(keepLog);
        auto secure = std::make_unique<FakeSecureStore>();
        // Taken before ownership moves to PlatformServices. The pointer is for looking and
        // setting; the fixture must not delete it. The other three fakes are handled the same way.
        secureStore = secure.get();
        PlatformServices::install(std::move(secure));
        auto appleService = std::make_unique<FakeAppleSignIn>();
        apple = appleService.get();
        apple->standIn = true;
        PlatformServices::install(std::move(appleService));
        auto photoService = std::make_unique<FakePhotoLibrary>();
        photos = photoService.get();
        PlatformServices::install(std::move(photoService));
        auto encoderService = std::make_unique<FakeImageEncoder>();
        encoder = encoderService.get();
        PlatformServices::install(std::move(encoderService));
        // Stops here if the base set-up failed, since the gateway and the navigator are used right
        // below.
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        gateway->setLogSink([this](const QString &line) { gatewayLog << line; });
        account = qobject_cast<ScreenAccount *>(navigator->getScreen(TeskScreen::SCREEN_ACCOUNT));
        ASSERT_TRUE(account);
    }
    void TearDown() override
    {
        // The base goes first, so messages written while the app closes are still kept. The old
        // handler is put back before the list pointer is cleared, and the list itself is a member
        // that lives until after this.
        ScreensFixture::TearDown();
        qInstallMessageHandler(g_previousHandler);
        g_appLog = nullptr;
    }

    // Looks at the topmost pop-up alone and gives null when that is of another type. A null result
    // therefore means "not on top", which is also the case while an alert covers the dialog.
    template <typename T>
    T *topPopUp() const
    {
        return qobject_cast<T *>(app->popUpLayer()->topChild());
    }
    void tapTab(QQuickItem *root, int index)
    {
        const QList<QQuickItem *> bars = components(root, "AccountTabBar");
        ASSERT_FALSE(bars.isEmpty());
        QQuickItem *bar = bars.first();
        // With two tabs, a quarter and three quarters of the width are their centres.
        tap(bar, QPointF(bar->width() * (index == 0 ? 0.25 : 0.75), 0.03 * Mirabind::STAGE_HEIGHT_PROPORTIONAL));
    }
    // Where the tab bar's underline is drawn on the window: its scene x from the left of its
    // first dark pixel to the right of its last; empty when none is drawn.
    std::optional<std::pair<int, int>> underlineOnWindow(QQuickItem *root)
    {
        const QList<QQuickItem *> bars = components(root, "AccountTabBar");
        if (bars.isEmpty())
            return std::nullopt;
        QQuickItem *bar = bars.first();
        // Reads the drawn picture and not the item's properties, so a line that has the right
        // position but is not painted counts as missing.
        const QImage shot = window->grabWindow();
        const QPointF strip = bar->mapToScene({0, 0.06 * Mirabind::STAGE_HEIGHT_PROPORTIONAL});
        int first = -1, last = -1;
        for (int x = int(strip.x()); x < int(strip.x() + bar->width()); ++x) {
            // Looks at four pixel rows just below the strip's top and takes a grey value under 100
            // as part of the line.
            for (int dy = 5; dy <= 8; ++dy) {
                if (qGray(shot.pixel(x, int(strip.y()) + dy)) < 100) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        if (first < 0)
            return std::nullopt;
        // The right end is exclusive, so the difference is the width: dark pixels from 40 to 99
        // give 40 and 100, which is 60 wide.
        return std::make_pair(first, last + 1);
    }
    // The underline stands centred under the tab of that index, 0.3 of a tab wide.
    bool underlineUnder(QQuickItem *root, int index)
    {
        const QList<QQuickItem *> bars = components(root, "AccountTabBar");
        const auto run = underlineOnWindow(root);
        if (bars.isEmpty() || !run)
            return false;
        // For a bar 600 wide a tab is round(299.5) = 300. Tab 1 then has its centre at 150 + 300 =
        // 450 from the bar's left, and the line should be 90 wide. The tolerances of 1.5 and 2
        // pixels allow for rounding and soft edges.
        const qreal tabWidth = std::round(0.5 * bars.first()->width() - 0.5);
        const qreal centre = bars.first()->mapToScene({tabWidth / 2 + index * tabWidth, 0}).x();
        return std::abs((run->first + run->second) / 2.0 - centre) <= 1.5
            && std::abs(run->second - run->first - std::round(0.3 * tabWidth)) <= 2;
    }
    void waitUnderlineUnder(QQuickItem *root, int index)
    {
        // Settles and takes a new picture on each try, so a slide in progress is followed until it
        // ends or 3 seconds are over.
        ASSERT_TRUE(waitFor([&] { settle(); return underlineUnder(root, index); }, 3000)) << "under tab " << index;
    }
    // Presses the alert's button by its label, through a tap.
    void answerAlert(const QString &label)
    {
        TeskAlert *alert = topAlert();
        ASSERT_TRUE(alert);
        tapButton(alert, label);
    }
    // Alerts only; the dialogs under them stay.
    void closeAlerts()
    {
        // Chooses the last button of each alert until none is on top. An alert that offers a
        // choice is therefore answered with its last option; use answerAlert() when another one is
        // wanted.
        while (TeskAlert *alert = topAlert()) {
            alert->chooseLast();
            settle();
        }
    }
    // Looked up at the moment of the call, so the expected text is in the language then in use.
    static QString tr(const char *key) { return LocaleLang::localize(QString::fromLatin1(key)); }
    QString lastCode() const
    {
        static const QRegularExpression code(QStringLiteral("one-time login code for \\w+: (\\d+)"));
        // Goes from the newest line backwards, so a second request gives its own code and not the
        // first one. Empty when no line matches.
        for (auto it = gatewayLog.crbegin(); it != gatewayLog.crend(); ++it) {
            const auto match = code.match(*it);
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }
    // A slow upward drag over the account page, down to its end.
    void scrollAccountDown()
    {
        QPoint at(500, 860);
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at);
        // 30 steps of 15 pixels move the pointer from y 860 to 410, with 16 ms a step, so the drag
        // takes about half a second.
        for (int i = 0; i < 30; ++i) {
            at.ry() -= 15;
            QTest::mouseMove(window.get(), at, 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at, 16);
        ASSERT_TRUE(waitFor([&] {
            settle();
            return true;
        }));
    }
    bool loadingDone() const { return !app->loadingShown(); }

    void registerThroughDialog(const QString &name, const QString &email, const QString &password)
    {
        app->showLoginDialog();
        settle();
        auto *login = topPopUp<ModalLogin>();
        ASSERT_TRUE(login);
        tapTab(login, 1);
        ASSERT_EQ(login->selectedTab(), 1);
        // The Apple button and "OR" come first on the sign-up tab; the fields follow.
        typeInto(login, 0, name);
        typeInto(login, 1, email);
        typeInto(login, 2, password);
        tapButton(login, tr("account.create_account"));
        // Waits for both: the user may count as signed in while the loading cover is still up, and
        // a tap made then could hit the cover.
        ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && loadingDone(); }, 15000));
        settle();
    }
    // Waits for the end of loading and not for a signed-in user, because tests also use it for
    // refused passwords. The caller has to check loggedIn() itself.
    void signInThroughDialog(const QString &name, const QString &password)
    {
        app->showLoginDialog();
        settle();
        auto *login = topPopUp<ModalLogin>();
        ASSERT_TRUE(login);
        typeInto(login, 0, name);
        typeInto(login, 1, password);
        tapButton(login, tr("account.login"));
        ASSERT_TRUE(waitFor([&] { return loadingDone(); }, 15000));
        settle();
    }
    void signOutFromAccount()
    {
        // Works from the account screen alone, since the sign-out is the right button of that
        // screen's menu bar.
        ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
        account->getMenuBar()->onTapRightButton();
        settle();
        // The button first asks for confirmation; the call goes out with this answer.
        answerAlert(tr("account.sign_out"));
        ASSERT_TRUE(waitFor([&] { return !Mirabind::user->loggedIn() && loadingDone(); }, 15000));
        settle();
    }

    QStringList appLog;
    QStringList gatewayLog;
    FakeSecureStore *secureStore = nullptr;
    FakeAppleSignIn *apple = nullptr;
    FakePhotoLibrary *photos = nullptr;
    FakeImageEncoder *encoder = nullptr;
    ScreenAccount *account = nullptr;
};

// Every file under a folder whose bytes hold the text.
QStringList filesHolding(const QString &folder, const QString &text)
{
    QStringList found;
    // Hidden files and subfolders are included. The text is compared as UTF-8 bytes, so a secret
    // stored in another encoding would not be found, and a file that cannot be opened is passed
    // over.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found << file.fileName();
    }
    return found;
}

TEST_F(AccountFlows, ANewcomerRegistersSignsOutAndBackInChangesTheProfileAndDeletesTheAccount)
{
    const QString password = QStringLiteral("Tr1cky-Pass!");
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("newcomer_1", "newcomer@example.org", password));
    EXPECT_EQ(Mirabind::user->username, "newcomer_1");
    EXPECT_FALSE(topPopUp<ModalLogin>()) << "the dialog closes after a sign-up";
    // Kept for the search at the end, as this session is replaced by a later sign-in.
    const QString firstSession = Mirabind::user->sessionID();
    EXPECT_FALSE(firstSession.isEmpty());

    app->showAccount();
    settle();
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
    EXPECT_EQ(account->usernameText(), "newcomer_1");
    EXPECT_EQ(account->email(), "newcomer@example.org");
    EXPECT_TRUE(account->subtitleText().startsWith(tr("account.collecting_since") + ' '));
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_ENGLISH);

    // A wrong password: the global handler reports it; the name stays, the password goes.
    ASSERT_NO_FATAL_FAILURE(signInThroughDialog("newcomer_1", "wrong"));
    auto *login = topPopUp<ModalLogin>();
    TeskAlert *refusal = topAlert();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title(), tr("account.login_failed"));
    EXPECT_FALSE(refusal->message().isEmpty());
    closeAlerts();
    // Fetched again, because the lookup finds the dialog only after the alert above it has closed.
    login = topPopUp<ModalLogin>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->username(), "newcomer_1");
    EXPECT_EQ(login->password(), "");
    EXPECT_FALSE(Mirabind::user->loggedIn());

    // The right one signs in and, from the home screen, opens the account.
    typeInto(login, 1, password);
    // Only the password had to be typed again, as the dialog kept the name.
    tapButton(login, tr("account.login"));
    ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && loadingDone(); }, 15000));
    settle();
    EXPECT_FALSE(topPopUp<ModalLogin>());
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);

    // A new e-mail and password, typed on the account screen.
    QQuickItem *page = account;
    const QList<QQuickItem *> fields = components(page, "TeskModalTextInput");
    // In this order: e-mail, new password and its confirmation.
    ASSERT_EQ(fields.size(), 3);
    tap(fields.at(0));
    // The record's address is there: select it all and type over it.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    typeText("changed@example.org");
    const QString newPassword = QStringLiteral("N3w-Secret");
    typeInto(page, 1, newPassword);
    typeInto(page, 2, newPassword);
    tapButton(page, tr("account.update_info"));
    // Read right after the tap, without waiting for the answer, so the fields must be emptied by
    // the sending itself.
    EXPECT_EQ(account->password(), "") << "emptied as soon as the call is sent";
    EXPECT_EQ(account->passwordConfirm(), "");
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr && loadingDone(); }, 15000));
    EXPECT_EQ(topAlert()->title(), tr("misc.success"));
    closeAlerts();
    EXPECT_EQ(Mirabind::user->email, "changed@example.org");
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());

    ASSERT_NO_FATAL_FAILURE(signInThroughDialog("newcomer_1", newPassword));
    // A refused sign-in does not fail inside the helper, so the result is checked here.
    ASSERT_TRUE(Mirabind::user->loggedIn()) << "the new password signs in";
    const QString lastSession = Mirabind::user->sessionID();

    // Deletion: an empty password is refused, a wrong one keeps the account, the right one ends it.
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
    // The delete button is near the end of the page and has to be on view before it can be tapped.
    ASSERT_NO_FATAL_FAILURE(scrollAccountDown());
    tapButton(account, account->deleteButtonText());
    // Becomes null if the dialog is deleted, so the pointer can still be tested after the account
    // is gone.
    QPointer<ModalDeleteAccount> deletion = topPopUp<ModalDeleteAccount>();
    ASSERT_TRUE(deletion);
    tapButton(deletion, tr("account.delete_account"));
    // No wait here: the empty password is refused by the dialog itself. The wrong one below needs
    // the gateway's answer.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ModalDeleteAccount::ENTER_PASSWORD);
    closeAlerts();
    typeInto(deletion, 0, "not-it");
    tapButton(deletion, tr("account.delete_account"));
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr && loadingDone(); }, 15000));
    EXPECT_FALSE(topAlert()->message().isEmpty()) << "the server's refusal is shown";
    closeAlerts();
    // The refusal leaves the same dialog open, with its password field emptied for the next try.
    ASSERT_EQ(topPopUp<ModalDeleteAccount>(), deletion);
    EXPECT_EQ(deletion->password(), "");
    EXPECT_TRUE(Mirabind::user->loggedIn());
    typeInto(deletion, 0, newPassword);
    tapButton(deletion, tr("account.delete_account"));
    ASSERT_TRUE(waitFor([&] { return !Mirabind::user->loggedIn() && loadingDone(); }, 15000));
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), ModalDeleteAccount::DELETED_TITLE);
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_ENGLISH);
    closeAlerts();
    // Holds in both cases: when the dialog has been deleted, and when it still exists but is on no
    // layer.
    EXPECT_FALSE(deletion && deletion->layer()) << "the dialog has closed";

    // The account is gone for good.
    ASSERT_NO_FATAL_FAILURE(signInThroughDialog("newcomer_1", newPassword));
    EXPECT_FALSE(Mirabind::user->loggedIn());
    closeAlerts();

    // No secret anywhere but the secure store (which lives in memory here).
    for (const QString &secret : {password, newPassword, firstSession, lastSession}) {
        // Searches the whole storage folder. The one-time code test below looks through just the
        // app's part of it.
        EXPECT_EQ(filesHolding(storage.path(), secret), QStringList()) << secret.toStdString();
        EXPECT_FALSE(appLog.join('\n').contains(secret)) << secret.toStdString();
        EXPECT_FALSE(gatewayLog.join('\n').contains(secret)) << secret.toStdString();
    }
}

// An answer whose session has run out signs the user out with the server's alert; the screen or
// dialog that asked says nothing more of the data that answer lacks.
TEST_F(AccountFlows, AnAnswerThatSignsTheUserOutShowsOnlyTheSessionAlert)
{
    // Kept for reuse, so its maker deletes it.
    std::unique_ptr<ModalSetValuation> valuation;
    // Each function leads up to one call and sends it; the loop then waits for what the answer
    // does. An ASSERT inside leaves the lambda alone, so the loop checks for a fatal failure after
    // calling it.
    const struct
    {
        const char *what;
        std::function<void()> ask;
    } cases[] = {
        {"a profile update on the account screen",
         [this] {
             app->showAccount();
             settle();
             ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
             tapButton(account, tr("account.update_info"));
         }},
        {"the delete-account dialog",
         [this] {
             app->showAccount();
             settle();
             ASSERT_NO_FATAL_FAILURE(scrollAccountDown());
             tapButton(account, account->deleteButtonText());
             auto *deletion = topPopUp<ModalDeleteAccount>();
             ASSERT_TRUE(deletion);
             // The right password, the same that the loop registers with. The expired session is
             // then the only reason left for a refusal.
             typeInto(deletion, 0, "Expiring-1");
             tapButton(deletion, tr("account.delete_account"));
         }},
        {"the set valuation dialog",
         [&] {
             TeskSet *set = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).at(0)->sets().at(0);
             valuation.reset(ModalSetValuation::create());
             ASSERT_TRUE(valuation);
             // The set has to be given before the dialog is shown.
             valuation->setSet(set);
             app->showModal(valuation.get());
             settle();
             // The disclaimer, then the offer to fetch what nothing stored yet.
             ASSERT_NO_FATAL_FAILURE(answerAlert(ModalSetValuation::UNDERSTAND));
             // The second alert comes after the first is answered, so the screen has to settle
             // before it can be looked for.
             settle();
             ASSERT_NO_FATAL_FAILURE(answerAlert(ModalSetValuation::REFRESH));
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the present before registering. With the offset of the previous case still on,
        // the new user's session would not start at the real time.
        gateway->setClockOffset(0);
        // A user for each case, expiring_1 to expiring_3, as the accounts of earlier cases still
        // exist.
        const QString name = QStringLiteral("expiring_%1").arg(++n);
        ASSERT_NO_FATAL_FAILURE(registerThroughDialog(name, name + "@example.org", "Expiring-1"));
        closeAlerts();
        // The session the app holds is past its lifetime at the gateway from now on.
        gateway->setClockOffset(UserService::sessionLifetime + 1);
        ASSERT_NO_FATAL_FAILURE(c.ask());
        ASSERT_TRUE(waitFor([&] { return !Mirabind::user->loggedIn() && loadingDone(); }, 15000));
        settle();
        // Collects the alerts of the whole layer and not just the top one, so a second message
        // hidden under the first makes the count fail.
        const QList<TeskAlert *> alerts = itemsOf<TeskAlert>(app->popUpLayer());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first()->message(), GatewayDispatcher::sessionExpiredText);
        closeAlerts();
        // Takes down the dialog that asked, if there is one, so the next case starts without it.
        // TeskModal is the common base, so one loop serves both dialogs.
        while (auto *dialog = topPopUp<TeskModal>()) {
            dialog->closeModal(false, true);
            settle();
        }
    }
    gateway->setClockOffset(0);
}

TEST_F(AccountFlows, AOneTimeCodeRequestedByEmailSignsInAndOffersTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("coder", "coder@example.org", "pw-coder-1"));
    app->showAccount();
    settle();
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
    // Read after the sign-out, so it may well be empty; the loop at the end skips it then.
    const QString session = secureStore->secret(TeskUser::SESSION_SECRET_KEY);

    app->showLoginDialog();
    settle();
    auto *login = topPopUp<ModalLogin>();
    ASSERT_TRUE(login);
    // "Forgot password" is the plain text right above the log-in button.
    const QList<QQuickItem *> buttons = components(login, "TeskModalButton");
    ASSERT_FALSE(buttons.isEmpty());
    QQuickItem *loginButton = buttons.last();
    // The text is no button of its own in the list, so it is reached from the log-in button: 5
    // pixels in from the right edge and, with a negative y, just above the top edge.
    tap(loginButton, QPointF(loginButton->width() - 5, -0.5 * login->cornerSize() - 2));
    settle();
    QPointer<ModalForgot> forgot = topPopUp<ModalForgot>();
    ASSERT_TRUE(forgot);
    EXPECT_FALSE(topPopUp<ModalLogin>());

    // Both filled is refused like neither.
    typeInto(forgot, 0, "coder");
    typeInto(forgot, 1, "coder@example.org");
    tapButton(forgot, tr("account.request_code"));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), tr("account.reset_enter_nameoremail"));
    closeAlerts();
    // Leaves the e-mail as the only entry, so the user name expected further down has to come from
    // the server's answer.
    forgot->setRequestUsername({});
    settle();
    tapButton(forgot, tr("account.request_code"));
    // Success moves the dialog to its second tab, where the code is entered.
    ASSERT_TRUE(waitFor([&] { return forgot->selectedTab() == 1 && loadingDone(); }, 15000));
    EXPECT_EQ(topAlert()->message(), tr("account.reset_code_sent"));
    closeAlerts();
    EXPECT_EQ(forgot->resetUsername(), "coder") << "the server's user name for the e-mail";
    // Taken from the gateway's log, where the code can be read without a mailbox.
    const QString code = lastCode();
    ASSERT_FALSE(code.isEmpty());

    // The code field takes digits only.
    typeInto(forgot, 1, "ab" + code);
    // The two letters typed before the code have been dropped and its digits kept.
    EXPECT_EQ(forgot->resetCode(), code);
    tapButton(forgot, tr("account.login_with_code"));
    ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && loadingDone(); }, 15000));
    settle();
    EXPECT_FALSE(topPopUp<ModalForgot>()) << "closes at once";
    TeskAlert *offer = topAlert();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->title(), tr("account.one_time_login_title"));
    EXPECT_EQ(offer->labels(), (QStringList{tr("account.resetpass"), tr("misc.cancel")}));
    answerAlert(tr("account.resetpass"));
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);

    const QString newSession = Mirabind::user->sessionID();
    for (const QString &secret : {code, session, newSession}) {
        // An empty text is contained in any other, so searching for it would fail every check.
        if (secret.isEmpty())
            continue;
        // The gateway's own log is not searched here, because lastCode() has just read the code
        // from it.
        EXPECT_EQ(filesHolding(storage.file("app"), secret), QStringList()) << secret.toStdString();
        EXPECT_FALSE(appLog.join('\n').contains(secret)) << secret.toStdString();
    }
}

// The app with its trace log on from the start, as the entry point runs it.
class TraceLogRun : public AccountFlows
{
protected:
    // The trace log is installed before the base set-up. The handler that AccountFlows adds then
    // sits on top and passes messages down to it.
    void SetUp() override
    {
        TraceLog::install(logPath);
        AccountFlows::SetUp();
    }
    // The reverse of the set-up: AccountFlows puts back the handler it found, and then the trace
    // log is taken out. The secrets it learned are dropped, so they do not affect the next test.
    void TearDown() override
    {
        AccountFlows::TearDown();
        TraceLog::uninstall();
        TraceLog::forgetSecrets();
    }
    QString traceLog() const
    {
        // An empty text when the file cannot be opened, so a wait can simply try again.
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Set when the fixture is constructed, from the base class's storage folder, and therefore
    // ready before SetUp() uses it.
    const QString logPath = storage.file("app/documents/Logs/tracelog.txt");
};

TEST_F(TraceLogRun, ASignUpAndSignInLeaveEachCallInTheLogAndNoSecret)
{
    QStringList methods;
    // Notes the method of each call as it is sent, so the test needs no fixed list of what a
    // sign-up and sign-in call.
    Mirabind::amfLoader->addEventListener(AMFLoaderEvent::ON_DATA_SENT, app, [&](const Event &e) {
        if (const AMFLoaderEventPtr sent = AMFLoaderEvent::from(e))
            methods << sent->request()->method();
    });
    // Contains a space, so masking that stops at the end of a word would leave the second half in
    // the log.
    const QString password = QStringLiteral("Drip ping-7");
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("logged_1", "logged@example.org", password));
    const QString firstSession = Mirabind::user->sessionID();
    app->showAccount();
    settle();
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
    ASSERT_NO_FATAL_FAILURE(signInThroughDialog("logged_1", password));
    ASSERT_TRUE(Mirabind::user->loggedIn());
    const QString session = Mirabind::user->sessionID();
    // What a careless message might carry: the values the app holds, bare and in a printed map.
    qWarning() << "session" << session << "after" << firstSession << "typed" << password;
    qInfo() << QVariantMap{{"user", "logged_1"}, {"pass", password}};
    methods.removeDuplicates();
    // Guards the checks below: with an empty list of methods they would all pass without having
    // looked at anything.
    ASSERT_GE(methods.size(), 3) << methods.join(", ").toStdString();

    const auto answered = [](const QString &method, const QString &text) {
        // The method is escaped, so a dot in its name matches only a dot. The time varies and is
        // matched as any number.
        const QRegularExpression line(QStringLiteral("info mirabind.remote: %1 answered after \\d+ ms\n")
                                          .arg(QRegularExpression::escape(method)));
        return line.match(text).hasMatch();
    };
    // A call sent just before (the collection's first update after the sign-in) is answered a
    // moment later.
    QString log;
    // The result is not used on purpose: if time runs out, the loop below names the methods that
    // are missing.
    waitFor([&] {
        log = traceLog();
        return std::all_of(methods.begin(), methods.end(), [&](const QString &m) { return answered(m, log); });
    }, 10000);
    EXPECT_TRUE(log.contains("info mirabind.startup: remote client\n")) << "its start-up steps";
    for (const QString &method : std::as_const(methods))
        EXPECT_TRUE(answered(method, log)) << method.toStdString();
    for (const QString &secret : {password, firstSession, session}) {
        // A search for an empty text would say nothing about the log.
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
    // The quotes stay and the values between them are replaced. The first session is masked too,
    // although a newer one has taken its place.
    EXPECT_TRUE(log.contains(R"(warning default: session "***" after "***" typed "***")")) << log.toStdString();
}

TEST_F(AccountFlows, AnAvatarPickedCroppedAndSavedReachesTheScreenAndTheDrawer)
{
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("painter", "painter@example.org", "pw-painter"));
    app->showAccount();
    settle();
    ASSERT_EQ(account->avatarUrl(), "");
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    photos->image = picture;
    // The fake library offers this entry and returns the picture set above; no such file has to
    // exist.
    photos->assets = {{QStringLiteral("/photos/one.png"), true}};

    // The avatar frame sits in the profile bar, at its left.
    tap(account, QPointF(2 * Mirabind::MENUBAR_HEIGHT * 0.5, account->topInset() + Mirabind::MENUBAR_HEIGHT * 2));
    // The editor comes up after the pick and the loading of the picture, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return topPopUp<ModalAvatarEditor>() != nullptr; }));
    settle();
    auto *editor = topPopUp<ModalAvatarEditor>();
    tapButton(editor, "Save");
    ASSERT_TRUE(waitFor([&] { return !Mirabind::user->avatar_url.isEmpty() && loadingDone(); }, 15000));
    settle();
    EXPECT_EQ(encoder->encodes, 1);
    EXPECT_FALSE(topPopUp<ModalAvatarEditor>()) << "the editor closes after the upload";
    EXPECT_EQ(account->avatarUrl(), Mirabind::user->avatar_url);
    EXPECT_EQ(app->mainMenu()->avatarSource(), Mirabind::user->avatar_url);

    // A second pick reuses the editor; an encode error keeps it open and a second Save uploads once.
    const QString firstAvatar = Mirabind::user->avatar_url;
    // Makes the next encoding fail once; the one after it works again.
    encoder->failNext = 1;
    account->onTapAvatar();
    // Compares with the first pointer: the same editor object is shown again.
    ASSERT_TRUE(waitFor([&] { return topPopUp<ModalAvatarEditor>() == editor; }));
    settle();
    tapButton(editor, "Save");
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr && loadingDone(); }));
    EXPECT_EQ(topAlert()->message(), ModalAvatarEditor::ENCODE_FAILED);
    closeAlerts();
    ASSERT_EQ(topPopUp<ModalAvatarEditor>(), editor);
    tapButton(editor, "Save");
    // Compares with the old address, since a test for "not empty" would be true already before the
    // upload.
    ASSERT_TRUE(waitFor([&] { return Mirabind::user->avatar_url != firstAvatar && loadingDone(); }, 15000));
    // The first Save, the failed one and its repeat: the fake counts failed tries as well.
    EXPECT_EQ(encoder->encodes, 3);
}

TEST_F(AccountFlows, PhotoAccessProblemsEndInTheirAlerts)
{
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("viewer", "viewer@example.org", "pw-viewer"));
    app->showAccount();
    settle();
    using A = PhotoLibraryService::Authorisation;
    const struct
    {
        const char *what;
        bool supported;
        A status;
        // The state after the user has been asked. It differs from status only in the rows that
        // start as NotDetermined.
        A afterRequest;
        bool canOpen;
        // A button to press on the first alert, after which the title belongs to the alert that
        // follows. Empty when the first alert is the one to check.
        QString pressed;
        QString title;
    } cases[] = {
        {"no library", false, A::Authorised, A::Authorised, true, {}, ScreenAccount::NO_PHOTOS_TITLE},
        {"denied", true, A::Denied, A::Denied, true, {}, ScreenAccount::DENIED_TITLE},
        {"restricted, settings can't open", true, A::Restricted, A::Restricted, false, ScreenAccount::OPEN_SETTINGS,
         ScreenAccount::OPEN_FAILED_TITLE},
        {"asked, then denied", true, A::NotDetermined, A::Denied, true, {}, ScreenAccount::DENIED_TITLE},
        {"asked, should explain", true, A::NotDetermined, A::ShouldExplain, true, {}, ScreenAccount::EXPLAIN_TITLE},
    };
    for (const auto &c : cases) {
        photos->supported = c.supported;
        photos->status = c.status;
        photos->afterRequest = c.afterRequest;
        photos->canOpen = c.canOpen;
        // Taken before the tap and compared afterwards: in none of these cases may the picture
        // browser open.
        const int browses = photos->browses;
        account->onTapAvatar();
        ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; })) << c.what;
        if (!c.pressed.isEmpty()) {
            answerAlert(c.pressed);
            // Pressing closes the first alert, so there has to be a second one, which says that
            // the settings could not be opened.
            ASSERT_TRUE(topAlert()) << c.what;
        }
        EXPECT_EQ(topAlert()->title(), c.title) << c.what;
        EXPECT_EQ(photos->browses, browses) << c.what;
        closeAlerts();
    }
    // A picked file that is no picture ends in the platform's message, and nothing is sent.
    photos->supported = true;
    photos->status = A::Authorised;
    photos->assets = {{QStringLiteral("/photos/notes.png"), true}};
    // A null image together with an error text is how the fake reports a file that it could not
    // read.
    photos->image = QImage();
    photos->error = QStringLiteral("That file is not a picture that can be read");
    account->onTapAvatar();
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->title(), tr("account.error_loading"));
    EXPECT_EQ(topAlert()->message(), photos->error);
    // The flow ends before the encoder, and without an encoded picture there is nothing to upload.
    EXPECT_EQ(encoder->encodes, 0);
    closeAlerts();
}

TEST_F(AccountFlows, SignInWithAppleThroughTheStandInCreatesTheAccountAndLinksAnother)
{
    // Decides which Apple identity the sign-in returns; the second half of the test uses another
    // one.
    apple->code = QStringLiteral("dev-apple:orchard");
    app->showLoginDialog();
    settle();
    auto *login = topPopUp<ModalLogin>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->appleOffered());
    tapButton(login, tr("account.login_with_apple"));
    // No account belongs to this identity yet, so the app asks how to go on instead of signing in.
    ASSERT_TRUE(waitFor([&] { return topPopUp<ModalRegisterApple>() != nullptr && loadingDone(); }, 15000));
    // One start, and the e-mail is the only thing it asks for.
    EXPECT_EQ(apple->starts, QList<QStringList>{QStringList{"email"}});
    auto *chooser = topPopUp<ModalRegisterApple>();
    EXPECT_FALSE(chooser->token.isEmpty());
    tapButton(chooser, "Create Account");
    // The missing user name is refused by the dialog itself, so there is no answer to wait for.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ModalRegisterApple::ENTER_USERNAME);
    closeAlerts();
    typeInto(chooser, 0, "orchard");
    tapButton(chooser, "Create Account");
    ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && loadingDone(); }, 15000));
    settle();
    EXPECT_EQ(Mirabind::user->username, "orchard");
    EXPECT_FALSE(Mirabind::user->appleid.isEmpty());

    // That user sees the link button dimmed, and a tap only says it is linked.
    app->showAccount();
    settle();
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
    EXPECT_TRUE(account->appleLinked());
    // Calls the handler directly. The alert is there at once because nothing is sent for an
    // account that is already linked.
    account->onTapApple();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), tr("account.apple_already_linked"));
    closeAlerts();
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());

    // A password account links another Apple ID from its account screen.
    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("linker", "linker@example.org", "pw-linker"));
    app->showAccount();
    settle();
    EXPECT_FALSE(account->appleLinked());
    apple->code = QStringLiteral("dev-apple:second");
    tapButton(account, tr("account.apple_link_confirm_title"));
    answerAlert(tr("account.link_account"));
    ASSERT_TRUE(waitFor([&] { return account->appleLinked() && loadingDone(); }, 15000));
    EXPECT_EQ(topAlert()->title(), tr("account.account_linked"));
    closeAlerts();

    // An error notice of the service is shown under the sign-in dialog's own title.
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
    apple->code.clear();
    // An error with no code makes the service end in its notice instead of a sign-in.
    apple->error = QStringLiteral("The sign-in was cancelled");
    app->showLoginDialog();
    settle();
    login = topPopUp<ModalLogin>();
    tapButton(login, tr("account.login_with_apple"));
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->title(), tr("account.connect_failed"));
    EXPECT_EQ(topAlert()->message(), apple->error);
}

TEST_F(AccountFlows, TheAccountScreenWithoutASignedInUserGoesHome)
{
    navigator->pushScreen(TeskScreen::SCREEN_ACCOUNT);
    // The push itself is allowed; the screen then finds no user and leads back to the home screen.
    ASSERT_TRUE(waitFor([&] { return navigator->activeScreenID() == TeskScreen::SCREEN_SERIES_ENGLISH; }));

    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("leaver", "leaver@example.org", "pw-leaver"));
    app->showAccount();
    settle();
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
    // Signed out elsewhere while shown.
    Mirabind::user->clearUserData();
    ASSERT_TRUE(waitFor([&] { return navigator->activeScreenID() == TeskScreen::SCREEN_SERIES_ENGLISH; }));
    settle();
    // The account screen must be off the stack and not merely covered, or going back would lead to
    // it again.
    EXPECT_EQ(navigator->stack(), QStringList{TeskScreen::SCREEN_SERIES_ENGLISH});
}

} // namespace

namespace {

TEST_F(AccountFlows, TheTabUnderlineStandsUnderItsTabFromTheOpeningAndSlidesOnlyOnASwitch)
{
    const struct
    {
        const char *what;
        std::function<void()> open;
    } dialogs[] = {
        {"the sign-in dialog", [&] { app->showLoginDialog(); }},
        {"the login code dialog", [&] { app->showModal(ModalForgot::create()); }},
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        // Opened twice, because the second time shows whether the tab or the line's position was
        // carried over from the first.
        for (int opening = 0; opening < 2; ++opening) {
            dialog.open();
            settle();
            // The common base type, as the two dialogs have different classes.
            auto *shown = topPopUp<TeskModal>();
            ASSERT_TRUE(shown);
            // At the first frame, with no time for a slide.
            EXPECT_TRUE(underlineUnder(shown, 0)) << "opening " << opening << ": drawn at "
                                                  << underlineOnWindow(shown).value_or(std::pair{-1, -1}).first;
            tapTab(shown, 1);
            ASSERT_NO_FATAL_FAILURE(waitUnderlineUnder(shown, 1));
            tapTab(shown, 0);
            ASSERT_NO_FATAL_FAILURE(waitUnderlineUnder(shown, 0));
            shown->closeModal(false, true);
            settle();
        }
    }
}

// Walks through the account dialogs and the screen to save a picture of each. The checks are there
// mainly to make sure that a picture is taken of the right thing and at the right time.
TEST_F(AccountFlows, Gallery)
{
    app->showLoginDialog();
    settle();
    auto *login = topPopUp<ModalLogin>();
    ASSERT_TRUE(login);
    saveShot("account-login");
    tapTab(login, 1);
    // Only the name is filled in, so creating the account below is refused and the alert about
    // missing fields can be pictured.
    typeInto(login, 0, "newcomer");
    ASSERT_NO_FATAL_FAILURE(waitUnderlineUnder(login, 1));
    saveShot("account-signup");
    tapButton(login, tr("account.create_account"));
    saveShot("account-signup-missing-fields");
    closeAlerts();
    login->doForgot();
    settle();
    auto *forgot = topPopUp<ModalForgot>();
    ASSERT_TRUE(forgot);
    saveShot("account-forgot-request");
    tapTab(forgot, 1);
    ASSERT_NO_FATAL_FAILURE(waitUnderlineUnder(forgot, 1));
    saveShot("account-forgot-code");
    forgot->closeModal(false, true);
    settle();
    // Shown directly, without an Apple sign-in before it; it is closed again without being used.
    auto *chooser = ModalRegisterApple::create();
    app->showModal(chooser);
    settle();
    saveShot("account-register-apple");
    chooser->closeModal(false, true);
    settle();

    ASSERT_NO_FATAL_FAILURE(registerThroughDialog("gallery_1", "gallery@example.org", "pw-gallery"));
    closeAlerts();
    app->showAccount();
    settle();
    saveShot("account-screen");
    QImage picture(900, 600, QImage::Format_RGB32);
    picture.fill(QColor(0x2E, 0x86, 0xAB));
    {
        // The inner block ends the painter before the image is handed on. An image must not be
        // used elsewhere while a painter is still active on it.
        QPainter painter(&picture);
        painter.setBrush(QColor(0xF2, 0xC1, 0x4E));
        painter.drawEllipse(QPointF(450, 300), 200, 200);
    }
    photos->image = picture;
    photos->assets = {{QStringLiteral("/photos/sun.png"), true}};
    account->onTapAvatar();
    ASSERT_TRUE(waitFor([&] { return topPopUp<ModalAvatarEditor>() != nullptr; }));
    saveShot("account-avatar-editor");
    tapButton(topPopUp<ModalAvatarEditor>(), "Save");
    ASSERT_TRUE(waitFor([&] { return !Mirabind::user->avatar_url.isEmpty() && loadingDone(); }, 15000));
    // The new picture downloads and decodes on its own time: the shot waits until it is drawn.
    ASSERT_TRUE(waitFor([&] {
        settle();
        // Searched anew on each try. A loader counts when it holds the user's current address and
        // is ready, so one that still shows an earlier source does not end the wait.
        const auto loaders = account->findChildren<TeskImageLoader *>();
        return std::any_of(loaders.begin(), loaders.end(), [&](TeskImageLoader *loader) {
            return loader->source() == account->avatarUrl() && loader->status() == TeskImageLoader::Status::Ready;
        });
    }, 15000));
    saveShot("account-screen-avatar");
    account->onTapDeleteAccount();
    settle();
    saveShot("account-delete");
}

} // namespace

namespace {

TEST_F(AccountFlows, TheDesktopPictureDialogLoadsAndADismissalEndsThePick)
{
    // A user whose pictures folder is there; the application runs elsewhere.
    testsupport::ScratchDir home;
    QDir(home.path()).mkpath("Pictures");
    // Kept so that both can be put back below.
    const QByteArray realHome = qgetenv("HOME"), realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The user's folder settings are read from the configuration folder and could name another
    // place for pictures. Without the variable, Qt looks for them under the new HOME, where there
    // are none.
    qunsetenv("XDG_CONFIG_HOME");
    DesktopPhotoLibrary library;
    QSignalSpy selected(&library, &PhotoLibraryService::selected);
    library.browse();
    settle();
    // Put back before the first ASSERT, so that a failing check cannot leave the changed HOME to
    // the tests after it.
    qputenv("HOME", realHome);
    // An empty value means that the variable was not set, or was empty; it then stays unset.
    if (!realConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", realConfig);
    auto pickers = itemsOf<DesktopPhotoPicker>(window->contentItem());
    ASSERT_EQ(pickers.size(), 1) << "the view with its file dialog was made";
    const QList<QObject *> dialogs = pickers.first()->findChildren<QObject *>();
    // Found by class name, because the dialog is made in QML and its C++ type is not available
    // here.
    const auto dialog = std::find_if(dialogs.begin(), dialogs.end(), [](QObject *o) { return o->inherits("QQuickFileDialog"); });
    ASSERT_NE(dialog, dialogs.end());
    EXPECT_EQ((*dialog)->property("currentFolder").toUrl().toString(), QUrl::fromLocalFile(home.file("Pictures")).toString());
    // Calls the handler that a cancelled dialog would reach, so no native or drawn dialog has to
    // be operated.
    pickers.first()->onDismissed();
    ASSERT_TRUE(waitFor([&] { return selected.count() == 1; }));
    // Whoever waits for a pick gets an answer after a cancel too: one signal with an empty list.
    EXPECT_TRUE(selected.first().first().value<QList<PhotoAsset>>().isEmpty());
}

} // namespace
