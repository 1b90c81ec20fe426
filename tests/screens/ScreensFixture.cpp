/*
 * Brings up a development gateway and the application against it, drives the offscreen window with
 * synthetic mouse and key events, and reads the scene back for the tests. SetUp goes from storage
 * to gateway to app to screen pointers, since each step needs the one before, and TearDown stops
 * the app while its gateway still runs. The input helpers end in settle(), so a test sees the
 * scene after queued work has run. The lookups go through collect(), which walks visible items
 * only.
 */
#include "ScreensFixture.h"

#include "modals/ModalLogin.h"

#include "AppView.h"

#include "core/AppConfig.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "utils/LocaleLang.h"

#include <QDir>
#include <QQmlComponent>
#include <QTest>

void ScreensFixture::SetUp()
{
    AppConfig::instance().setStorageDir(storage.file("app"));
    DevGateway::Options options;
    options.dataDir = storage.file("gateway");
    options.testHooks = true;
    gateway = std::make_unique<DevGateway>(options);
    gateway->setLogSink([](const QString &) {});
    QString error;
    ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
    AppConfig::instance().setValue(QStringLiteral("gateway"), gateway->baseUrl());
    // A fatal failure inside a helper returns from that helper alone; the wrapper makes SetUp stop
    // too instead of going on with null pointers.
    ASSERT_NO_FATAL_FAILURE(testsupport::startAppView(tracker, engine, window, app, whatsNewSeen));
    // Both catalogues must be in, because tests take the first series of either language without
    // asking whether there is one.
    ASSERT_TRUE(testsupport::waitFor(
        [] {
            return !Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).isEmpty()
                && !Mirabind::database->getSeries(TeskDB::LANGUAGE_JAPANESE).isEmpty();
        },
        30000));

    // The splash goes once the series are in, and the English series are the root.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return app->navigator() && app->navigator()->stack() == QStringList{TeskScreen::SCREEN_SERIES_ENGLISH}; },
        10000));
    navigator = app->navigator();
    navigator->setTransitionDuration(0);
    english = qobject_cast<ScreenSeries *>(navigator->getScreen(TeskScreen::SCREEN_SERIES_ENGLISH));
    japanese = qobject_cast<ScreenSeries *>(navigator->getScreen(TeskScreen::SCREEN_SERIES_JAPANESE));
    detail = qobject_cast<ScreenSeriesDetail *>(navigator->getScreen(TeskScreen::SCREEN_SERIES_DETAIL));
    ASSERT_TRUE(english && japanese && detail);
    settle();
}

void ScreensFixture::TearDown()
{
    testsupport::stopAppView(engine, window, app);
    gateway.reset();
}

void ScreensFixture::settle()
{
    // The order matters: queued events run first, then deferred deletes, which processEvents does
    // not deliver by itself, then a grab that forces a frame. The last rounds handle what that
    // frame queued.
    testsupport::processEvents(5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->grabWindow();
    testsupport::processEvents(2);
}

void ScreensFixture::tap(QQuickItem *item, QPointF local)
{
    settle();
    // A negative x stands for the middle of the item: the default on an item of 100 by 40 becomes
    // (50, 20). The y value is not looked at for this.
    if (local.x() < 0)
        local = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
    settle();
}

QList<QQuickItem *> ScreensFixture::components(QQuickItem *root, const char *type) const
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : itemsOf<QQuickItem>(root)) {
        // The QML engine adds a generated suffix to the class name of a QML type, so only the
        // start can be compared.
        if (QByteArray(item->metaObject()->className()).startsWith(type))
            found << item;
    }
    return found;
}

void ScreensFixture::tapButton(QQuickItem *root, const QString &label)
{
    for (QQuickItem *button : components(root, "TeskModalButton")) {
        if (button->property("text").toString() == label) {
            tap(button);
            return;
        }
    }
    ADD_FAILURE() << "no button " << label.toStdString();
}

void ScreensFixture::typeInto(QQuickItem *root, int fieldIndex, const QString &text)
{
    const QList<QQuickItem *> fields = components(root, "TeskModalTextInput");
    ASSERT_GT(fields.size(), fieldIndex);
    tap(fields.at(fieldIndex));
    typeText(text);
}

void ScreensFixture::typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window.get(), c.toLatin1());
    settle();
}

void ScreensFixture::key(Qt::Key key)
{
    QTest::keyClick(window.get(), key);
    settle();
}

void ScreensFixture::collect(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    // A hidden item cuts off its whole subtree, and a null root yields nothing.
    if (!item || !item->isVisible())
        return;
    visit(item);
    for (QQuickItem *child : item->childItems())
        collect(child, visit);
}

TeskAlert *ScreensFixture::topAlert() const
{
    const QList<QQuickItem *> popUps = app->popUpLayer()->children();
    // Children are searched from the last one back, so the newest alert wins even when another
    // kind of dialog lies above it.
    for (auto it = popUps.crbegin(); it != popUps.crend(); ++it) {
        if (auto *alert = qobject_cast<TeskAlert *>(*it))
            return alert;
    }
    return nullptr;
}

void ScreensFixture::dismissAlerts()
{
    // Closing one pop-up can open another, so the layer is looked at afresh after each settle.
    // Dialogs other than alerts and the sign-in stay open, and tests rely on that.
    while (true) {
        if (TeskAlert *alert = topAlert()) {
            alert->chooseLast();
        } else if (auto *login = qobject_cast<ModalLogin *>(app->popUpLayer()->topChild())) {
            // A guest's caution offers to sign in: the dialog that opens goes too.
            login->closeModal(false, true);
        } else {
            break;
        }
        settle();
    }
}

void ScreensFixture::saveShot(const QString &name)
{
    settle();
    QDir().mkpath(MIRABIND_GALLERY_DIR);
    const QImage shot = window->grabWindow();
    EXPECT_EQ(shot.size(), QSize(540, 960));
    EXPECT_TRUE(shot.save(QDir(MIRABIND_GALLERY_DIR).filePath(name + ".png")));
}

bool ScreensFixture::catalogueIdle()
{
    for (const double language : {1.0, 2.0}) {
        for (TeskSeries *series : Mirabind::database->getSeries(language)) {
            for (TeskSet *set : series->sets()) {
                if (Mirabind::database->isSetLoading(set->id))
                    return false;
            }
        }
    }
    return true;
}
