/*
 * Builds the desktop set of services, each call returning a new object that the caller owns.
 * Keeping a single instance is left to the caller. The factory's header only forward declares the
 * interfaces; the headers included here bring the full types needed to turn a pointer to a
 * concrete class into one to its interface.
 */
#include "platform/PlatformFactory.h"

#include "core/AppConfig.h"
#include "platform/DesktopAppleSignIn.h"
#include "platform/DesktopDeviceInfo.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/PngEncoder.h"
#include "platform/DesktopMailComposer.h"
#include "platform/DesktopQRScanner.h"
#include "platform/DesktopSoundPlayer.h"
#include "platform/DesktopNativeDefaults.h"
#include "platform/DesktopPushService.h"
#include "platform/DesktopRatingPrompt.h"
#include "platform/DesktopSecureStore.h"

std::unique_ptr<DeviceInfoService> PlatformFactory::createDeviceInfo()
{
    // The directory is read from AppConfig at the moment of the call, so AppConfig must be ready
    // before a service is first asked for.
    return std::make_unique<DesktopDeviceInfo>(AppConfig::instance().storageDir());
}

std::unique_ptr<NativeDefaults> PlatformFactory::createNativeDefaults()
{
    return std::make_unique<DesktopNativeDefaults>(AppConfig::instance().storageDir());
}

std::unique_ptr<PushService> PlatformFactory::createPush()
{
    return std::make_unique<DesktopPushService>();
}

std::unique_ptr<RatingPromptService> PlatformFactory::createRatingPrompt()
{
    return std::make_unique<DesktopRatingPrompt>(AppConfig::instance().storageDir());
}

std::unique_ptr<SecureStore> PlatformFactory::createSecureStore()
{
    return std::make_unique<DesktopSecureStore>(AppConfig::instance().storageDir());
}

// The setting is turned into text and handed over once, when the service is made.
std::unique_ptr<AppleSignInService> PlatformFactory::createAppleSignIn()
{
    // Development only: the Apple user the stand-in signs in as.
    return std::make_unique<DesktopAppleSignIn>(AppConfig::instance().value(QStringLiteral("dev_apple_signin")).toString());
}

std::unique_ptr<PhotoLibraryService> PlatformFactory::createPhotoLibrary()
{
    return std::make_unique<DesktopPhotoLibrary>();
}

std::unique_ptr<ImageEncoderService> PlatformFactory::createImageEncoder()
{
    // The one class here that is not tied to the desktop.
    return std::make_unique<PngEncoder>();
}

std::unique_ptr<MailComposer> PlatformFactory::createMailComposer()
{
    return std::make_unique<DesktopMailComposer>(AppConfig::instance().storageDir());
}

std::unique_ptr<QRScannerService> PlatformFactory::createQRScanner()
{
    return std::make_unique<DesktopQRScanner>();
}

std::unique_ptr<SoundPlayer> PlatformFactory::createSoundPlayer()
{
    // Gets the application's directory, not the storage directory that the services above are
    // given.
    return std::make_unique<DesktopSoundPlayer>(AppConfig::instance().appDir());
}
