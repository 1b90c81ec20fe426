#include "core/BaseApplication.h"

#include "core/ActivationTracker.h"
#include "core/AppConfig.h"
#include "core/AssetManager.h"

#include <QQuickWindow>
#include <QSysInfo>

BaseApplication::BaseApplication(QQuickItem *parent)
    : QQuickItem(parent)
{
    if (platformName.get().isEmpty())
        platformName = QStringLiteral("Mobile Device");
    loadDataStore();
}

BaseApplication::~BaseApplication()
{
    // The manager made here is a child of its creator and dies with it, so the shared pointer is
    // cleared first; one owned elsewhere stays.
    if (assets && assets->parent() == this)
        assets = nullptr;
}

void BaseApplication::loadDataStore(const QString &storeName)
{
    _dataStore.open(AppConfig::instance().storageDir(), storeName);
}

void BaseApplication::setApplicationData(const QString &key, const QVariant &value, bool flushData)
{
    if (!_dataStore.isOpen())
        loadDataStore();
    _dataStore.setValue(key, value, flushData);
}

QVariant BaseApplication::getApplicationData(const QString &key)
{
    if (!_dataStore.isOpen())
        loadDataStore();
    return _dataStore.value(key);
}

void BaseApplication::saveApplicationData()
{
    _dataStore.flush();
}

int BaseApplication::statusBarHeightForStageHeight(int h)
{
    // Limits rise and the first match wins: 2436 gives 132, while 2437 falls into the next band
    // and gives 40.
    if (h <= 1136)
        return 20;
    if (h <= 1334)
        return 40;
    if (h <= 2048)
        return 40;
    if (h <= 2208)
        return 60;
    if (h <= 2436)
        return 132;
    if (h <= 2736)
        return 40;
    return 60;
}

int BaseApplication::footerInsetFor(const QString &osString)
{
    const QStringList words = osString.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 0;
    const QString model = words.last();
    const bool notched = model.contains(QLatin1String("iPhone10,3"), Qt::CaseInsensitive)
                         || model.contains(QLatin1String("iPhone10,6"), Qt::CaseInsensitive);
    return notched ? 102 : 0;
}

bool BaseApplication::runsOnIOS() const
{
    return QSysInfo::productType() == QLatin1String("ios");
}

QString BaseApplication::runtimeOsString() const
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

void BaseApplication::setActivationTracker(ActivationTracker *tracker)
{
    m_tracker = tracker;
}

ActivationTracker *BaseApplication::tracker() const
{
    // A tracker that was set but has since been destroyed reads as null, which brings back the
    // process-wide one.
    return m_tracker ? m_tracker.data() : ActivationTracker::instance();
}

void BaseApplication::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Leaving a scene reports a null window, and m_joined keeps a later move to another window
    // from repeating the start-up.
    if (change == ItemSceneChange && value.window && !m_joined) {
        m_joined = true;
        onAddedToStage();
    }
}

void BaseApplication::onAddedToStage()
{
    QQuickWindow *stage = window();
    stageWidth = stage->width();
    stageHeight = stage->height();
    connect(stage, &QWindow::widthChanged, this, &BaseApplication::onStageResized);
    connect(stage, &QWindow::heightChanged, this, &BaseApplication::onStageResized);
    emit stageMetricsChanged();
    initializeApplication();
}

void BaseApplication::initializeApplication()
{
    // The tables speak device pixels; the stage is in device-independent pixels.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A stage 812 high at ratio 3 is 2436 device pixels, so the table gives 132 and the stored
    // height is 44.
    if (runsOnIOS())
        OSMenuHeight = statusBarHeightForStageHeight(qRound(stageHeight * dpr)) / dpr;
    if (const int inset = footerInsetFor(runtimeOsString()))
        OSFooterPadding = inset / dpr;
    emit stageMetricsChanged();
    initializeNativeExtensions();
    // A manager already set, for instance by an override of the step above, is kept.
    if (!assets)
        assets = new AssetManager(AppConfig::instance().appDir(), this);
    initializeAssets();
}

void BaseApplication::initializeNativeExtensions() {}

void BaseApplication::initializeAssets()
{
    // Loading may outlast this item, so the callback holds a guarded pointer instead of a bare
    // this.
    assets->loadQueue([self = QPointer<BaseApplication>(this)] {
        if (self)
            self->onAssetsLoaded();
    });
}

void BaseApplication::onAssetsLoaded()
{
    // A second completed load must not build theme and screens again.
    if (m_assetsDone)
        return;
    m_assetsDone = true;
    const QPointer<BaseApplication> self(this);
    // Each step tests the pointer anew, since the item may be destroyed while the steps wait or by
    // an earlier one.
    tracker()->runWhenActive([self] { if (self) self->initializeTheme(); });
    tracker()->runWhenActive([self] { if (self) self->initializeScreens(); });
    tracker()->runWhenActive([self] { if (self) self->startApplication(); });
}

void BaseApplication::initializeTheme() {}

void BaseApplication::initializeScreens() {}

void BaseApplication::startApplication()
{
    appStarted = true;
}

void BaseApplication::onStageResized() {}

QVariantMap BaseApplication::appHeader(bool withSession, const QString &sessionID)
{
    QVariantMap header{{QStringLiteral("id"), APPID.get()}, {QStringLiteral("version"), APPVERSION.get()}};
    if (withSession)
        header.insert(QStringLiteral("sessionid"), sessionID);
    return header;
}
