#pragma once

#include <memory>

class AppleSignInService;
class DeviceInfoService;
class ImageEncoderService;
class PhotoLibraryService;
class MailComposer;
class QRScannerService;
class SoundPlayer;
class NativeDefaults;
class PushService;
class RatingPromptService;
class SecureStore;

// The one place the app gets its platform services from. Each is made on first use by this
// platform's factory, unless a test installed its own double first. User-interface thread only.
// Everything is dropped when the application object goes away, or by reset().
class PlatformServices
{
public:
    static DeviceInfoService &deviceInfo();
    static NativeDefaults &nativeDefaults();
    static PushService &push();
    static RatingPromptService &ratingPrompt();
    static SecureStore &secureStore();
    static AppleSignInService &appleSignIn();
    static PhotoLibraryService &photoLibrary();
    static ImageEncoderService &imageEncoder();
    static MailComposer &mailComposer();
    static QRScannerService &qrScanner();
    static SoundPlayer &soundPlayer();

    // Replaces the service; references handed out before are no longer valid.
    static void install(std::unique_ptr<DeviceInfoService> service);
    static void install(std::unique_ptr<NativeDefaults> service);
    static void install(std::unique_ptr<PushService> service);
    static void install(std::unique_ptr<RatingPromptService> service);
    static void install(std::unique_ptr<SecureStore> service);
    static void install(std::unique_ptr<AppleSignInService> service);
    static void install(std::unique_ptr<PhotoLibraryService> service);
    static void install(std::unique_ptr<ImageEncoderService> service);
    static void install(std::unique_ptr<MailComposer> service);
    static void install(std::unique_ptr<QRScannerService> service);
    static void install(std::unique_ptr<SoundPlayer> service);

    // Drops every service; the next use makes the platform's own again.
    static void reset();
};
