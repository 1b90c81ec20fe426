#pragma once

#include "core/AppValue.h"
#include "core/ApplicationDataStore.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AssetManager;
class ActivationTracker;

// The root of the display list: the static facts every part reads (platform, ids, version,
// stage size, system-bar insets, the asset manager), the start-up chain of overridable steps,
// and the application data store "AppSettings".
class BaseApplication : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal stageWidth READ getStageWidth NOTIFY stageMetricsChanged)
    Q_PROPERTY(qreal stageHeight READ getStageHeight NOTIFY stageMetricsChanged)
    Q_PROPERTY(qreal OSMenuHeight READ getOSMenuHeight NOTIFY stageMetricsChanged)
    Q_PROPERTY(qreal OSFooterPadding READ getOSFooterPadding NOTIFY stageMetricsChanged)

public:
    static inline const QString PLATFORM_IOS = QStringLiteral("iOS");
    static inline const QString PLATFORM_ANDROID = QStringLiteral("Android");

    static inline AppValue<QString> APPID{QStringLiteral("0")};
    static inline AppValue<QString> APPVERSION{QStringLiteral("0.0.0")};
    static inline AppValue<QString> platformName;
    static inline AppValue<qreal> OSMenuHeight{0};
    static inline AppValue<qreal> OSFooterPadding{0};
    static inline AppValue<qreal> stageWidth{0};
    static inline AppValue<qreal> stageHeight{0};
    static inline AppValue<AssetManager *> assets{nullptr};
    // The "app" call header: the application's id and version, and the session when asked.
    static QVariantMap appHeader(bool withSession, const QString &sessionID);

    explicit BaseApplication(QQuickItem *parent = nullptr);
    ~BaseApplication() override;

    Q_INVOKABLE void setApplicationData(const QString &key, const QVariant &value, bool flushData = true);
    Q_INVOKABLE QVariant getApplicationData(const QString &key);
    Q_INVOKABLE void saveApplicationData();

    // The status-area height (device pixels) for a stage height (device pixels) on iOS.
    static int statusBarHeightForStageHeight(int stageHeightPixels);
    // The bottom inset (device pixels) for a runtime OS string such as "iPhone OS 11.0 iPhone10,3".
    static int footerInsetFor(const QString &osString);

    // Tests: the tracker the start-up chain defers to (the process-wide one by default).
    void setActivationTracker(ActivationTracker *tracker);
    bool isAppStarted() const { return appStarted; }

    qreal getStageWidth() const { return stageWidth; }
    qreal getStageHeight() const { return stageHeight; }
    qreal getOSMenuHeight() const { return OSMenuHeight; }
    qreal getOSFooterPadding() const { return OSFooterPadding; }

signals:
    void stageMetricsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    virtual void onAddedToStage();
    virtual void initializeApplication();
    virtual void initializeNativeExtensions();
    virtual void initializeAssets();
    virtual void initializeTheme();
    virtual void initializeScreens();
    virtual void startApplication();
    virtual void onStageResized();
    void loadDataStore(const QString &storeName = QStringLiteral("AppSettings"));

    // The runtime's facts, overridable so tests can play other devices.
    virtual bool runsOnIOS() const;
    virtual QString runtimeOsString() const;

    QPointer<QObject> screenNavigator;
    bool appStarted = false;
    ApplicationDataStore _dataStore;

private:
    void onAssetsLoaded();
    ActivationTracker *tracker() const;

    bool m_joined = false;
    bool m_assetsDone = false;
    QPointer<ActivationTracker> m_tracker;
};
