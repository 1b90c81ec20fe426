/*
 * Runs the modal layer through UiFixture: each test shows a dialog or alert with app, lets the
 * scene settle, acts on it by tap, key or direct call, and checks the layer, the close events and
 * the answers. FlagDialog counts how often it is built, added and removed, and closeLog records
 * whether a dialog was still in the layer when its close event came. Dialogs that dispose of
 * themselves are held in a QPointer, which turns null with them. The tests end by closing what
 * they opened, and many check that the layer's count is back to 0.
 */
#include "UiFixture.h"
#include "AppView.h"

#include "modals/ModalAvatarEditor.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "modals/TeskFormText.h"
#include "modals/TeskModalWithForm.h"
#include "network/AMFLoader.h"
#include "objects/TeskUser.h"

#include <cmath>
#include "core/BaseApplication.h"

#include <QTest>

namespace {

// A dialog whose flags a test chooses, as a subclass sets them in its constructor.
class FlagDialog : public TeskModal
{
public:
    FlagDialog(bool disposeOnClose, bool blockClose)
    {
        _disposeOnClose = disposeOnClose;
        _blockClose = blockClose;
        // The dialog gets its view from the engine that Mirabind::instance belongs to, so that
        // object must exist before a FlagDialog is made.
        testsupport::frameTestDialog(this, qmlEngine(Mirabind::instance));
    }
    int added = 0, removed = 0, builds = 0;
    using TeskModal::callAMFMethod;

protected:
    void initialize() override
    {
        // Counted before the base class builds, so a second showing that built the view again
        // would raise the number to 2.
        ++builds;
        TeskModal::initialize();
    }
    void onAddedToStage() override { ++added; }
    void onRemovedFromStage() override { ++removed; }
};

class Dialogs : public UiFixture
{
public:
    TeskModalContainer *layer() { return app->popUpLayer(); }
    // Where "close" found the dialog: still in the layer, or gone.
    QStringList watchClose(TeskModal *dialog)
    {
        auto *log = &closeLog;
        // The listener asks the layer at the moment the event arrives, which is what tells the two
        // orders apart: a dialog that announces first is still a pop-up here, one that is taken
        // out first is not. It writes to the fixture's closeLog, which outlives the dialog.
        dialog->events()->addEventListener(TeskModal::CLOSE, app, [this, dialog, log](const Event &) {
            *log << (layer()->isPopUp(dialog) ? "close while shown" : "close after removal");
        });
        return {};
    }
    // A dialog 486 wide on the 540 wide stage leaves 54 for both sides, so x = 10 lies beside a
    // centred one.
    QPointF backdropPoint() const { return {10, 10}; }
    QStringList closeLog;

