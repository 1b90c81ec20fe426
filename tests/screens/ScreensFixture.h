#pragma once

#include "DevGateway.h"

#include "Mirabind.h"
#include "core/ActivationTracker.h"
#include "core/ScreenNavigator.h"

#include "AppStateGuard.h"
#include "TestSupport.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

class ScreenSeries;
class ScreenSeriesDetail;
class TeskAlert;
class TeskSet;

// The real application on a 540×960 offscreen window, talking to the development gateway's demo
// catalogue (test hooks on), started and showing the English series.
class ScreensFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // False before SetUp: the start offers this release's what's-new dialog.
    bool whatsNewSeen = true;

    void settle();
    void tap(QQuickItem *item, QPointF local = {-1, -1});
    void typeText(const QString &text);
    void key(Qt::Key key);
    // Visible items of a type under an item, in scene order (top to bottom, left to right).
    template <typename T>
    QList<T *> itemsOf(QQuickItem *root) const;
    // Visible QML components whose type name starts so ("TeskModalTextInput"), in scene order.
    QList<QQuickItem *> components(QQuickItem *root, const char *type) const;
    // Taps the dialog button with that label under the item.
    void tapButton(QQuickItem *root, const QString &label);
    // Taps the text field of that index under the item and types into it.
    void typeInto(QQuickItem *root, int fieldIndex, const QString &text);
    // The alert on top of the pop-up layer, if any.
    TeskAlert *topAlert() const;
    void dismissAlerts();
    void saveShot(const QString &name);
    // No set of either language waits for its cards any more.
    static bool catalogueIdle();

    // First made, last gone: what the app sets for the whole process goes back after it.
    AppStateGuard appState;
    testsupport::ScratchDir storage;
    std::unique_ptr<DevGateway> gateway;
    ActivationTracker tracker{true};
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    Mirabind *app = nullptr;
    ScreenNavigator *navigator = nullptr;
    ScreenSeries *english = nullptr;
    ScreenSeries *japanese = nullptr;
    ScreenSeriesDetail *detail = nullptr;

private:
    static void collect(QQuickItem *item, const std::function<void(QQuickItem *)> &visit);
};

template <typename T>
QList<T *> ScreensFixture::itemsOf(QQuickItem *root) const
{
    QList<T *> found;
    collect(root, [&](QQuickItem *item) {
        if (auto *typed = qobject_cast<T *>(item))
            found << typed;
    });
    std::stable_sort(found.begin(), found.end(), [](T *a, T *b) {
        const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
        return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
    });
    return found;
}
