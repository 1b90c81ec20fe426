// The code list and the scanner dialog on the real application: taps on the action bar and the
// rows, the clipboard, the mail handed to the composer, the confirmation before a delete; the
// scanner through the test double of the platform's scanner; with their gallery pictures.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "core/TapSprite.h"
#include "modals/ModalScannerViewPort.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "objects/QRCode.h"
#include "objects/QRStore.h"
#include "platform/FakeMailComposer.h"
#include "platform/FakeQRScanner.h"
#include "platform/FakeSoundPlayer.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenQRCodes.h"
#include "ui/TeskMenuBar.h"
#include "ui/renderers/QRListRenderer.h"
#include "utils/LocaleLang.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

using testsupport::waitFor;

namespace {

// Drives the code list and its scanner dialog as a user would and reads the results from the rows,
// the alerts, the clipboard, the store and the platform fakes. Each test calls open() first, which
// fills the store and then shows the screen; the store's codes hold the selection, so rows and
// actions meet there. For scanning, openScanner() shows the screen's dialog and the fake's read()
// plays the camera: a code goes through the dialog into the store and from there to the list. The
// fakes' fields set beforehand choose what the platform answers.
class CodeList : public ScreensFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function; the wrapper stops here too,
        // before navigator is used.
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        screen = qobject_cast<ScreenQRCodes *>(navigator->getScreen(TeskScreen::SCREEN_QR_SCANNER));
        ASSERT_TRUE(screen);
        store = Mirabind::qrStore;
        // static_cast checks nothing, so these three hold only while the fixture has
        // PlatformServices hand out the fakes.
        mail = static_cast<FakeMailComposer *>(&PlatformServices::mailComposer());
        scanner = static_cast<FakeQRScanner *>(&PlatformServices::qrScanner());
        sounds = static_cast<FakeSoundPlayer *>(&PlatformServices::soundPlayer());
    }
    void open(const QStringList &codes)
    {
        // Added oldest first, so the list shows them in reverse.
        for (const QString &code : codes)
            store->addCode(code);
        navigator->replaceScreen(TeskScreen::SCREEN_QR_SCANNER);
        settle();
    }
    // Gathered anew on each call, since the list may replace its rows when the store changes; a
    // kept list could hold rows that are gone.
    QList<QRListRenderer *> rows() { return itemsOf<QRListRenderer>(screen); }
    QStringList shownCodes()
    {
        QStringList texts;
        for (QRListRenderer *row : rows())
            texts << row->codeText();
        return texts;
    }
    // The action bar's buttons left to right: select, delete, copy, e-mail, sell.
    QList<TapSprite *> actions()
    {
        QList<TapSprite *> found;
        for (TapSprite *sprite : itemsOf<TapSprite>(screen)) {
            // The menu bar's own sprites are left out, or they would shift the indexes that
            // tapAction() uses.
            if (!screen->getMenuBar()->isAncestorOf(sprite))
                found << sprite;
        }
        return found;
    }
    void tapAction(int index)
    {
        const QList<TapSprite *> all = actions();
        // Guards the fixed positions: one button more or less could make an index hit another
        // action. A failure here returns from tapAction() only, and the calling test goes on.
        ASSERT_EQ(all.size(), 5);
        tap(all.at(index));
    }
    // Finds a toast by exclusion: a child of the pop-up layer that is neither an alert nor a
    // dialog counts, so an open alert alone gives false.
    bool toastShown()
    {
        const QList<QQuickItem *> popUps = app->popUpLayer()->children();
        return std::any_of(popUps.begin(), popUps.end(), [](QQuickItem *p) {
            return !qobject_cast<TeskAlert *>(p) && !qobject_cast<TeskModal *>(p);
        });
    }
    // Sends the menu bar's camera event in place of a tap on its button. The dialog belongs to the
    // screen and is returned even when it was not shown, as with a denied camera, so callers ask
    // dialogShown() separately.
    ModalScannerViewPort *openScanner()
    {
        screen->getMenuBar()->events()->dispatchEvent(TeskMenuBar::TAPPED_CAMERA);
        settle();
        return screen->scanner();
    }
    bool dialogShown() const { return app->popUpLayer()->isPopUp(screen->scanner()); }

    ScreenQRCodes *screen = nullptr;
    QRStore *store = nullptr;
    FakeMailComposer *mail = nullptr;
    FakeQRScanner *scanner = nullptr;
    FakeSoundPlayer *sounds = nullptr;
};

} // namespace