    // A form dialog as a view declares it: one item of other content, one form field.
    TeskModalWithForm *formDialog()
    {
        return qobject_cast<TeskModalWithForm *>(makeFromQml(R"(
            import QtQuick
            import Mirabind
            TeskModalWithForm {
                id: dialog
                TeskFormFrame {
                    form: dialog
                    formFields: Item { objectName: "field"; width: 200; height: 40 }
                    Item { objectName: "other"; width: 100; height: 20 }
                }
            })"));
    }
    static QQuickItem *buttonLabelled(QQuickItem *root, const QString &label)
    {
        // Searches depth first and returns the first match, so with two equal labels the earlier
        // one in the tree wins. The type is matched by its class name, and a null result means
        // that no such button is on screen below root.
        for (QQuickItem *child : root->childItems()) {
            if (child->inherits("QQuickButton") && child->property("text").toString() == label)
                return child;
            if (QQuickItem *found = buttonLabelled(child, label))
                return found;
        }
        return nullptr;
    }
    static QQuickItem *formText(QQuickItem *root, const QString &text)
    {
        // findChildren follows QObject parents and not visual ones. Items that are not visible are
        // passed over, so a text that is set but not shown counts as missing.
        const auto texts = root->findChildren<TeskFormText *>();
        for (TeskFormText *item : texts) {
            if (item->text() == text && item->isVisible())
                return item;
        }
        return nullptr;
    }
    // Scene coordinates make items with different parents comparable, which the order checks on
    // forms depend on.
    static qreal sceneY(QQuickItem *item) { return item->mapToScene({0, 0}).y(); }
};

TEST_F(Dialogs, ClosingProtocolByFlags)
{
    // The dispose flag decides both the order and the fate: with it the event comes while the
    // dialog is shown and the object is gone afterwards, without it the event follows the removal
    // and the object stays. The block flag stops the close entirely unless force is set, as the
    // third and fourth rows show by differing in force alone.
    const struct { const char *what; bool dispose, block, force; QStringList log; bool shown, disposed; } rows[] = {
        {"kept: removed, then close", false, false, false, {"close after removal"}, false, false},
        {"disposed: close while shown, then disposed", true, false, false, {"close while shown"}, false, true},
        {"blocked: nothing", false, true, false, {}, true, false},
        {"blocked but forced: closes", false, true, true, {"close after removal"}, false, false},
        {"blocked, disposing, forced", true, true, true, {"close while shown"}, false, true},
    };
    for (const auto &row : rows) {
        closeLog.clear();
        // The QPointer becomes null when the dialog is destroyed, so testing it below is how
        // disposal is seen.
        QPointer<FlagDialog> dialog = new FlagDialog(row.dispose, row.block);
        watchClose(dialog);
        app->showModal(dialog);
        settle();
        ASSERT_TRUE(layer()->isPopUp(dialog)) << row.what;
        EXPECT_EQ(dialog->added, 1) << row.what;
        dialog->closeModal(true, row.force);
        settle();
        EXPECT_EQ(closeLog, row.log) << row.what;
        EXPECT_EQ(bool(dialog), !row.disposed) << row.what;
        // Only a kept or blocked dialog reaches this branch. It is forced out of the layer and
        // deleted here, so that the next row starts from an empty layer; the log was compared
        // before this extra close could add to it.
        if (dialog) {
            EXPECT_EQ(layer()->isPopUp(dialog), row.shown) << row.what;
            if (layer()->isPopUp(dialog))
                dialog->closeModal(false, true);
            settle();
            delete dialog;
        }
        EXPECT_EQ(layer()->count(), 0) << row.what << ": the backdrop goes with its dialog";
    }
}

TEST_F(Dialogs, KeptDialogShowsAgainWithItsStateAndBuildsOnce)
{
    // The dialog lives on the stack, so its dispose flag has to be false: a close that deleted it
    // would free memory that was not allocated with new.
    FlagDialog dialog(false, false);
    app->showModal(&dialog);
    settle();
    ASSERT_TRUE(dialog.isBuilt());
    EXPECT_EQ(dialog.width(), 486); // round(0.9 × 540)
    // Shown again at once, without settling in between. The counts below still have to come out as
    // two additions, one removal and a single build.
    dialog.closeModal();
    app->showModal(&dialog);
    settle();
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_EQ(dialog.added, 2);
    EXPECT_EQ(dialog.removed, 1);
    // Takes the dialog out of the layer before it goes out of scope.
    dialog.closeModal();
}

TEST_F(Dialogs, BackdropTapBackKeyAndCloseButton)
{
    // The actions capture nothing and get the fixture and the dialog as arguments, so the table
    // can be constant and each row acts on the dialog made for it.
    struct Row { const char *what; bool block; std::function<void(Dialogs *, TeskModal *)> act; bool closes; };
    const Row rows[] = {
        {"backdrop tap", false, [](Dialogs *t, TeskModal *) { t->tap(t->backdropPoint()); }, true},
        {"back key", false, [](Dialogs *t, TeskModal *) { t->key(Qt::Key_Back); }, true},
        {"blocked: backdrop tap", true, [](Dialogs *t, TeskModal *) { t->tap(t->backdropPoint()); }, false},
        {"blocked: back key", true, [](Dialogs *t, TeskModal *) { t->key(Qt::Key_Back); }, false},
        {"blocked: close button", true, [](Dialogs *t, TeskModal *d) {
             // Ten units in from the top right corner, at x = 476 on a panel 486 wide, is on the
             // close button. It closes even a dialog whose block flag is set, unlike the backdrop
             // and the back key.
             t->tap(d, QPointF(d->width() - 10, 10)); }, true},
        {"a tap on the panel", false, [](Dialogs *t, TeskModal *d) { t->tap(d); }, false},
    };
    for (const Row &row : rows) {
        QPointer<FlagDialog> dialog = new FlagDialog(true, row.block);
        app->showModal(dialog);
        settle();
        // The layer's first child is the lowest one, the backdrop. Waiting for its full opacity
        // keeps the action from falling into the fade.
        ASSERT_TRUE(testsupport::waitFor([&] { return layer()->children().constFirst()->opacity() == 1; }));
        row.act(this, dialog);
        // The null test comes first, so the layer is not asked about a dialog that has already
        // been disposed of. Either being gone or being out of the layer counts as closed.
        EXPECT_EQ(!dialog || !layer()->isPopUp(dialog), row.closes) << row.what;
        if (dialog)
            dialog->closeModal(false, true);
        settle();
        EXPECT_EQ(layer()->count(), 0) << row.what;
    }
}

TEST_F(Dialogs, ToastOnTopClearsTheLayerAndTheDialogStillAnnouncesClose)
{
    QPointer<FlagDialog> dialog = new FlagDialog(true, false);
    watchClose(dialog);
    app->showModal(dialog);
    app->showToast("Saved");
    settle();
    // With the toast on top hasPopUp() is false, although a dialog was shown before it. The single
    // attemptPop() that follows still has to empty the layer of toast, dialog and backdrop.
    EXPECT_FALSE(layer()->hasPopUp());
    layer()->attemptPop();
    settle();
    EXPECT_EQ(layer()->count(), 0);
    EXPECT_EQ(closeLog, QStringList{"close while shown"});
    EXPECT_FALSE(dialog);
}

TEST_F(Dialogs, AlertAnswersByLabelAndTheCrossPicksTheLast)
{
    // A tapIndex of -1 stands for the cross, which answers with the last label. The last of
    // several buttons is grey and the ones before it red, so three labels give red, red, grey,
    // while a lone button is red.
    const struct { const char *what; QStringList buttons; int tapIndex; QString answer; QStringList colours; } rows[] = {
        {"no labels: one OK", {}, 0, "OK", {"#fb493b"}},
        {"two, first tapped", {"Exit", "Cancel"}, 0, "Exit", {"#fb493b", "#aaaaaa"}},
        {"two, cross", {"Exit", "Cancel"}, -1, "Cancel", {"#fb493b", "#aaaaaa"}},
        {"three, second", {"Sign in", "Later", "Never"}, 1, "Later", {"#fb493b", "#fb493b", "#aaaaaa"}},
    };
    for (const auto &row : rows) {
        QStringList answers;
        TeskAlert *alert = app->showAlertWithTitle("Title", "Message", row.buttons,
                                                   [&](const QString &label) { answers << label; });
        ASSERT_TRUE(alert);
        settle();
        QList<QQuickItem *> buttons;
        // Walks the tree in child order, so the collected buttons line up with the labels and
        // colours of the row.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->inherits("QQuickButton"))
                buttons << item;
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(alert);
        // Compared with the colours and not with the labels, since an alert without labels still
        // has one button. Stopping on a mismatch also keeps the loop below from reading past the
        // end of the colours.
        ASSERT_EQ(buttons.size(), row.colours.size()) << row.what;
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->property("color").value<QColor>().name(), row.colours[i]) << row.what << i;
        if (row.tapIndex >= 0)
            tap(buttons[row.tapIndex]);
        else
            tap(alert, QPointF(alert->width() - 20, 20));
        EXPECT_EQ(answers, QStringList{row.answer}) << row.what;
        EXPECT_EQ(layer()->count(), 0) << row.what;
    }
}

TEST_F(Dialogs, TheAlertsCrossIsSeenOnItsPanelAndAFingerBesideItStillFindsIt)
{
    QStringList answers;
    TeskAlert *alert = app->showAlertWithTitle("Exit application", "Are you sure you want to exit?", {"Exit", "Cancel"},
                                               [&](const QString &label) { answers << label; });
    settle();
    // The cross is a square of this side, set in from the top and right edges by the inset. On a
    // 540 wide stage the inset is floor(13.5) = 13.
    const double side = 0.0272 * Mirabind::STAGE_HEIGHT_PROPORTIONAL;
    const double inset = std::floor(0.025 * BaseApplication::stageWidth);
    const QPointF centre = alert->mapToScene({alert->width() - inset - side / 2, inset + side / 2});
    const QImage shot = window->grabWindow();
    // The grabbed picture may have more pixels than the window has units, so scene positions are
    // multiplied by this factor before pixels are read.
    const double scale = shot.width() / double(window->width());
    int dark = 0;
    // Counts the pixels darker than 160 within the square where the cross should be. An empty
    // panel of a light colour would leave the count near zero.
    for (int y = int((centre.y() - side / 2) * scale); y < int((centre.y() + side / 2) * scale); ++y)
        for (int x = int((centre.x() - side / 2) * scale); x < int((centre.x() + side / 2) * scale); ++x)
            dark += shot.pixelColor(x, y).lightness() < 160;
    EXPECT_GT(dark, int(side * scale)); // at least a stroke's length of it
    // A tap just below the drawn cross, within a finger's width of its centre.
    tap(QPointF(centre.x(), centre.y() + side / 2 + 4));
    EXPECT_EQ(answers, QStringList{"Cancel"});
}

TEST_F(Dialogs, TheAvatarEditorsCrossStandsOutOnADarkPictureAndOnALightOne)
{
    // Black, a dark blue and white are all needed: on a black picture the dark pixels are there
    // without any ground, and on a white one the light pixels are there without any strokes. Only
    // the set shows that the cross brings both itself.
    for (const QColor fill : {QColor(Qt::black), QColor(0x1B, 0x2A, 0x3A), QColor(Qt::white)}) {
        SCOPED_TRACE(fill.name().toStdString());
        QImage picture(600, 900, QImage::Format_RGB32);
        picture.fill(fill);
        ModalAvatarEditor *editor = ModalAvatarEditor::create();
        ASSERT_TRUE(editor);
        editor->setImage(picture);
        app->showModal(editor);
        settle();
        // The cross sits in the frame the editor's view wraps around its content.
        QQuickItem *cross = nullptr;
        // Types declared in QML get a generated suffix on their class name, so only the beginning
        // is compared. The search does not go into a cross it has found.
        std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (QByteArray(child->metaObject()->className()).startsWith("TeskModalCloseButton"))
                    cross = child;
                else
                    find(child);
            }
        };
        find(editor);
        ASSERT_TRUE(cross);
        // The white strokes, and the dark ground around them, whatever the picture below.
        const QRect area = cross->mapRectToScene(cross->boundingRect()).toRect();
        const QImage shot = window->grabWindow();
        int light = 0, dark = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // inclusive bounds.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Lightness from 90 to 200 counts for neither side, so the blended edges of the
                // strokes do not blur the result.
                const int lightness = shot.pixelColor(x, y).lightness();
                light += lightness > 200;
                dark += lightness < 90;
            }
        }
        // The limits grow with the size of the cross: one 40 pixels wide needs more than 10 light
        // and more than 40 dark pixels.
        EXPECT_GT(light, area.width() / 4) << "the cross's strokes";
        EXPECT_GT(dark, area.width()) << "the ground they are seen against";
        editor->closeModal(false, true);
        settle();
        delete editor;
    }
}

