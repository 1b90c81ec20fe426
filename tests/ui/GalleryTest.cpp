/*
 * Builds a settings-like screen, then puts it and a series of dialogs into the states worth
 * looking at and writes a PNG of each. Every picture goes through save(), which waits until
 * exactly the expected number of pop-ups is in and faded, then checks size, content and visible
 * texts before writing. The steps within a test build on each other, since each pop-up has to be
 * gone before the next picture is counted.
 */
#include "AppStateGuard.h"
#include "UiFixture.h"
#include "AppView.h"

#include "PictureChecks.h"

#include "core/ScreenNavigatorBase.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "modals/TeskModalWithForm.h"
#include "screens/TeskScreenWithMenu.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

#include <QDir>

#include <algorithm>

// Renders the bases, controls and dialogs at 540×960 into <build>/gallery/*.png for looking at.
namespace {

class Navigator : public ScreenNavigatorBase
{
public:
    QString activeScreenID() const override { return QStringLiteral("GALLERY"); }
};

class SettingsLikeScreen : public TeskScreenWithMenu
{
protected:
    QString menuBarTitle() const override { return localize("peekmenu.settings"); }
    QString menuBarRightButton() const override { return TeskMenuBar::MENU_BUTTON_SETTINGS; }
    uint backgroundColor() const override { return 0xF4F4F4; }
};

class Gallery : public UiFixture
{
protected:
    // Saves the picture once the pop-ups meant (and no others) are in and their fades are
    // over, and checks that it shows the screen and the texts it is about.
    // A modal pop-up counts with its backdrop.
    void save(const QString &name, const QStringList &texts, int popUps = 0)
    {
        SCOPED_TRACE(name.toStdString());
        settle();
        // Counts visible children of the layer, so a dialog or alert makes two with its backdrop,
        // a toast one, and the loading overlay none.
        const auto shownPopUps = [this] {
            const auto children = app->popUpLayer()->children();
            return std::count_if(children.cbegin(), children.cend(), [](QQuickItem *c) { return c->isVisible(); });
        };
        // A dialog's backdrop fades in to full opacity (its dimming is inside it), an alert's
        // stands at less; the pop-up on top ends fully opaque.
        const auto backdropsIn = [this] {
            const auto children = app->popUpLayer()->children();
            return std::all_of(children.cbegin(), children.cend(), [](QQuickItem *c) {
                // Hidden children and those that are not backdrops pass at once; only a visible
                // Scrim has to reach full opacity.
                return !c->isVisible() || !QByteArray(c->metaObject()->className()).startsWith("Scrim")
                    || c->opacity() >= 1;
            });
        };
        // The count must match exactly, so a leftover from the step before holds the picture back
        // just as a missing pop-up does. After 2000 ms without a match the check below fails, but
        // the picture is still taken.
        const bool faded = testsupport::waitFor([&] {
            const QQuickItem *top = app->popUpLayer()->topChild();
            return shownPopUps() == popUps && (!top || top->opacity() >= 1) && backdropsIn();
        }, 2000);
        // The class names of the layer's children go into the failure message, to show which
        // pop-up was missing or too many.
        QStringList layer;
        for (QQuickItem *c : app->popUpLayer()->children())
            layer << QString::fromLatin1(c->metaObject()->className()) + (c->isVisible() ? "" : " (hidden)");
        EXPECT_TRUE(faded) << shownPopUps() << " pop-ups shown, " << popUps << " meant: " << layer.join(", ").toStdString();
        settle();
        QDir().mkpath(MIRABIND_GALLERY_DIR);
        const QImage shot = window->grabWindow();
        // The grab is measured in device pixels, so this also requires a window with a pixel ratio
        // of 1.
        EXPECT_EQ(shot.size(), QSize(540, 960));
        EXPECT_TRUE(pictures::hasContent(shot));
        // Compares the list of missing texts with an empty one, so a failure names those not found
        // and prints what was on screen instead.
        EXPECT_EQ(pictures::missingTexts(window->contentItem(), texts), QStringList())
            << pictures::shownTexts(window->contentItem()).join(" | ").toStdString();
        EXPECT_TRUE(shot.save(QDir(MIRABIND_GALLERY_DIR).filePath(name + ".png")));
    }
    SettingsLikeScreen *screen()
    {
        auto *s = new SettingsLikeScreen;
        // This sets the visual parent only. The caller owns the screen and holds it in a
        // unique_ptr, which takes it off the stage at the end of the test.
        s->setParentItem(app);
        s->setSize({540, 960});
        // Sizes are shares of the stage, so a row 0.92 wide with 0.04 on either side fills it:
        // 496.8 + 2 × 21.6 = 540.
        testsupport::frameTestView(s, "screen", R"(
            import QtQuick
            import Mirabind
            TeskScreenFrame { Column {
                readonly property real w: TeskStage.root.stageWidth
                readonly property real shp: TeskStage.root.STAGE_HEIGHT_PROPORTIONAL
                width: w
                topPadding: 0.04 * w
                spacing: 0.04 * w
                Repeater {
                    model: [["Include variants", true], ["Include secret rares", false], ["Cache images", true]]
                    Rectangle {
                        required property var modelData
                        x: 0.04 * parent.w; width: 0.92 * parent.w; height: 0.075 * parent.shp; radius: 0.02 * parent.w
                        color: "#FFFFFF"
                        Text {
                            x: 0.04 * parent.parent.w; anchors.verticalCenter: parent.verticalCenter
                            text: modelData[0]; color: TeskColor.GRAY_DARK
                            font: TeskFont.font("PrimaryFont", 0.022 * parent.parent.shp)
                        }
                        TeskSwitch {
                            buttonSize: 0.032 * parent.parent.shp
                            anchors.right: parent.right; anchors.rightMargin: 0.04 * parent.parent.w
                            anchors.verticalCenter: parent.verticalCenter
                            checked: modelData[1]
                        }
                    }
                }
                Row {
                    x: 0.04 * parent.w
                    spacing: 0.04 * parent.w
                    TeskCheck { size: 0.06 * parent.parent.shp; checked: true }
                    TeskCheck { size: 0.06 * parent.parent.shp }
                    TeskImageLoader { width: 0.16 * parent.parent.w; height: width; cornerRadius: width / 2 }
                    TeskImageLoader { width: 0.16 * parent.parent.w; height: width; cornerRadius: 0.02 * parent.parent.w }
                }
                TeskModalTextInput {
                    x: 0.04 * parent.w; fieldWidth: 0.92 * parent.w; fieldHeight: 0.065 * parent.shp
                    prompt: "Username"; fieldIcon: "icon-username"
                }
                TeskModalTextInput {
                    x: 0.04 * parent.w; fieldWidth: 0.92 * parent.w; fieldHeight: 0.065 * parent.shp
                    prompt: "Password"; fieldIcon: "icon-password"; isPassword: true; text: "secret"
                }
                TeskModalButton { x: 0.04 * parent.w; width: 0.92 * parent.w; text: "Save"; color: TeskColor.BLUE; roundedCorners: true }
                TeskModalButton { x: 0.04 * parent.w; width: 0.92 * parent.w; text: "Sign out"; iconName: "icon-logout"; roundedCorners: true }
            } })", engine.get());
        // The ID is the one Navigator reports as active.
        s->setOwner(&navigator, "GALLERY");
        return s;
    }
    // A member of the fixture, so it outlives the screen that points to it, which is a local of
    // the test.
    Navigator navigator;
};

TEST_F(Gallery, ScreenWithHeaderAndControls)
{
    std::unique_ptr<SettingsLikeScreen> s(screen());
    const QString title = LocaleLang::localize("peekmenu.settings");
    // The menu bar shows its title in capitals, so the localized text is raised before it is
    // looked for.
    save("screen-controls", {title.toUpper(), "Include variants", "Username", "Save", "Sign out"});
    s->getMenuBar()->showSearch();
    s->getMenuBar()->onSearchTextChange("Charizard");
    save("menubar-search", {"Charizard", "Save"});
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    s->getMenuBar()->hideSearch();
    const QString japaneseTitle = LocaleLang::localize("peekmenu.settings");
    // Without a title that differs between the languages, finding it in the next picture would not
    // show that the switch had reached the screen.
    EXPECT_NE(japaneseTitle, title);
    save("screen-controls-ja", {japaneseTitle});
    // Hiding the search must also take its text off the screen.
    EXPECT_FALSE(pictures::shownTexts(window->contentItem()).contains("Charizard"));
}

TEST_F(Gallery, Dialogs)
{
    // Stands behind the pop-ups, so the pictures show how the backdrop dims a real screen.
    std::unique_ptr<SettingsLikeScreen> s(screen());
    QPointer<TeskModalWithForm> form = qobject_cast<TeskModalWithForm *>(makeFromQml(R"(
        import QtQuick
        import Mirabind
        TeskModalWithForm {
            id: dialog
            TeskFormFrame {
                form: dialog
                formFields: TeskModalTextInput {
                    fieldWidth: dialog.contentWidth; fieldHeight: dialog.buttonHeight
                    prompt: "Password"; fieldIcon: "icon-password"
                }
            }
        })"));
    ASSERT_TRUE(form);
    // Shown and settled before the buttons are added, since a form takes none before it is built.
    app->showModal(form);
    settle();
    form->setTitle("Delete Account");
    form->setDescription("Your account, your collection and your codes will be removed for good. This can't be undone.");
    form->createAndAddButton("Delete Account", 0xFB493B);
    form->createAndAddButton("Cancel", 0xAAAAAA);
    save("dialog-form", {"Delete Account", "can't be undone", "Password", "Cancel"}, 2);
    EXPECT_EQ(app->popUpLayer()->topChild(), form.data());
    // Closed by force and deleted before the alert opens. Left in the layer, the form and its
    // backdrop would bring the alert's picture to four pop-ups instead of two.
    form->closeModal(false, true);
    delete form;

    TeskAlert *alert = app->showAlertWithTitle("Exit application", "Are you sure you want to exit?", {"Exit", "Cancel"});
    save("alert-two-buttons", {"Exit application", "Are you sure you want to exit?", "Exit", "Cancel"}, 2);
    // Answering removes the alert and its backdrop, which makes room for the next one to be
    // counted as two again.
    alert->chooseLast();
    alert = app->showAlert("Request timed out. Check your connection and try again");
    save("alert-ok", {"Request timed out"}, 2);
    EXPECT_FALSE(pictures::shownTexts(window->contentItem()).contains("Exit application"));
    alert->chooseLast();
    app->showToast("Your collection has been saved");
    // A toast has no backdrop and counts as one.
    save("toast", {"Your collection has been saved"}, 1);
    app->popUpLayer()->attemptPop();
    app->setShowLoading(true);
    // The loading overlay lies outside the pop-up layer, so no pop-ups are expected here. It
    // brings no text to look for either, which is why its state is checked separately below.
    save("loading", {});
    EXPECT_TRUE(app->loadingShown());
    EXPECT_FALSE(pictures::shownTexts(window->contentItem()).contains("Your collection has been saved"));
    app->setShowLoading(false);
}

} // namespace
