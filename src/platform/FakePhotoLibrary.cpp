/*
 * Counts or logs each request and answers it from the event loop. browse and load copy their
 * answers when called, while requestAuthorisation reads afterRequest only when its posted call
 * runs.
 */
#include "platform/FakePhotoLibrary.h"

#include <QMetaObject>

void FakePhotoLibrary::requestAuthorisation()
{
    ++requests;
    QMetaObject::invokeMethod(this, [this] {
        status = afterRequest;
        emit authorisationChanged(status);
    }, Qt::QueuedConnection);
}

void FakePhotoLibrary::browse()
{
    ++browses;
    // The browse is counted, but no signal follows.
    if (dismiss)
        return;
    const QList<PhotoAsset> answer = assets;
    QMetaObject::invokeMethod(this, [this, answer] { emit selected(answer); }, Qt::QueuedConnection);
}

void FakePhotoLibrary::load(const PhotoAsset &, const QSize &displaySize)
{
    loads.append(displaySize);
    const QImage picture = image;
    const QString text = error;
    QMetaObject::invokeMethod(this, [this, picture, text] {
        // A null picture selects the error, so a load fails until the test sets an image.
        if (picture.isNull())
            emit loadError(text);
        else
            emit loaded(picture);
    }, Qt::QueuedConnection);
}
