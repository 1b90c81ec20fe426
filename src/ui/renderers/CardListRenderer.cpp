#include "ui/renderers/CardListRenderer.h"

#include "objects/TeskCard.h"

CardListRenderer::CardListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

CardListRenderer::~CardListRenderer()
{
    unbind();
}

TeskCard *CardListRenderer::card() const
{
    return _card;
}

TeskCard *CardListRenderer::cardOf(const QVariant &data)
{
    return qobject_cast<TeskCard *>(data.value<QObject *>());
}

void CardListRenderer::initialize()
{
    // The base takes a press outside the check (the check takes its own) and triggers on a
    // release inside the row; a list's drag takes the press over, so a scroll opens nothing.
    ListItemRenderer::initialize();
}

void CardListRenderer::setBtnCheck(QQuickItem *check)
{
    if (m_btnCheck == check)
        return;
    m_btnCheck = check;
    emit btnCheckChanged();
}

void CardListRenderer::userToggledCheck(bool checked)
{
    setCheckSelected(checked);
    onCheckChange();
}

void CardListRenderer::tapRow()
{
    emit triggered(_data);
}

void CardListRenderer::setCheckSelected(bool selected)
{
    // In code: the check raises no "user_changed" for this.
    if (m_checkSelected == selected)
        return;
    m_checkSelected = selected;
    emit checkSelectedChanged();
}

void CardListRenderer::setRowData(const QVariant &data)
{
    ListItemRenderer::setRowData(data);
    if (!isDataInvalid())
        return; // the card it already shows: both listeners stay
    unbind();
    _card = cardOf(_data);
    bind();
}

void CardListRenderer::unbind()
{
    if (_card)
        _card->removeEventListener(TeskCard::COLLECTION_UPDATED, this);
}

void CardListRenderer::bind()
{
    if (!_card)
        return;
    _card->addEventListener(TeskCard::COLLECTION_UPDATED, this, [this](const Event &) { onCollectionChanged(); });
    setCheckSelected(_card->in_collection());
}

void CardListRenderer::onCheckChange()
{
    if (_card)
        _card->setInCollection(checkSelected());
}

void CardListRenderer::onCollectionChanged()
{
    if (_card)
        setCheckSelected(_card->in_collection());
}

void CardListRenderer::renderData()
{
    m_nameText.clear();
    m_secondText.clear();
    m_picture.clear();
    m_pictureFallback.clear();
    m_pictureAlpha = 1;
    setCheckSelected(false);
    if (_card) {
        fillFromCard(*_card);
        setCheckSelected(_card->in_collection());
    }
    emit contentChanged();
}
