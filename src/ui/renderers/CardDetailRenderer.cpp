/*
 * Turns the row's data into what a detail page shows: a picture address with a spinner, or a
 * placeholder name.
 */
#include "ui/renderers/CardDetailRenderer.h"

#include "objects/TeskCard.h"

CardDetailRenderer::CardDetailRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

TeskCard *CardDetailRenderer::card() const
{
    return m_card;
}

QString CardDetailRenderer::cacheDirectory() const
{
    return pictures() ? pictures()->cardCacheDirectory() : QString();
}

void CardDetailRenderer::renderData()
{
    // Data that holds no TeskCard gives null, and the page is then blank.
    m_card = qobject_cast<TeskCard *>(_data.value<QObject *>());
    m_imageSource.clear();
    m_placeholder.clear();
    m_spinning = false;
    if (m_card) {
        const QString local = m_card->image_url_local();
        if (local.isEmpty()) {
            m_placeholder = QStringLiteral("no-image");
        } else {
            m_imageSource = local;
            m_spinning = true;
        }
    }
    // Emitted without a card too, so a reused page drops its old picture.
    emit contentChanged();
    if (m_card)
        m_card->prices(); // the first read starts the fetch; the value is the pricing page's
}