TEST_F(CodeList, SelectCopyMailAndDeleteByTaps)
{
    open({"AAA-111", "BBB-222", "CCC-333"});
    EXPECT_EQ(shownCodes(), (QStringList{"CCC-333", "BBB-222", "AAA-111"}));
    EXPECT_EQ(screen->selectLabel(), LocaleLang::localize("qrcodes.select_all"));

    // Nothing selected: each action says so and does nothing else.
    QGuiApplication::clipboard()->setText("before");
    const struct
    {
        int action;
        QString message;
    } none[] = {
        {1, LocaleLang::localize("qrcodes.delete_none")},
        {2, ScreenQRCodes::NONE_SELECTED},
        {3, LocaleLang::localize("qrcodes.email_none")},
    };
    for (const auto &c : none) {
        tapAction(c.action);
        ASSERT_TRUE(topAlert()) << c.message.toStdString();
        EXPECT_EQ(topAlert()->message(), c.message);
        dismissAlerts();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(mail->composed.isEmpty());
    EXPECT_EQ(store->qrCodes().size(), 3);

    // Select all, then one row off: the label follows.
    tapAction(0);
    ASSERT_TRUE(waitFor([&] { return screen->selectLabel() == LocaleLang::localize("qrcodes.select_none"); }));
    const QList<QRListRenderer *> all = rows();
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](QRListRenderer *r) { return r->checked(); }));
    tap(rows().at(1));
    EXPECT_FALSE(store->qrCodes().at(1)->selected());
    ASSERT_TRUE(waitFor([&] { return screen->selectLabel() == LocaleLang::localize("qrcodes.select_all"); }));
    saveShot("codes-selected");

    // Copy: the selected codes in list order, each with its line break; and a toast.
    tapAction(2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CCC-333\nAAA-111\n");
    EXPECT_TRUE(toastShown());

    // E-mail: no recipient, the subject, and the body with the codes.
    tapAction(3);
    ASSERT_EQ(mail->composed.size(), 1);
    EXPECT_EQ(mail->composed.first().to, "");
    EXPECT_EQ(mail->composed.first().subject, "[Mirabind] QUELM Codes");
    EXPECT_EQ(mail->composed.first().body,
              "Enter the following codes into the QUELM Application to redeem:\n\nCCC-333\nAAA-111\n\n"
              "Scanned using the Mirabind app for " + BaseApplication::platformName);
    EXPECT_FALSE(topAlert());

    // Delete asks first; cancel keeps them, delete removes exactly those selected at the tap.
    tapAction(1);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), LocaleLang::localize("qrcodes.delete_title"));
    topAlert()->choose(1);
    settle();
    EXPECT_EQ(store->qrCodes().size(), 3);
    tapAction(1);
    store->qrCodes().at(1)->setSelected(true); // chosen after the tap: not deleted
    topAlert()->choose(0);
    settle();
    EXPECT_EQ(shownCodes(), (QStringList{"BBB-222"}));
}

TEST_F(CodeList, NoMailClientIsReported)
{
    open({"AAA-111"});
    tap(rows().first());
    const struct
    {
        const char *what;
        bool canSend;
        bool opens;
        QString platform;
        QString message;
    } cases[] = {
        {"no client", false, true, "Android", LocaleLang::localize("qrcodes.no_client")},
        {"the composer takes nothing", true, false, "Android", LocaleLang::localize("qrcodes.no_client")},
        {"on iOS the hint follows", false, true, "iOS", LocaleLang::localize("qrcodes.no_client") + "\n" + ScreenQRCodes::IOS_MAIL_HINT},
    };
    for (const auto &c : cases) {
        AppStateGuard state;
        mail->canSend = c.canSend;
        mail->composeResult = c.opens;
        state.setPlatformName(c.platform);
        tapAction(3);
        ASSERT_TRUE(topAlert()) << c.what;
        EXPECT_EQ(topAlert()->message(), c.message) << c.what;
        dismissAlerts();
    }
}

TEST_F(CodeList, SelectionSurvivesLeavingAndCodesShowAsPlainText)
{
    open({"<b>bold</b>", "ZZZ"});
    // The last row is the code added first. Its tick has to be kept outside the row, in the code's
    // selected state, to be there again when the screen returns.
    tap(rows().last());
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    settle();
    navigator->replaceScreen(TeskScreen::SCREEN_QR_SCANNER);
    settle();
    ASSERT_EQ(rows().size(), 2);
    EXPECT_TRUE(rows().last()->checked());
    EXPECT_EQ(rows().last()->codeText(), "<B>BOLD</B>");
    saveShot("codes-list");
}

