/*
 * Builds the whole application view for a test and takes it down again, and gives views made in
 * C++ the QML frame they lack. startAppView puts the fakes and the tracker in place before the
 * view is created, then hands engine, window and root back through its reference arguments; the
 * caller keeps them until stopAppView. That function deletes the three, and only then resets the
 * process-wide services, tracker and gateway setting, which the view may use until it is gone.
 */
#include "AppView.h"

#include "TestSupport.h"
#include "WarningCatcher.h"

#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/ViewUrl.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeMailComposer.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeQRScanner.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/FakeSoundPlayer.h"
#include "platform/PlatformServices.h"
#include "ui/components/TeskIcons.h"
#include "utils/LocaleLang.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include "modals/ModalWhatsNew.h"
#include "modals/TeskModal.h"

#include <gtest/gtest.h>

namespace testsupport {

QQuickItem *frameTestView(QQuickItem *view, const QString &property, const QByteArray &qml, QQmlEngine *engine)
{
    // The component may go at the end of this function: the object it created lives on without it.
    QQmlComponent component(engine);
    // Beside the module's views, so that its QML components resolve as they do for them.
    component.setData(qml, QUrl(QStringLiteral("qrc:/Mirabind/TestFrame.qml")));
    // The view is passed in while the frame is created, so the frame's bindings find it at their
    // first evaluation instead of reading null.
    auto *frame = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{property, QVariant::fromValue<QObject *>(view)}}));
    // EXPECT with an explicit return, because gtest's ASSERT macros only work in functions that
    // return void.
    EXPECT_TRUE(frame) << qPrintable(component.errorString());
    if (!frame)
        return nullptr;
    // The first parent ties the frame's lifetime to the view, the second one puts it in the view's
    // visual tree.
    frame->setParent(view);
    frame->setParentItem(view);
    // A view made in QML takes its frame's bindings down with it; this one is made in C++, so the
    // frame goes first, before its owner property turns null under live bindings.
    QObject::connect(view, &QObject::destroyed, frame, [frame] { delete frame; });
    return frame;
}

void frameTestDialog(TeskModal *dialog, QQmlEngine *engine)
{
    frameTestView(dialog, QStringLiteral("dialog"), R"(
        import QtQuick
        import Mirabind
        TeskModalFrame { Item { width: 300; height: 200 } }
    )", engine);
}

void startAppView(ActivationTracker &tracker, std::unique_ptr<QQmlEngine> &engine,
                  std::unique_ptr<QQuickWindow> &window, Mirabind *&app, bool whatsNewSeen)
{
    PlatformServices::install(std::make_unique<FakeDeviceInfo>());
    PlatformServices::install(std::make_unique<FakeNativeDefaults>());
    PlatformServices::install(std::make_unique<FakePushService>());
    PlatformServices::install(std::make_unique<FakeRatingPrompt>());
    PlatformServices::install(std::make_unique<FakeMailComposer>());
    PlatformServices::install(std::make_unique<FakeQRScanner>());
    PlatformServices::install(std::make_unique<FakeSoundPlayer>());
    ActivationTracker::setInstance(&tracker);

    engine = std::make_unique<QQmlEngine>();
    TeskIcons::installImageProviders(engine.get());
    window = std::make_unique<QQuickWindow>();
    window->resize(540, 960);
    QQmlComponent component(engine.get(), viewUrl(QStringLiteral("MirabindView")));
    app = qobject_cast<Mirabind *>(component.create());
    ASSERT_TRUE(app) << qPrintable(component.errorString());
    // stopAppView deletes the root itself, so the engine's garbage collector must not claim it.
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    if (whatsNewSeen)
        app->setApplicationData(ModalWhatsNew::gateKey(), true);
    app->setParentItem(window->contentItem());
    app->setSize(QSizeF(540, 960));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitFor([&] { return app->isAppStarted(); }));
    // Set last, so that it wins over a language chosen during the start steps.
    LocaleLang::setLanguage(LocaleLang::English);
}

void stopAppView(std::unique_ptr<QQmlEngine> &engine, std::unique_ptr<QQuickWindow> &window, Mirabind *&app)
{
    // A binding woken while its view is torn down reads ids already gone and logs an error.
    QStringList qmlErrors;
    {
        WarningCatcher warnings;
        // Deleted inside the catcher's scope, so errors logged by the teardown are collected; the
        // list is copied out before the catcher ends.
        delete app;
        app = nullptr;
        window.reset();
        engine.reset();
        qmlErrors = warnings.warnings.filter(QRegularExpression(QStringLiteral("^qrc:")));
    }
    EXPECT_TRUE(qmlErrors.isEmpty()) << "QML errors while the app went:\n" << qPrintable(qmlErrors.join(QLatin1Char('\n')));
    ActivationTracker::setInstance(nullptr);
    PlatformServices::reset();
    AppConfig::instance().setValue(QStringLiteral("gateway"), AppConfig::defaults().value(QStringLiteral("gateway")));
}

} // namespace testsupport