TEST_F(Dialogs, ATapBesideAnAlertAndTheBackKeyLeaveItOpen)
{
    QStringList answers;
    TeskAlert *alert = app->showAlert("Are you sure you want to exit?", {"Exit", "Cancel"},
                                      [&](const QString &label) { answers << label; });
    settle();
    tap(QPointF(5, 5));
    key(Qt::Key_Back);
    EXPECT_TRUE(layer()->isPopUp(alert));
    EXPECT_TRUE(answers.isEmpty());
    // The alert can still be answered after the ignored tap and key. chooseLast() gives the same
    // answer as the cross, the last label.
    alert->chooseLast();
    EXPECT_EQ(answers, QStringList{"Cancel"});
}

TEST_F(Dialogs, AlertOverTheLoadingOverlayTakesTheTap)
{
    // Shown twice and hidden once further down: the overlay must be gone after that one call, so
    // the calls are not counted against each other.
    app->setShowLoading(true);
    app->setShowLoading(true);
    QStringList answers;
    TeskAlert *alert = app->showAlert("Request timed out. Check your connection and try again", {},
                                      [&](const QString &label) { answers << label; });
    settle();
    EXPECT_GT(layer()->z(), app->loadingOverlayItem()->z());
    // Half the width across and 40 above the lower edge is where the single OK button lies. The
    // tap reaches it only because the pop-up layer stands above the overlay.
    tap(alert, QPointF(alert->width() / 2, alert->height() - 40));
    EXPECT_EQ(answers, QStringList{"OK"});
    app->setShowLoading(false);
    EXPECT_FALSE(app->loadingShown());
    app->setShowLoading(false); // nothing shown: nothing happens
    EXPECT_FALSE(app->loadingShown());
}

