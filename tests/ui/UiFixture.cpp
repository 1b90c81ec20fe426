#include "UiFixture.h"

#include "core/AppConfig.h"
#include "core/ViewUrl.h"
#include "network/AMFLoader.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "ui/TeskIcons.h"
#include "utils/LocaleLang.h"

#include <QQmlComponent>
#include <QTest>

void UiFixture::SetUp()
{
    AppConfig::instance().setStorageDir(storage.path());
    ASSERT_TRUE(gateway.listen());
    gateway.setHandler([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &) {});
    AppConfig::instance().setValue(QStringLiteral("gateway"), gateway.url());
    PlatformServices::install(std::make_unique<FakeDeviceInfo>());
    PlatformServices::install(std::make_unique<FakeNativeDefaults>());
    PlatformServices::install(std::make_unique<FakePushService>());
    PlatformServices::install(std::make_unique<FakeRatingPrompt>());
    ActivationTracker::setInstance(&tracker);

    engine = std::make_unique<QQmlEngine>();
    TeskIcons::installImageProviders(engine.get());
    window = std::make_unique<QQuickWindow>();
    window->resize(540, 960);
    QQmlComponent component(engine.get(), viewUrl(QStringLiteral("MirabindView")));
    app = qobject_cast<Mirabind *>(component.create());
    ASSERT_TRUE(app) << qPrintable(component.errorString());
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    app->setParentItem(window->contentItem());
    app->setSize(QSizeF(540, 960));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(testsupport::waitFor([&] { return app->isAppStarted(); }));
    LocaleLang::setLanguage(LocaleLang::English);
    settle();
}

void UiFixture::TearDown()
{
    delete app;
    app = nullptr;
    window.reset();
    engine.reset();
    ActivationTracker::setInstance(nullptr);
    PlatformServices::reset();
    AppConfig::instance().setValue(QStringLiteral("gateway"), AppConfig::defaults().value(QStringLiteral("gateway")));
}

QQuickItem *UiFixture::makeFromQml(const QByteArray &qml)
{
    QQmlComponent component(engine.get());
    // Beside the module's views, so that its QML components resolve as they do for them.
    component.setData(qml, QUrl(QStringLiteral("qrc:/Mirabind/InlineTestView.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    EXPECT_TRUE(item) << qPrintable(component.errorString());
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

void UiFixture::tap(QPointF scenePoint)
{
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scenePoint.toPoint());
    settle();
}

void UiFixture::tap(QQuickItem *item, QPointF local)
{
    settle();
    if (local.x() < 0)
        local = QPointF(item->width() / 2, item->height() / 2);
    tap(item->mapToScene(local));
}

void UiFixture::touchTap(QQuickItem *item)
{
    settle();
    static QPointingDevice *touch = QTest::createTouchDevice();
    const QPoint point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::touchEvent(window.get(), touch).press(0, point);
    QTest::touchEvent(window.get(), touch).release(0, point);
    settle();
}

void UiFixture::typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window.get(), c.toLatin1());
    settle();
}

void UiFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window.get(), key, modifiers);
    settle();
}

void UiFixture::settle()
{
    testsupport::processEvents(5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Polish runs with the next frame.
    window->grabWindow();
    testsupport::processEvents(2);
}

AMFLoaderEventPtr UiFixture::outcome(const QString &type, const QString &requestID, const QString &method)
{
    auto event = std::make_shared<AMFLoaderEvent>(type);
    event->requestID = requestID;
    const qsizetype dot = method.indexOf(QLatin1Char('.'));
    event->serviceCalled = method.left(dot);
    event->methodCalled = method.mid(dot + 1);
    event->hasExpired = type == AMFLoaderEvent::ON_DATA_TIMEOUT;
    event->hasErrored = type == AMFLoaderEvent::ON_DATA_ERROR || type == AMFLoaderEvent::ON_FAULT;
    event->success = type == AMFLoaderEvent::ON_DATA_LOADED;
    return event;
}

void UiFixture::deliver(const AMFLoaderEventPtr &event)
{
    Mirabind::amfLoader->dispatchEvent(event->type(), QVariant::fromValue(event));
}