TEST_F(CodeList, ScannerStoresNewCodesAndRefusesDuplicates)
{
    open({});
    ModalScannerViewPort *dialog = openScanner();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialogShown());
    ASSERT_TRUE(scanner->isScanning());
    EXPECT_EQ(sounds->loaded, (QStringList{"audio/scan-beep.mp3", "audio/scan-dupe.mp3"}));
    // The camera's frame lies inside the square, 5 pixels in from its edge.
    const qreal side = ModalScannerViewPort::boxSide(540);
    EXPECT_EQ(scanner->lastViewport.width(), side - 10);
    EXPECT_EQ(scanner->lastViewport.height(), side - 10);
    EXPECT_EQ(dialog->boxColor(), QColor::fromRgb(0x00B5FF));
    saveShot("scanner-waiting");

    // A new code: stored upper-cased, shown as read, green, with the beep; then a pause.
    ASSERT_TRUE(scanner->read("abc12"));
    settle();
    EXPECT_EQ(shownCodes(), (QStringList{"ABC12"})) << "the list behind the dialog follows at once";
    EXPECT_EQ(dialog->codeText(), "abc12");
    EXPECT_EQ(dialog->boxColor(), QColor::fromRgb(0x70C951));
    EXPECT_EQ(dialog->codeColor(), QColor::fromRgb(0x7ED321));
    EXPECT_EQ(sounds->played, (QStringList{"audio/scan-beep.mp3"}));
    saveShot("scanner-found");

    // Reads within the pause are ignored.
    scanner->read("XYZ99");
    EXPECT_EQ(store->qrCodes().size(), 1);
    EXPECT_EQ(sounds->played.size(), 1);

    // After the pause: waiting again, and the same card read again is a duplicate.
    ASSERT_TRUE(waitFor([&] { return dialog->isScanningAllowed(); }, 3000));
    EXPECT_EQ(dialog->codeText(), "");
    EXPECT_EQ(dialog->boxColor(), QColor::fromRgb(0x00B5FF));
    // Matches the stored form: abc12 was kept as ABC12, so this read adds nothing and the store
    // stays at one code.
    scanner->read("ABC12");
    EXPECT_EQ(store->qrCodes().size(), 1);
    EXPECT_EQ(dialog->codeText(), LocaleLang::localize("qrcodes.duplicate").toUpper());
    EXPECT_EQ(dialog->boxColor(), QColor::fromRgb(0xFB493B));
    EXPECT_EQ(sounds->played, (QStringList{"audio/scan-beep.mp3", "audio/scan-dupe.mp3"}));
    saveShot("scanner-duplicate");

    // Closing during the pause: the scan stops, no restart, and a late code is not taken.
    dialog->closeModal();
    settle();
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(scanner->isScanning());
    const int starts = int(scanner->calls.count("startScan"));
    // The condition is never true, so this waits out the full 1500 ms, giving a restart left over
    // from the pause the chance to show up as a further startScan.
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(scanner->calls.count("startScan"), starts);
    scanner->startScan({}, {}, {}, nullptr); // a platform that still delivers one
    scanner->read("LATE1");
    EXPECT_EQ(store->qrCodes().size(), 1);
    scanner->stopScan();
}

TEST_F(CodeList, ScannerRestartsAPlatformThatStopsAfterEachCode)
{
    open({});
    scanner->stopAfterCode = true;
    ModalScannerViewPort *dialog = openScanner();
    ASSERT_TRUE(scanner->read("ONE"));
    EXPECT_FALSE(scanner->isScanning());
    // The fake has stopped itself after ONE, so only a new startScan from the dialog at the end of
    // its pause makes this true.
    ASSERT_TRUE(waitFor([&] { return scanner->isScanning(); }, 3000));
    // Scanning alone is not enough: reads in the pause are ignored, so TWO is taken only if the
    // dialog allows it again as well.
    EXPECT_TRUE(dialog->isScanningAllowed());
    EXPECT_TRUE(scanner->read("TWO"));
    EXPECT_EQ(store->qrCodes().size(), 2);
    dialog->closeModal();
}

