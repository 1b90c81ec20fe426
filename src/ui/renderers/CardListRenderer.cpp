#include "ui/renderers/CardListRenderer.h"

#include "objects/TeskCard.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace {
// The topmost item under a scene point that takes presses, the way a tap finds its target.
QQuickItem *sceneItemAt(QQuickItem *item, QPointF scenePoint)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return nullptr;
    const bool inside = item->contains(item->mapFromScene(scenePoint));
    if (item->clip() && !inside)
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = sceneItemAt(*it, scenePoint))
            return found;
    }
    return inside && item->acceptedMouseButtons() != Qt::NoButton ? item : nullptr;
}
} // namespace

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
    // The row handles its own taps, so that a tap on the check never opens the card.
    _canBeTriggered = false;
    ListItemRenderer::initialize();
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(false);
}

void CardListRenderer::setBtnCheck(QQuickItem *check)
{
    if (m_btnCheck == check)
        return;
    unbind();
    m_btnCheck = check;
    emit btnCheckChanged();
    bind();
}

bool CardListRenderer::checkSelected() const
{
    return m_btnCheck && m_btnCheck->property("checked").toBool();
}

void CardListRenderer::setCheckSelected(bool selected)
{
    // In code: the check raises no "user_changed" for this.
    if (m_btnCheck)
        m_btnCheck->setProperty("checked", selected);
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
    QObject::disconnect(m_checkConnection);
    m_checkConnection = {};
}

void CardListRenderer::bind()
{
    if (!_card)
        return;
    if (m_btnCheck)
        m_checkConnection = connect(m_btnCheck, SIGNAL(userChanged()), this, SLOT(onCheckChange()));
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

void CardListRenderer::mousePressEvent(QMouseEvent *event)
{
    // Presses on the check never get here: the check takes them.
    m_pressed = true;
    event->accept();
}

void CardListRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool began = m_pressed;
    m_pressed = false;
    if (began)
        onTouched(event->scenePosition());
}

void CardListRenderer::mouseUngrabEvent()
{
    m_pressed = false;
}

void CardListRenderer::touchEvent(QTouchEvent *event)
{
    event->ignore(); // touches reach the row as mouse events
}

void CardListRenderer::onTouched(QPointF scenePoint)
{
    if (!contains(mapFromScene(scenePoint)) || !window())
        return;
    QQuickItem *found = sceneItemAt(window()->contentItem(), scenePoint);
    if (found == this || isAncestorOf(found))
        emit triggered(_data);
}
