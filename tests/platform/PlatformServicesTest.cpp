/*
 * Checks the registry through which the app reaches its platform services. Without any setup it
 * hands out the desktop versions, and install replaces one of them until reset brings the desktop
 * versions back. The doubles write their calls to a shared log, which lets one test check the
 * order of calls across several services. The push double is also driven directly, without the
 * registry.
 */
#include "platform/DesktopDeviceInfo.h"
#include "platform/DesktopNativeDefaults.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeNativeDefaults.h"
#include "platform/FakePushService.h"
#include "platform/FakeRatingPrompt.h"
#include "platform/PlatformServices.h"
#include "core/AppConfig.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class PlatformServicesTest : public ::testing::Test
{
protected:
    // The services are global to the process, so a double left installed would leak into the next
    // test. This also runs when a test stops early at a failed assertion.
    void TearDown() override { PlatformServices::reset(); }
};

TEST_F(PlatformServicesTest, TheDesktopServicesLiveInTheStorageDirectory)
{
    // The cast gives null when the service is of another class, so the assertion has to come
    // before the pointer is used.
    auto *info = dynamic_cast<DesktopDeviceInfo *>(&PlatformServices::deviceInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->filePath(), QDir(AppConfig::instance().storageDir()).filePath("DeviceInfo.json"));
    auto *defaults = dynamic_cast<DesktopNativeDefaults *>(&PlatformServices::nativeDefaults());
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->filePath(), QDir(AppConfig::instance().storageDir()).filePath("NativeDefaults.json"));
    EXPECT_FALSE(PlatformServices::push().isSupported());
    EXPECT_TRUE(PlatformServices::ratingPrompt().isSupported());
    // One service per run: the same object every time.
    EXPECT_EQ(&PlatformServices::deviceInfo(), info);
}

TEST_F(PlatformServicesTest, InstalledDoublesAreWhatTheAppGetsUntilReset)
{
    QStringList log;
    const auto record = [&log](const QString &call) { log.append(call); };
    auto info = std::make_unique<FakeDeviceInfo>();
    auto defaults = std::make_unique<FakeNativeDefaults>();
    auto push = std::make_unique<FakePushService>();
    auto rating = std::make_unique<FakeRatingPrompt>();
    // One recorder is copied into all four doubles, so their calls land in a single list in the
    // order they happen. This must come before install, because moving a unique_ptr leaves it
    // null.
    info->recorder = defaults->recorder = push->recorder = rating->recorder = record;
    PlatformServices::install(std::move(info));
    PlatformServices::install(std::move(defaults));
    PlatformServices::install(std::move(push));
    PlatformServices::install(std::move(rating));

    PlatformServices::deviceInfo().uniqueId(DeviceInfoService::ID_VENDOR);
    PlatformServices::push().configure(PushConfiguration{});
    PlatformServices::push().setup();
    // Only the two ids are given here; the 5, 10, 7 and all in the expected log are the defaults
    // of RatingConfiguration.
    PlatformServices::ratingPrompt().configure(RatingConfiguration{"android.id", "ios.id"});
    PlatformServices::nativeDefaults().setBoolean("hasPreviouslyRun", true);
    PlatformServices::ratingPrompt().countLaunch();

    EXPECT_EQ(log, QStringList({
                       "deviceInfo.uniqueId(vendor)",
                       "push.configure(fcm,foreground,updates/Mirabind Updates)",
                       "push.setup",
                       "rating.configure(android.id,ios.id,5,10,7,all)",
                       "defaults.set(hasPreviouslyRun,true)",
                       "rating.countLaunch",
                   }));

    // The recorders hold a reference to the local log, so the doubles are removed while it still
    // exists and not left to TearDown.
    PlatformServices::reset();
    EXPECT_NE(dynamic_cast<DesktopDeviceInfo *>(&PlatformServices::deviceInfo()), nullptr);
}

TEST_F(PlatformServicesTest, ThePushDoublePlaysAuthorisationAndTokens)
{
    FakePushService push;
    QObject listener;
    QStringList heard;
    // The listener reads the status from the service, not from the event, so the new status must
    // be in place before the event is sent.
    push.addEventListener(PushService::AUTHORISATION_CHANGED, &listener, [&](const Event &) {
        heard.append(push.authorisationStatus() == PushService::Authorisation::Authorised ? "authorised" : "other");
    });
    push.addEventListener(PushService::REGISTRATION_SUCCEEDED, &listener,
                          [&](const Event &e) { heard.append("token " + e.data.toString()); });
    push.addEventListener(PushService::REGISTRATION_CHANGED, &listener,
                          [&](const Event &e) { heard.append("changed " + e.data.toString()); });

    push.setAuthorisation(PushService::Authorisation::Denied);
    push.setAuthorisation(PushService::Authorisation::Authorised);
    push.deliverToken("abc");
    // The second argument marks the token as a replacement, which is announced as a changed
    // registration and not as a first success.
    push.deliverToken("def", true);

    EXPECT_EQ(heard, QStringList({"other", "authorised", "token abc", "changed def"}));
}

} // namespace
