/*
 * Gathers changes to a row and renders them in Qt Quick's polish step. setOwner and setRowData
 * raise a flag through invalidateData, and updatePolish lowers it and calls renderData. A tap is
 * tracked separately, from the press to a release or a lost grab.
 */
#include "ui/renderers/ListItemRenderer.h"

#include <QMouseEvent>

ListItemRenderer::ListItemRenderer(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ListItemRenderer::componentComplete()
{
    // initialize runs here and not in the constructor, so that a subclass's override is reached
    // and _canBeTriggered already has its final starting value.
    QQuickItem::componentComplete();
    initialize();
}

void ListItemRenderer::initialize()
{
    // A press only claims the tap: a list's drag still takes the press over and cancels it.
    if (_canBeTriggered)
        setAcceptedMouseButtons(Qt::LeftButton);
}

void ListItemRenderer::setIndex(int index)
{
    if (_index == index)
        return;
    _index = index;
    emit indexChanged();
}

void ListItemRenderer::setOwner(QObject *owner)
{
    if (_owner == owner)
        return;
    _owner = owner;
    invalidateData();
    emit ownerChanged();
}

void ListItemRenderer::setRowData(const QVariant &data)
{
    if (_data == data)
        return;
    _data = data;
    // The former record is let go first, or its destruction would later empty a row that shows
    // another one.
    m_recordWatch.clear();
    m_recordWatch.watch(_data);
    invalidateData();
    emit rowDataChanged();
}

void ListItemRenderer::setFactoryID(const QString &id)
{
    if (_factoryID == id)
        return;
    _factoryID = id;
    emit factoryIDChanged();
}

void ListItemRenderer::setIsSelected(bool selected)
{
    if (_isSelected == selected)
        return;
    _isSelected = selected;
    // The data isn't marked invalid, so updatePolish as written here won't call renderData for a
    // selection change.
    polish();
    emit isSelectedChanged();
}

void ListItemRenderer::invalidateData()
{
    m_dataInvalid = true;
    polish();
}

void ListItemRenderer::updatePolish()
{
    if (!m_dataInvalid)
        return;
    // Lowered before rendering, so that an invalidation made during renderData isn't lost.
    m_dataInvalid = false;
    renderData();
}

void ListItemRenderer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = _canBeTriggered;
    event->setAccepted(_canBeTriggered);
}

void ListItemRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A release outside the row's bounds is no tap.
    if (wasPressed && _canBeTriggered && contains(event->position()))
        emit triggered(_data);
}

void ListItemRenderer::mouseUngrabEvent()
{
    m_pressed = false;
}

void ListItemRenderer::setPictures(PictureCaches *pictures)
{
    if (m_pictures == pictures)
        return;
    m_pictures = pictures;
    emit picturesChanged();
}
