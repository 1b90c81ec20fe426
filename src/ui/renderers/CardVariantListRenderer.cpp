/*
 * Binds a list row to a card variant and keeps its collect check in step with the variant.
 * setRowData moves the collection listener from the old variant to the new one and sets the check
 * at once, while texts and thumbnail wait for renderData in the next polish. A tap on the check
 * writes to the variant, then reads the flag back, so the row shows what the variant holds. The
 * variant is held by a QPointer, so it reads as null once destroyed.
 */
#include "ui/renderers/CardVariantListRenderer.h"

#include "objects/TeskCardVariant.h"

CardVariantListRenderer::CardVariantListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

CardVariantListRenderer::~CardVariantListRenderer()
{
    // The listener captures this, so it must not outlive the row.
    unbind();
}

TeskCardVariant *CardVariantListRenderer::variant() const
{
    return _card;
}

QString CardVariantListRenderer::cacheDirectory() const
{
    return pictures() ? pictures()->cardCacheDirectory() : QString();
}

void CardVariantListRenderer::initialize()
{
    // The row is not tapped as a whole: only its thumbnail and more button act.
    _canBeTriggered = false;
    ListItemRenderer::initialize();
}

QString CardVariantListRenderer::descriptionOf(const TeskCardVariant &variant)
{
    return variant.description.isEmpty() ? NO_DESCRIPTION : variant.description;
}

bool CardVariantListRenderer::hasMore(const TeskCardVariant &variant)
{
    // Tests the raw description: the notice that descriptionOf puts in for an empty one doesn't
    // count as something to show.
    return !variant.image_url.isEmpty() || !variant.description.isEmpty();
}

void CardVariantListRenderer::unbind()
{
    if (_card)
        _card->removeEventListener(TeskCard::COLLECTION_UPDATED, this);
}

void CardVariantListRenderer::setRowData(const QVariant &data)
{
    // The base raises the invalid flag only for a different item, which is what the next check
    // relies on. If the flag is still up from an earlier change, the same item is bound again, and
    // unbind keeps that from adding a second listener.
    ListItemRenderer::setRowData(data);
    if (!isDataInvalid())
        return; // the variant it already shows: its listener stays
    // Must come before _card is replaced, or the old variant would go on reporting to this row.
    unbind();
    _card = qobject_cast<TeskCardVariant *>(_data.value<QObject *>());
    if (!_card) {
        setOwned(false);
        return;
    }
    _card->addEventListener(TeskCard::COLLECTION_UPDATED, this, [this](const Event &) { onCollectionChanged(); });
    setOwned(_card->in_collection());
}

void CardVariantListRenderer::setOwned(bool owned)
{
    m_owned = owned;
    // Always told: a tap may have moved the check where the flag did not follow.
    emit ownedChanged();
}

void CardVariantListRenderer::renderData()
{
    m_nameText.clear();
    m_descriptionText.clear();
    m_thumbSource.clear();
    m_thumbPlaceholder.clear();
    m_moreShown = false;
    if (_card) {
        m_nameText = _card->name;
        m_descriptionText = descriptionOf(*_card);
        m_thumbSource = _card->thumb_url_local();
        if (m_thumbSource.isEmpty())
            m_thumbPlaceholder = QStringLiteral("no-image-small");
        m_moreShown = hasMore(*_card);
    }
    emit contentChanged();
}

void CardVariantListRenderer::onCheckChange(bool checked)
{
    if (_card)
        _card->setInCollection(checked);
    // Read back rather than taken from the argument: without a variant, or if the variant kept its
    // old state, the check returns to the real value.
    setOwned(_card && _card->in_collection());
}

void CardVariantListRenderer::onCollectionChanged()
{
    setOwned(_card && _card->in_collection());
}

void CardVariantListRenderer::onTapped()
{
    if (m_moreShown)
        emit triggered(_data);
}