TEST_F(Dialogs, FormReadsTitleDescriptionFormButtonsWhateverTheOrder)
{
    QPointer<TeskModalWithForm> dialog = formDialog();
    ASSERT_TRUE(dialog);
    app->showModal(dialog);
    settle();
    int taps = 0;
    // Button, description and title are added in the reverse of the order they should be read in,
    // so a form that merely stacked things as they came would fail the position checks.
    dialog->createAndAddButton("Delete", 0xFB493B, [&] { ++taps; });
    dialog->setDescription("This can't be undone.");
    dialog->setTitle("Delete account");
    settle();
    QQuickItem *title = formText(dialog, "Delete account");
    QQuickItem *description = formText(dialog, "This can't be undone.");
    auto *other = dialog->findChild<QQuickItem *>("other");
    auto *field = dialog->findChild<QQuickItem *>("field");
    QQuickItem *button = buttonLabelled(dialog, "Delete");
    ASSERT_TRUE(title && description && other && field && button);
    EXPECT_LT(sceneY(title), sceneY(description));
    EXPECT_LT(sceneY(description), sceneY(other));
    EXPECT_LT(sceneY(other), sceneY(field));
    EXPECT_LT(sceneY(field), sceneY(button));
    EXPECT_EQ(button->width(), dialog->getContentWidth());
    // Adding 0.5 before floor rounds to the nearest whole unit, with halves going up.
    EXPECT_EQ(button->height(), std::floor(0.07 * Mirabind::STAGE_HEIGHT_PROPORTIONAL + 0.5));
    tap(button);
    EXPECT_EQ(taps, 1);
    dialog->closeModal(false, true);
    delete dialog;
}

