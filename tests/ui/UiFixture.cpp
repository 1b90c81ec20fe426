/*
 * Runs the application's view for a test, with a loopback gateway behind it, and drives it by
 * synthetic input and hand-made request outcomes. SetUp has to succeed first: the input methods
 * need its window, and inline QML needs its engine. Input methods end in settle(), so a test can
 * check the scene as soon as a call returns.
 */
#include "UiFixture.h"

#include "AppView.h"

#include "core/AppConfig.h"
#include "network/AMFLoader.h"
#include "platform/PlatformServices.h"
#include "utils/LocaleLang.h"

#include <QQmlComponent>
#include <QTest>

void UiFixture::SetUp()
{
    // Storage directory and gateway address are configured before the view starts, so the start
    // already runs with them.
    AppConfig::instance().setStorageDir(storage.path());
    ASSERT_TRUE(gateway.listen());
    gateway.setHandler([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &) {});
    AppConfig::instance().setValue(QStringLiteral("gateway"), gateway.url());
    // A fatal assertion inside a helper returns from that helper alone; the macro makes SetUp stop
    // too, before settle() uses the window.
    ASSERT_NO_FATAL_FAILURE(testsupport::startAppView(tracker, engine, window, app, whatsNewSeen));
    settle();
}

void UiFixture::TearDown()
{
    testsupport::stopAppView(engine, window, app);
}

QQuickItem *UiFixture::makeFromQml(const QByteArray &qml)
{
    QQmlComponent component(engine.get());
    // Beside the module's views, so that its QML components resolve as they do for them.
    component.setData(qml, QUrl(QStringLiteral("qrc:/Mirabind/InlineTestView.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    EXPECT_TRUE(item) << qPrintable(component.errorString());
    // Keeps the QML garbage collector from deleting the item; the caller gets null if creation
    // failed or the root is no QQuickItem.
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
    // processEvents() leaves deleteLater() objects alive, so their deletion is sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Polish runs with the next frame.
    window->grabWindow();
    testsupport::processEvents(2);
}

AMFLoaderEventPtr UiFixture::outcome(const QString &type, const QString &requestID, const QString &method)
{
    auto event = std::make_shared<AMFLoaderEvent>(type);
    event->requestID = requestID;
    // "misc.gotit" splits into "misc" and "gotit"; without a dot, both names get the whole text.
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
