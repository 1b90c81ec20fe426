#pragma once

#include "modals/AvatarCropper.h"
#include "modals/AvatarPicture.h"
#include "modals/TeskModal.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>

// A full-stage dialog that cuts a square out of a picked picture, as the stage shows it, and
// uploads it as the user's avatar. Kept for reuse between picks; closing only removes it.
class ModalAvatarEditor : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    // The picture control the view declares.
    Q_PROPERTY(AvatarPicture *imageContainer READ imageContainer WRITE setImageContainer NOTIFY imageContainerChanged)
    // The crop window the view declares.
    Q_PROPERTY(AvatarCropper *avyCropper READ cropper WRITE setCropper NOTIFY cropperChanged)
    Q_PROPERTY(qreal stageWidth READ stageWidth NOTIFY builtChanged)
    Q_PROPERTY(qreal stageHeight READ stageHeight NOTIFY builtChanged)

public:
    static inline const QString CANCEL_TITLE = QStringLiteral("Cancel Editing?");
    static inline const QString CANCEL_TEXT = QStringLiteral("All of your changes will be discarded");
    static inline const QString CONTINUE = QStringLiteral("Continue Editing");
    static inline const QString EXIT = QStringLiteral("Exit");
    static inline const QString NO_ENCODER = QStringLiteral("Unable to encode image for saving!");
    static inline const QString ENCODE_FAILED = QStringLiteral("An error occurred while processing the image");

    explicit ModalAvatarEditor(QQuickItem *parent = nullptr);
    ~ModalAvatarEditor() override;

    static ModalAvatarEditor *create(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    AvatarCropper *cropper() const { return m_cropper; }
    void setCropper(AvatarCropper *cropper);
    AvatarPicture *imageContainer() const { return m_imageContainer; }
    void setImageContainer(AvatarPicture *picture);
    qreal stageWidth() const;
    qreal stageHeight() const;

    Q_INVOKABLE void onTapCancel();
    Q_INVOKABLE void onTapSave();

signals:
    void imageChanged();
    void cropperChanged();
    void imageContainerChanged();

protected:
    void initialize() override;
    virtual void onAvyUploaded(const AMFLoaderEventPtr &e);

private:
    void stopEncodeListeners();

    QImage m_image;
    QPointer<AvatarCropper> m_cropper;
    QPointer<AvatarPicture> m_imageContainer;
    QMetaObject::Connection m_encoded;
    QMetaObject::Connection m_failed;
};
