// The what's-new dialog on the real app: offered once per release when the first splash closes,
// paged by its button or by swiping, and letting its pictures go when it closes.
#include "ScreensFixture.h"

#include "AppView.h"

#include "core/AppConfig.h"
#include "core/AssetManager.h"
#include "core/TapSprite.h"
#include "modals/ModalWhatsNew.h"
#include "modals/TeskModalContainer.h"
#include "screens/TeskScreen.h"
#include "objects/TeskDB.h"
#include "utils/LocaleLang.h"

#include <QDeadlineTimer>
#include <QTest>

using testsupport::waitFor;

namespace {

// The flag is cleared in the constructor because googletest builds the fixture before it calls
// SetUp, so it is already in place when the app starts. The tests then find the dialog open
// without asking for it.
class WhatsNew : public ScreensFixture
{
protected:
    WhatsNew() { whatsNewSeen = false; }

    // Null both when no pop-up is open and when the top one is another kind of modal, so a false
    // result says only that no what's-new dialog is on top.
    ModalWhatsNew *dialog() const { return qobject_cast<ModalWhatsNew *>(app->popUpLayer()->topChild()); }
    bool gateSet() const { return app->getApplicationData(ModalWhatsNew::gateKey()).toBool(); }
    static bool hasPictures()
    {
        // True needs all three textures at once; a false result means that at least one is absent.
        return BaseApplication::assets->texture("wn-collection-value") && BaseApplication::assets->texture("wn-card-name")
            && BaseApplication::assets->texture("wn-cache");
    }
    QQuickItem *button(ModalWhatsNew *d) const
    {
        for (QQuickItem *item : itemsOf<QQuickItem>(d)) {
            // The Qt Quick classes behind these items have no public C++ header, so they are
            // matched by class name. The first match in item order wins.
            if (item->inherits("QQuickButton"))
                return item;
        }
        return nullptr;
    }
    QQuickItem *pager(ModalWhatsNew *d) const
    {
        for (QQuickItem *item : itemsOf<QQuickItem>(d)) {
            if (item->inherits("QQuickListView"))
                return item;
        }
        return nullptr;
    }
    // A finger's swipe across the pager, leftwards (towards the next page) or rightwards.
    void swipe(QQuickItem *view, bool towardsNext)
    {
        // The mouse events take window coordinates, so the pager's own centre is mapped to the
        // scene first.
        const QPointF centre = view->mapToScene({view->width() / 2, view->height() / 2});
        // On a pager 400 wide the drag starts at 200 and runs 280 to the left for the next page,
        // ending at -80, beyond the pager's edge.
        const qreal reach = 0.7 * view->width() * (towardsNext ? -1 : 1);
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // Ten moves with 15 ms between them make a gradual drag; a single jump would give the list
        // no path to follow.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window.get(), (centre + QPointF(reach * step / 10, 0)).toPoint(), 15);
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, (centre + QPointF(reach, 0)).toPoint(), 15);
        settle();
    }
    bool waitLoaded()
    {
        // dialog() is looked up on each try, so a dialog that closes meanwhile gives false instead
        // of a dangling pointer.
        return waitFor([&] { return dialog() && dialog()->isLoaded(); }, 10000);
    }
};

TEST_F(WhatsNew, OfferedAtTheFirstStartAndNeverAgainAfterTheCross)
{
    ModalWhatsNew *shown = dialog();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(gateSet());
    EXPECT_EQ(shown->versionText(), "Version " + BaseApplication::APPVERSION);
    const QList<TapSprite *> cross = itemsOf<TapSprite>(shown);
    // With exactly one TapSprite in the dialog, the tap below can only land on the cross.
    ASSERT_EQ(cross.size(), 1);
    tap(cross.first());
    EXPECT_FALSE(dialog());

    // The next start with the same storage offers nothing.
    testsupport::stopAppView(engine, window, app);
    AppConfig::instance().setValue(QStringLiteral("gateway"), gateway->baseUrl());
    ASSERT_NO_FATAL_FAILURE(testsupport::startAppView(tracker, engine, window, app, false));
    // The start must have reached its first screen before the dialog's absence means anything;
    // checked earlier, it would pass simply because nothing had been offered yet.
    ASSERT_TRUE(waitFor([&] { return app->navigator()->stack() == QStringList{TeskScreen::SCREEN_SERIES_ENGLISH}; }, 30000));
    settle();
    EXPECT_FALSE(dialog());
}

