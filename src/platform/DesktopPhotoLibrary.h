#pragma once

#include "platform/PhotoLibraryService.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The desktop's file dialog for pictures, shown over the application window. It opens in the
// user's pictures folder.
class DesktopPhotoPicker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    explicit DesktopPhotoPicker(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    // The first of the pictures locations that is a folder, else the home folder.
    static QString pictureFolder(const QStringList &picturesLocations, const QString &home);
    QUrl startFolder() const;

    Q_INVOKABLE void onChosen(const QUrl &file) { emit chosen(file.toLocalFile()); }
    Q_INVOKABLE void onDismissed() { emit chosen({}); }

signals:
    // The view opens its dialog on this.
    void openRequested();
    // An empty path: dismissed.
    void chosen(const QString &path);
};

// The desktop has no photo library and no access rights: pictures come from a file dialog, and
// access always reads as granted.
class DesktopPhotoLibrary : public PhotoLibraryService
{
    Q_OBJECT

public:
    using PhotoLibraryService::PhotoLibraryService;
    ~DesktopPhotoLibrary() override;

    bool isSupported() const override { return true; }
    Authorisation authorisationStatus() const override { return Authorisation::Authorised; }
    void requestAuthorisation() override;
    bool canOpenSettings() const override { return false; }
    void openSettings() override {}
    void browse() override;
    void load(const PhotoAsset &asset, const QSize &displaySize) override;

private:
    QPointer<DesktopPhotoPicker> m_picker;
};
