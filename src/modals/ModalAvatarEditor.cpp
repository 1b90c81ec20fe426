/*
 * Runs the avatar editor from the picked picture to the upload of the cropped square. Saving is a
 * chain of callbacks: the crop is rendered, the platform's encoder turns it into a PNG,
 * callAMFMethod sends that, and its finished callback closes the dialog. The two encoder
 * connections are kept as members so that the first outcome, a new Save or destruction can drop
 * both.
 */
#include "modals/ModalAvatarEditor.h"

#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "modals/LocalizedTextSet.h"
#include "platform/ImageEncoderService.h"
#include "platform/PlatformServices.h"
#include "ui/base/AppContext.h"

ModalAvatarEditor::ModalAvatarEditor(QQuickItem *parent)
    : TeskModal(parent)
{
    _containerHasSkin = false;
    _disposeOnClose = false;
    _darkClose = true;
}

ModalAvatarEditor::~ModalAvatarEditor()
{
    stopEncodeListeners();
}

ModalAvatarEditor *ModalAvatarEditor::create(QQuickItem *parent)
{
    // Null when the view does not load or its root object is not a ModalAvatarEditor.
    return createView<ModalAvatarEditor>(QStringLiteral("ModalAvatarEditorView"), parent);
}

qreal ModalAvatarEditor::stageWidth() const
{
    return BaseApplication::stageWidth;
}

qreal ModalAvatarEditor::stageHeight() const
{
    return BaseApplication::stageHeight;
}

void ModalAvatarEditor::setImage(const QImage &image)
{
    m_image = image;
    // The picture and its control may arrive in either order: with no control yet, m_image keeps
    // the picture until setImageContainer hands it over.
    if (m_imageContainer)
        m_imageContainer->setImage(image);
    emit imageChanged();
}

void ModalAvatarEditor::setImageContainer(AvatarPicture *picture)
{
    if (m_imageContainer == picture)
        return;
    m_imageContainer = picture;
    if (m_imageContainer)
        m_imageContainer->setImage(m_image);
    emit imageContainerChanged();
}

void ModalAvatarEditor::setCropper(AvatarCropper *cropper)
{
    if (m_cropper == cropper)
        return;
    m_cropper = cropper;
    if (m_cropper)
        m_cropper->centre();
    emit cropperChanged();
}

void ModalAvatarEditor::initialize()
{
    TeskModal::initialize();
    // The whole stage: the frame holds the one stage-sized layer the view declared.
    setWidth(BaseApplication::stageWidth);
    setHeight(BaseApplication::stageHeight);
    // stageWidth and stageHeight notify through this signal, so bindings to them are read again
    // once the dialog has its size.
    emit builtChanged();
}

void ModalAvatarEditor::onTapCancel()
{
    if (!application)
        return;
    // The answer may come after the dialog is gone; the QPointer is null by then and the answer is
    // dropped. Any label other than EXIT leaves the editor open.
    const QPointer<ModalAvatarEditor> self(this);
    application->showAlertWithTitle(CANCEL_TITLE, CANCEL_TEXT, {CONTINUE, EXIT}, [self](const QString &label) {
        if (self && label == EXIT)
            self->closeModal();
    });
}

void ModalAvatarEditor::stopEncodeListeners()
{
    // Disconnecting an empty connection does nothing, so this can be called before the first Save
    // and any number of times.
    disconnect(m_encoded);
    disconnect(m_failed);
    m_encoded = {};
    m_failed = {};
}

void ModalAvatarEditor::onTapSave()
{
    if (!application || !m_cropper)
        return;
    // The stage size must be the one the cropper's window is measured against, or the square would
    // be cut from the wrong place.
    const QImage crop = avatarcrop::crop(m_image, {BaseApplication::stageWidth, BaseApplication::stageHeight},
                                         m_cropper->window());
    ImageEncoderService &encoder = PlatformServices::imageEncoder();
    // Tested before the loading state is switched on, so this early return has nothing to undo.
    if (!encoder.isSupported()) {
        application->showAlert(NO_ENCODER);
        return;
    }
    // One outcome per Save, whichever comes first.
    stopEncodeListeners();
    const QPointer<ModalAvatarEditor> self(this);
    m_encoded = connect(&encoder, &ImageEncoderService::encoded, this, [self](const QByteArray &png) {
        if (!self)
            return;
        self->stopEncodeListeners();
        self->callAMFMethod(QStringLiteral("TeskUser.uploadAvatar"), {png},
                            {.finished = [self](const AMFLoaderEventPtr &e) { self->onAvyUploaded(e); }});
    });
    m_failed = connect(&encoder, &ImageEncoderService::failed, this, [self](const QString &) {
        if (!self)
            return;
        self->stopEncodeListeners();
        if (self->application) {
            self->application->showAlert(ENCODE_FAILED);
            self->application->setShowLoading(false);
        }
    });
    // Loading is shown and both listeners are connected before encoding starts. An encoder that
    // answered within encodePng itself would still be heard, and its failure would switch loading
    // off after it was switched on, not before.
    application->setShowLoading(true);
    encoder.encodePng(crop);
}

void ModalAvatarEditor::onAvyUploaded(const AMFLoaderEventPtr &)
{
    // The call's alerts are shown by now; the editor closes whatever the answer was.
    closeModal();
}
