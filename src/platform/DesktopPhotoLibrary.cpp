/*
 * Lets the user pick a picture in a dialog view and reads the picked file. browse() creates the
 * picker on first use and then asks it to open; the picker's answer comes back as selected().
 * Answers that need no dialog are queued on the event loop, so the caller gets them after its call
 * has returned.
 */
#include "platform/DesktopPhotoLibrary.h"

#include "core/ViewFactory.h"
#include "platform/PhotoFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QQuickWindow>
#include <QStandardPaths>

QString DesktopPhotoPicker::pictureFolder(const QStringList &picturesLocations, const QString &home)
{
    for (const QString &location : picturesLocations) {
        if (QFileInfo(location).isDir())
            return location;
    }
    return home;
}

QUrl DesktopPhotoPicker::startFolder() const
{
    return QUrl::fromLocalFile(
        pictureFolder(QStandardPaths::standardLocations(QStandardPaths::PicturesLocation), QDir::homePath()));
}

DesktopPhotoLibrary::~DesktopPhotoLibrary()
{
    // The QPointer reads null if the picker was already destroyed elsewhere, and deleting null
    // does nothing.
    delete m_picker.data();
}

void DesktopPhotoLibrary::requestAuthorisation()
{
    QMetaObject::invokeMethod(this, [this] { emit authorisationChanged(Authorisation::Authorised); }, Qt::QueuedConnection);
}

void DesktopPhotoLibrary::browse()
{
    if (!m_picker) {
        // The dialog view goes into the first Qt Quick window found; without one the parent stays
        // null.
        QQuickItem *root = nullptr;
        const auto windows = QGuiApplication::topLevelWindows();
        for (QWindow *w : windows) {
            if (auto *quick = qobject_cast<QQuickWindow *>(w)) {
                root = quick->contentItem();
                break;
            }
        }
        m_picker = createView<DesktopPhotoPicker>(QStringLiteral("DesktopPhotoPickerView"), root);
        if (!m_picker) {
            // An empty selection is also what a dismissed dialog gives, so the caller needs no
            // separate case.
            QMetaObject::invokeMethod(this, [this] { emit selected({}); }, Qt::QueuedConnection);
            return;
        }
        // Connected only when the picker is created; doing it on every browse() would emit
        // selected() several times for one pick.
        connect(m_picker, &DesktopPhotoPicker::chosen, this, [this](const QString &path) {
            QList<PhotoAsset> assets;
            if (!path.isEmpty()) {
                // Judged by the file name alone, without reading the content: "cat.png" is marked
                // as an image, "notes.txt" is not but is still reported.
                const QString mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
                assets.append({path, mime.startsWith(QLatin1String("image/"))});
            }
            emit selected(assets);
        });
    }
    emit m_picker->openRequested();
}

void DesktopPhotoLibrary::load(const PhotoAsset &asset, const QSize &displaySize)
{
    // The file is read during this call; only the answer is queued, with its own copy of the
    // result.
    const photofile::Result result = photofile::read(asset.path, displaySize);
    QMetaObject::invokeMethod(this, [this, result] {
        if (result.image.isNull())
            emit loadError(result.error);
        else
            emit loaded(result.image);
    }, Qt::QueuedConnection);
}