TEST_F(Dialogs, FormButtonsStayInTheOrderTheyCameInAndEachTapRunsItsOwnCallback)
{
    QPointer<TeskModalWithForm> dialog = qobject_cast<TeskModalWithForm *>(makeFromQml(R"(
        import QtQuick
        import Mirabind
        TeskModalWithForm {
            id: dialog
            TeskFormFrame {
                form: dialog
                buttons: Item { objectName: "custom"; width: dialog.contentWidth; height: 30 }
            }
        })"));
    ASSERT_TRUE(dialog);
    QStringList taps;
    dialog->createAndAddButton("Save", 0x00B5FF, [&] { taps << "Save"; });
    // The call above came before showModal() had built the dialog and leaves the model empty,
    // which is why Save is added again after the build.
    EXPECT_EQ(dialog->buttonModel()->rowCount(), 0) << "no buttons before the build";
    app->showModal(dialog);
    settle();
    dialog->createAndAddButton("Save", 0x00B5FF, [&] { taps << "Save"; });
    dialog->createAndAddButton("Keep", 0x00B5FF, [&] { taps << "Keep"; });
    dialog->createAndAddButton("Cancel", 0xAAAAAA, [&] { taps << "Cancel"; });
    settle();
    auto *custom = dialog->findChild<QQuickItem *>("custom");
    QQuickItem *save = buttonLabelled(dialog, "Save");
    QQuickItem *keep = buttonLabelled(dialog, "Keep");
    QQuickItem *cancel = buttonLabelled(dialog, "Cancel");
    ASSERT_TRUE(custom && save && keep && cancel);
    EXPECT_LT(sceneY(custom), sceneY(save)) << "the buttons the view declares come first";
    EXPECT_LT(sceneY(save), sceneY(keep));
    EXPECT_LT(sceneY(keep), sceneY(cancel));
    // Tapped in another order than they were added, so a callback tied to the wrong button would
    // show in the list.
    tap(keep);
    tap(cancel);
    tap(save);
    EXPECT_EQ(taps, (QStringList{"Keep", "Cancel", "Save"}));
    dialog->closeModal(false, true);
    delete dialog;
}

TEST_F(Dialogs, OwnCallInFlightBlocksBackdropAndALateAnswerNeverReachesADisposedDialog)
{
    QPointer<FlagDialog> dialog = new FlagDialog(true, false);
    app->showModal(dialog);
    settle();
    int callbacks = 0;
    app->setShowLoading(true);
    // The request is kept for its ID, with which the late answer is addressed once the dialog is
    // gone.
    const AMFLoaderRequestPtr request = dialog->callAMFMethod("TeskUser.login", {"ash", "secret"},
                                                              [&](const AMFLoaderEventPtr &) { ++callbacks; });
    ASSERT_TRUE(request);
    // While the dialog's own call is open canClose() is false, and both attemptPop() and the back
    // key must leave it standing.
    EXPECT_FALSE(dialog->canClose());
    layer()->attemptPop();
    key(Qt::Key_Back);
    EXPECT_TRUE(dialog && layer()->isPopUp(dialog));

    dialog->closeModal(true, true); // its close button still closes it
    settle();
    EXPECT_FALSE(dialog);
    // The callback captures a local by reference and belongs to a dialog that no longer exists, so
    // it must not run. The overlay raised before the call has to come down with the answer all the
    // same.
    deliver(outcome(AMFLoaderEvent::ON_DATA_LOADED, request->requestID(), "TeskUser.login"));
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(app->loadingShown());
}

TEST_F(Dialogs, DialogCallbackRunsWithTheOverlayUpAndItsCheckLeavesLogoutAlone)
{
    FlagDialog dialog(false, false);
    app->showModal(&dialog);
    // Signed in first, so that loggedIn() being false at the end can only come from the logout in
    // the answer.
    Mirabind::user->setUserData({{"userid", 7}, {"username", "ash"}}, "session");
    app->setShowLoading(true);
    int homes = 0;
    QObject::connect(app, &Mirabind::homeRequested, app, [&] { ++homes; });
    bool overlayDuringCallback = false;
    bool checked = false;
    const AMFLoaderRequestPtr request = dialog.callAMFMethod("TeskUser.updateProfile", {}, [&](const AMFLoaderEventPtr &e) {
        // Read inside the callback, because the state after deliver() would not show whether the
        // overlay was still up while the callback ran.
        overlayDuringCallback = app->loadingShown();
        checked = dialog.checkAMFErrors(*e);
    });
    auto answer = outcome(AMFLoaderEvent::ON_DATA_LOADED, request->requestID(), "TeskUser.updateProfile");
    // The logout entry is what both checkAMFErrors() and the global handling react to. Zero
    // homeRequested signals shows that neither sends the user to the home screen.
    answer->params = QVariantMap{{"logout", true}};
    deliver(answer);
    EXPECT_TRUE(overlayDuringCallback);
    EXPECT_TRUE(checked);
    // The global handling signs out (silently, before the callback); the dialog goes nowhere.
    EXPECT_FALSE(Mirabind::user->loggedIn());
    EXPECT_EQ(homes, 0);
    // The answer has ended the call, so the dialog may be closed again.
    EXPECT_TRUE(dialog.canClose());
    app->setShowLoading(false);
    dialog.closeModal();
}

} // namespace
