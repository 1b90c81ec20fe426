#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

// One item the picker handed back: where it is and whether the library calls it a picture.
struct PhotoAsset
{
    QString path;
    bool isImage = false;
};

// The device's photo library: access rights, the picker (one picture at most) and loading a
// picked item at a size. Every notice comes later, never inside the call that asked for it.
class PhotoLibraryService : public QObject
{
    Q_OBJECT

public:
    enum class Authorisation { ShouldExplain, NotDetermined, Denied, Unknown, Restricted, Authorised };
    Q_ENUM(Authorisation)

    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual Authorisation authorisationStatus() const = 0;
    // Answered by authorisationChanged.
    virtual void requestAuthorisation() = 0;
    virtual bool canOpenSettings() const = 0;
    virtual void openSettings() = 0;
    // Answered by selected (an empty list when the picker was dismissed).
    virtual void browse() = 0;
    // Answered by loaded or loadError. The picture comes no larger than needed to cover
    // displaySize (device pixels), its proportions kept.
    virtual void load(const PhotoAsset &asset, const QSize &displaySize) = 0;

signals:
    void authorisationChanged(PhotoLibraryService::Authorisation status);
    void selected(const QList<PhotoAsset> &assets);
    void loaded(const QImage &image);
    void loadError(const QString &message);
};
