/*
 * Holds one slot per platform service in a single static Services object. An accessor reaches its
 * slot through services(), lets get() fill it from PlatformFactory when it is empty, and hands out
 * a reference to an object the slot still owns. The install() overloads put another object in a
 * slot and reset() empties them all. Nothing here locks, so the calls must stay on one thread.
 */
#include "platform/PlatformServices.h"

#include "platform/AppleSignInService.h"
#include "platform/DeviceInfoService.h"
#include "platform/ImageEncoderService.h"
#include "platform/PhotoLibraryService.h"
#include "platform/MailComposer.h"
#include "platform/QRScannerService.h"
#include "platform/SoundPlayer.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformFactory.h"
#include "platform/PushService.h"
#include "platform/RatingPromptService.h"
#include "platform/SecureStore.h"

#include <QCoreApplication>

namespace {

// A null slot means "not made yet"; get() relies on that, and reset() returns to it.
struct Services
{
    std::unique_ptr<DeviceInfoService> deviceInfo;
    std::unique_ptr<NativeDefaults> nativeDefaults;
    std::unique_ptr<PushService> push;
    std::unique_ptr<RatingPromptService> ratingPrompt;
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<AppleSignInService> appleSignIn;
    std::unique_ptr<PhotoLibraryService> photoLibrary;
    std::unique_ptr<ImageEncoderService> imageEncoder;
    std::unique_ptr<MailComposer> mailComposer;
    std::unique_ptr<QRScannerService> qrScanner;
    std::unique_ptr<SoundPlayer> soundPlayer;
    // Stays true after reset(), so the post routine is registered at most once.
    bool cleanupRegistered = false;
};

// Looks for the application object on each call until there is one. A service installed before the
// application exists is therefore still covered, as soon as a later call finds it.
Services &services()
{
    static Services s;
    // The QObject services must go before the application object does.
    if (!s.cleanupRegistered && QCoreApplication::instance()) {
        // Set while the application object lives; reset() itself calls services() and must not
        // register the routine again as it runs.
        s.cleanupRegistered = true;
        qAddPostRoutine(&PlatformServices::reset);
    }
    return s;
}

// Calls make only when the slot is null. It must return an object, since the slot is dereferenced
// without a second test. The reference lasts until the slot is emptied or refilled.
template<typename T, typename Make>
T &get(std::unique_ptr<T> &slot, Make make)
{
    if (!slot)
        slot = make();
    return *slot;
}

} // namespace

DeviceInfoService &PlatformServices::deviceInfo()
{
    // The factory function is passed, not called, so once the slot is filled a call costs no more
    // than the null test.
    return get(services().deviceInfo, &PlatformFactory::createDeviceInfo);
}

NativeDefaults &PlatformServices::nativeDefaults()
{
    return get(services().nativeDefaults, &PlatformFactory::createNativeDefaults);
}

PushService &PlatformServices::push()
{
    return get(services().push, &PlatformFactory::createPush);
}

RatingPromptService &PlatformServices::ratingPrompt()
{
    return get(services().ratingPrompt, &PlatformFactory::createRatingPrompt);
}

SecureStore &PlatformServices::secureStore()
{
    return get(services().secureStore, &PlatformFactory::createSecureStore);
}

AppleSignInService &PlatformServices::appleSignIn()
{
    return get(services().appleSignIn, &PlatformFactory::createAppleSignIn);
}

PhotoLibraryService &PlatformServices::photoLibrary()
{
    return get(services().photoLibrary, &PlatformFactory::createPhotoLibrary);
}

ImageEncoderService &PlatformServices::imageEncoder()
{
    return get(services().imageEncoder, &PlatformFactory::createImageEncoder);
}

// The overload is chosen by the interface the pointer converts to. Assigning destroys the service
// held before, and installing null leaves the slot empty, so the next use makes the platform's
// own.
void PlatformServices::install(std::unique_ptr<AppleSignInService> service)
{
    services().appleSignIn = std::move(service);
}

void PlatformServices::install(std::unique_ptr<PhotoLibraryService> service)
{
    services().photoLibrary = std::move(service);
}

void PlatformServices::install(std::unique_ptr<ImageEncoderService> service)
{
    services().imageEncoder = std::move(service);
}

MailComposer &PlatformServices::mailComposer()
{
    return get(services().mailComposer, &PlatformFactory::createMailComposer);
}

QRScannerService &PlatformServices::qrScanner()
{
    return get(services().qrScanner, &PlatformFactory::createQRScanner);
}

SoundPlayer &PlatformServices::soundPlayer()
{
    return get(services().soundPlayer, &PlatformFactory::createSoundPlayer);
}

void PlatformServices::install(std::unique_ptr<MailComposer> service)
{
    services().mailComposer = std::move(service);
}

void PlatformServices::install(std::unique_ptr<QRScannerService> service)
{
    services().qrScanner = std::move(service);
}

void PlatformServices::install(std::unique_ptr<SoundPlayer> service)
{
    services().soundPlayer = std::move(service);
}

void PlatformServices::install(std::unique_ptr<DeviceInfoService> service)
{
    services().deviceInfo = std::move(service);
}

void PlatformServices::install(std::unique_ptr<NativeDefaults> service)
{
    services().nativeDefaults = std::move(service);
}

void PlatformServices::install(std::unique_ptr<PushService> service)
{
    services().push = std::move(service);
}

void PlatformServices::install(std::unique_ptr<RatingPromptService> service)
{
    services().ratingPrompt = std::move(service);
}

void PlatformServices::install(std::unique_ptr<SecureStore> service)
{
    services().secureStore = std::move(service);
}

// Empties the slots in a fixed order. A service whose destructor asked for one already dropped
// here would cause that one to be made again.
void PlatformServices::reset()
{
    Services &s = services();
    s.deviceInfo.reset();
    s.nativeDefaults.reset();
    s.push.reset();
    s.ratingPrompt.reset();
    s.secureStore.reset();
    s.appleSignIn.reset();
    s.photoLibrary.reset();
    s.imageEncoder.reset();
    s.mailComposer.reset();
    s.qrScanner.reset();
    s.soundPlayer.reset();
}