TEST_F(WhatsNew, ClosedBeforeItsPicturesArriveStillCountsAndLetsThemGo)
{
    ASSERT_TRUE(waitLoaded());
    dialog()->closeModal(false, true);
    settle();
    // An invalid QVariant reads back as false through toBool(), so the gate counts as unset for
    // the second dialog.
    app->setApplicationData(ModalWhatsNew::gateKey(), QVariant());
    ASSERT_FALSE(hasPictures());

    // Shown and closed in the same turn: the gate is set before anything loads.
    auto *early = ModalWhatsNew::create();
    app->showModal(early);
    EXPECT_TRUE(gateSet());
    early->closeModal(false, true);
    settle();
    // A picture still loading could turn up after the close, so the check waits until the asset
    // manager is idle.
    ASSERT_TRUE(waitFor([&] { return !BaseApplication::assets->isLoading(); }));
    settle();
    EXPECT_FALSE(hasPictures());
    EXPECT_FALSE(dialog());
}

TEST_F(WhatsNew, TheButtonPagesOnTurnsGreenOnTheLastPageAndThenCloses)
{
    ASSERT_TRUE(waitLoaded());
    // A QPointer goes null when its object is destroyed, which lets the end of the test prove that
    // the dialog was deleted and not just hidden.
    QPointer<ModalWhatsNew> d = dialog();
    EXPECT_TRUE(hasPictures());
    EXPECT_EQ(d->currentPage(), 0);
    EXPECT_EQ(d->pageTitle(), "Collection Value");
    EXPECT_EQ(d->buttonLabel(), "Next >");

    tap(button(d));
    ASSERT_TRUE(waitFor([&] { return d->currentPage() == 1; }));
    EXPECT_EQ(d->pageTitle(), "Card Text");
    EXPECT_FALSE(d->buttonGreen());
    tap(button(d));
    ASSERT_TRUE(waitFor([&] { return d->currentPage() == 2; }));
    EXPECT_TRUE(d->buttonGreen());
    EXPECT_EQ(d->buttonLabel(), LocaleLang::localize("misc.gotit"));
    EXPECT_EQ(d->pageTitle(), "Data Saver");
    EXPECT_EQ(d->pageText(), "CARD IMAGES AND SET LOGOS ARE NOW CACHED TO YOUR DEVICE. YOU CAN MANAGE THIS "
                             "FUNCTIONALITY IN SETTINGS");

    // Back by hand once the button's half-second scroll has ended: still green, and the next
    // tap closes.
    const QDeadlineTimer scrolled(700);
    // The wait is used for its event loop: it keeps the scroll running until the 700 ms are over,
    // with 2000 as the upper limit.
    waitFor([&] { return scrolled.hasExpired(); }, 2000);
    swipe(pager(d), false);
    ASSERT_TRUE(waitFor([&] { return d->currentPage() == 1; }));
    // The same page had no green button on the way forward. Once the last page has been seen the
    // green stays, and the tap closes from page 1 instead of moving to page 2.
    EXPECT_TRUE(d->buttonGreen());
    tap(button(d));
    EXPECT_FALSE(dialog());
    settle();
    EXPECT_FALSE(d);
    EXPECT_FALSE(hasPictures());
}

TEST_F(WhatsNew, SwipingToTheLastPageTurnsTheButtonGreen)
{
    ASSERT_TRUE(waitLoaded());
    ModalWhatsNew *d = dialog();
    swipe(pager(d), true);
    ASSERT_TRUE(waitFor([&] { return d->currentPage() == 1; }));
    EXPECT_FALSE(d->buttonGreen());
    swipe(pager(d), true);
    ASSERT_TRUE(waitFor([&] { return d->currentPage() == 2; }));
    EXPECT_TRUE(d->buttonGreen());
    EXPECT_EQ(d->buttonLabel(), LocaleLang::localize("misc.gotit"));
    // Never past the last page.
    swipe(pager(d), true);
    // Pages count from 0, so 2 is the last of three. swipe() settles before it returns, so this
    // reads the page after the release.
    EXPECT_EQ(d->currentPage(), 2);
}

} // namespace
