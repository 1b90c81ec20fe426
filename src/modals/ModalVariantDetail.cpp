/*
 * Turns the held variant into the picture address, placeholder name and description that the view
 * binds to. A newly set variant, the build and each joining of the stage all lead to renderCard(),
 * which starts from clearCard() and ends in a single renderedChanged. Leaving the stage clears the
 * picture without drawing again.
 */
#include "modals/ModalVariantDetail.h"

#include "core/ViewFactory.h"
#include "objects/TeskCardVariant.h"
#include "ui/renderers/CardVariantListRenderer.h"

ModalVariantDetail::ModalVariantDetail(QQuickItem *parent)
    : TeskModal(parent)
{
    // The picture stands on the dim backdrop, without the white panel.
    _containerHasSkin = false;
}

ModalVariantDetail *ModalVariantDetail::create(QQuickItem *parent)
{
    return createView<ModalVariantDetail>(QStringLiteral("ModalVariantDetailView"), parent);
}

TeskCardVariant *ModalVariantDetail::card() const
{
    return _card;
}

QString ModalVariantDetail::cacheDirectory() const
{
    return application ? application->cardCacheDirectory() : QString();
}

void ModalVariantDetail::initialize()
{
    TeskModal::initialize();
    renderCard();
}

void ModalVariantDetail::setCard(TeskCardVariant *variant)
{
    if (_card == variant)
        return;
    _card = variant;
    renderCard();
}

void ModalVariantDetail::clearCard()
{
    m_spinning = false;
    m_imageSource.clear();
    m_placeholder.clear();
}

void ModalVariantDetail::renderCard()
{
    clearCard();
    // Before the build a variant is merely stored, and initialize() draws it later. The QPointer
    // also reads null once the variant is destroyed.
    if (isBuilt() && _card) {
        m_spinning = true;
        m_imageSource = _card->image_large_url_local();
        if (m_imageSource.isEmpty())
            m_placeholder = QStringLiteral("no-image");
        m_descriptionText = CardVariantListRenderer::descriptionOf(*_card);
    }
    emit renderedChanged();
}

void ModalVariantDetail::onAddedToStage()
{
    TeskModal::onAddedToStage();
    // Drawn again at every showing, so the picture loads anew.
    renderCard();
}

void ModalVariantDetail::onRemovedFromStage()
{
    clearCard();
    // clearCard() emits nothing itself, so without this signal the view would keep the picture.
    emit renderedChanged();
    TeskModal::onRemovedFromStage();
}

void ModalVariantDetail::onTapImage()
{
    closeModal(true, true);
}