TEST_F(CodeList, ScannerAuthorisationAndCancel)
{
    open({});
    // answer serves twice: it is the reply the fake gives to requestAccess, and its presence says
    // that the dialog must ask. With nullopt a request is a failure.
    const struct
    {
        const char *what;
        CameraAuthorisation status;
        std::optional<CameraAuthorisation> answer;
        bool scanning;
        bool unableAlert;
    } cases[] = {
        {"authorised starts at once", CameraAuthorisation::Authorised, std::nullopt, true, false},
        {"not determined asks, and a grant starts", CameraAuthorisation::NotDetermined, CameraAuthorisation::Authorised, true, false},
        {"should explain asks too", CameraAuthorisation::ShouldExplain, CameraAuthorisation::Authorised, true, false},
        {"asked and denied", CameraAuthorisation::NotDetermined, CameraAuthorisation::Denied, false, true},
        {"denied", CameraAuthorisation::Denied, std::nullopt, false, true},
        {"restricted", CameraAuthorisation::Restricted, std::nullopt, false, true},
        {"unknown", CameraAuthorisation::Unknown, std::nullopt, false, true},
    };
    for (const auto &c : cases) {
        scanner->calls.clear();
        scanner->status = c.status;
        scanner->accessAnswer = c.answer;
        ModalScannerViewPort *dialog = openScanner();
        ASSERT_TRUE(dialog) << c.what;
        EXPECT_EQ(scanner->calls.contains("requestAccess"), c.answer.has_value()) << c.what;
        waitFor([&] { return scanner->isScanning() || topAlert(); }, 2000);
        EXPECT_EQ(scanner->isScanning(), c.scanning) << c.what;
        EXPECT_EQ(dialogShown(), c.scanning) << c.what;
        TeskAlert *alert = topAlert();
        EXPECT_EQ(bool(alert), c.unableAlert) << c.what;
        if (alert) {
            EXPECT_EQ(alert->title(), LocaleLang::localize("qrcodes.scanner_unable")) << c.what;
        }
        dismissAlerts();
        if (dialogShown())
            dialog->closeModal();
        settle();
        EXPECT_FALSE(scanner->isScanning()) << c.what;
    }

    // While the dialog is closed a change of authorisation starts nothing.
    scanner->calls.clear();
    scanner->changeAuthorisation(CameraAuthorisation::Authorised);
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(scanner->calls.contains("startScan"));

    // Cancelled in the platform's scanner: the dialog closes.
    scanner->status = CameraAuthorisation::Authorised;
    openScanner();
    ASSERT_TRUE(dialogShown());
    scanner->cancel();
    settle();
    EXPECT_FALSE(dialogShown());
}

TEST_F(CodeList, ScannerUnsupportedSaysSoAndNeverScans)
{
    open({});
    scanner->supported = false;
    // The dialog was built while the scanner was supported; a fresh one sees it unsupported.
    ScreenQRCodes *fresh = ScreenQRCodes::create(store, navigator);
    ASSERT_TRUE(fresh);
    // Cleared after create(), so the list holds just what showing the dialog causes.
    scanner->calls.clear();
    // Shown directly, because the camera event on the fixture's screen would open that screen's
    // own dialog.
    app->showModal(fresh->scanner());
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), LocaleLang::localize("qrcodes.scanner_unavail_title"));
    EXPECT_EQ(topAlert()->labels(), QStringList{"OK"});
    saveShot("scanner-unsupported");
    topAlert()->choose(0);
    settle();
    EXPECT_FALSE(app->popUpLayer()->isPopUp(fresh->scanner()));
    // Asking whether scanning is supported is allowed; any other recorded call, such as
    // requestAccess or startScan, fails the test.
    scanner->calls.removeAll("isSupported");
    EXPECT_TRUE(scanner->calls.isEmpty()) << scanner->calls.join(", ").toStdString();
    delete fresh;
}

TEST_F(CodeList, TheCameraFrameIsWhereTheSquareStandsOnTheStageAndFollowsItWhenItMoves)
{
    open({});
    ModalScannerViewPort *dialog = openScanner();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(scanner->isScanning());
    QQuickItem *box = dialog->scannerBox();
    ASSERT_TRUE(box);
    const auto frameOf = [&] {
        settle();
        const QRectF square = box->mapRectToScene(box->boundingRect());
        return QRect(int(std::floor(square.x() + 5.5)), int(std::floor(square.y() + 5.5)), int(square.width()) - 10,
                     int(square.height()) - 10);
    };
    const QRect standing = frameOf();
    // The square stands centred across the window, in the dialog the layer centred.
    EXPECT_EQ(standing.left() + standing.width() / 2, 270);
    EXPECT_TRUE(dialog->mapRectToScene(dialog->boundingRect()).contains(box->mapRectToScene(box->boundingRect())));
    EXPECT_EQ(scanner->lastViewport, standing) << "the frame handed at the start";
    EXPECT_EQ(scanner->calls.count("moveViewport"), 0) << "the start was handed the right place";

    // A code long enough to wrap makes the dialog taller; the layer centres it again.
    ASSERT_TRUE(scanner->read(QString(120, 'K')));
    const QRect moved = frameOf();
    ASSERT_LT(moved.y(), standing.y()) << "the square has moved up";
    EXPECT_EQ(scanner->lastViewport, moved);
    EXPECT_EQ(dialog->viewport(), moved);

    // The pause ends: the text goes, the square comes back, the frame with it.
    ASSERT_TRUE(waitFor([&] { return dialog->isScanningAllowed(); }, 3000));
    EXPECT_EQ(frameOf(), standing);
    EXPECT_EQ(scanner->lastViewport, standing);
    dialog->closeModal();
    settle();
}
