#pragma once

#include "platform/PhotoLibraryService.h"

// Test double: access rights, the picker's answer and the load's outcome as the test scripts
// them; counts what was asked.
class FakePhotoLibrary : public PhotoLibraryService
{
    Q_OBJECT

public:
    using PhotoLibraryService::PhotoLibraryService;

    bool supported = true;
    Authorisation status = Authorisation::Authorised;
    // What a request moves the status to.
    Authorisation afterRequest = Authorisation::Authorised;
    bool canOpen = true;
    // What each browse answers; dismiss: never answers.
    QList<PhotoAsset> assets;
    bool dismiss = false;
    // The load's outcome: a picture, else the error text.
    QImage image;
    QString error = QStringLiteral("The picture could not be loaded");

    int requests = 0;
    int settingsOpened = 0;
    int browses = 0;
    QList<QSize> loads;

    bool isSupported() const override { return supported; }
    Authorisation authorisationStatus() const override { return status; }
    void requestAuthorisation() override;
    bool canOpenSettings() const override { return canOpen; }
    void openSettings() override { ++settingsOpened; }
    void browse() override;
    void load(const PhotoAsset &asset, const QSize &displaySize) override;
};
