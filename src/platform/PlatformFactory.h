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

// Makes this platform's services. One definition per platform is built: desktop in
// PlatformFactoryDesktop.cpp; the phones' bridges add their own file (see README.md).
class PlatformFactory
{
public:
    static std::unique_ptr<DeviceInfoService> createDeviceInfo();
    static std::unique_ptr<NativeDefaults> createNativeDefaults();
    static std::unique_ptr<PushService> createPush();
    static std::unique_ptr<RatingPromptService> createRatingPrompt();
    static std::unique_ptr<SecureStore> createSecureStore();
    static std::unique_ptr<AppleSignInService> createAppleSignIn();
    static std::unique_ptr<PhotoLibraryService> createPhotoLibrary();
    static std::unique_ptr<ImageEncoderService> createImageEncoder();
    static std::unique_ptr<MailComposer> createMailComposer();
    static std::unique_ptr<QRScannerService> createQRScanner();
    static std::unique_ptr<SoundPlayer> createSoundPlayer();
};
