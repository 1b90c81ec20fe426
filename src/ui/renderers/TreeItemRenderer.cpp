/*
 * Turns a tree row's property changes into deferred drawing and its taps into calls on the owning
 * tree. Setters that change the row's content mark the data invalid and ask for a polish, so
 * several changes before updatePolish() cost one renderData(). Tap handling and the catalogue
 * store are both reached through the owner, so a new owner also moves the load listeners.
 */
#include "ui/renderers/TreeItemRenderer.h"

#include "objects/TeskDB.h"
#include "ui/renderers/TreeRowOwner.h"

#include <QMouseEvent>

TreeItemRenderer::TreeItemRenderer(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The tree may come after the item: the row listens to the store of the tree it is in.
    connect(this, &TreeItemRenderer::ownerChanged, this, &TreeItemRenderer::followLoads);
}

TreeItemRenderer::~TreeItemRenderer()
{
    // The listeners capture this row, so they come off before it goes; m_loads is already null if
    // the store went first.
    if (m_loads)
        m_loads->removeEventListeners(this);
}

TeskDB *TreeItemRenderer::database() const
{
    TreeRowOwner *owner = tree();
    return owner ? owner->database() : nullptr;
}

QString TreeItemRenderer::logoCacheDirectory() const
{
    return m_pictures ? m_pictures->logoCacheDirectory() : QString();
}

void TreeItemRenderer::listenToLoads(bool listening)
{
    m_listensToLoads = listening;
    followLoads();
}

void TreeItemRenderer::followLoads()
{
    // Taken off first, so that a repeated call leaves one pair of listeners and a change of owner
    // does not keep the row listening to the former tree's store.
    if (m_loads)
        m_loads->removeEventListeners(this);
    m_loads = m_listensToLoads ? database() : nullptr;
    if (!m_loads)
        return;
    m_loads->addEventListener(TeskDB::EVENT_SETS_LOADING, this, [this](const Event &) { renderLoading(); });
    m_loads->addEventListener(TeskDB::EVENT_SET_LOADED, this, [this](const Event &) { renderLoading(); });
}

void TreeItemRenderer::componentComplete()
{
    QQuickItem::componentComplete();
    initialize();
}

// An override that does not call this version loses both the branch rule and the mouse taps.
void TreeItemRenderer::initialize()
{
    connect(this, &TreeItemRenderer::triggered, this, &TreeItemRenderer::onTriggered);
    setAcceptedMouseButtons(Qt::LeftButton);
}

TreeRowOwner *TreeItemRenderer::tree() const
{
    // Null when the owner is unset, destroyed or no TreeRowOwner; callers check for it.
    return dynamic_cast<TreeRowOwner *>(_owner.data());
}

void TreeItemRenderer::setLayoutIndex(int index)
{
    if (_layoutIndex == index)
        return;
    _layoutIndex = index;
    emit layoutIndexChanged();
}

void TreeItemRenderer::setOwner(QObject *owner)
{
    if (_owner == owner)
        return;
    _owner = owner;
    invalidateData();
    emit ownerChanged();
}

void TreeItemRenderer::setRowData(const QVariant &data)
{
    if (_data == data)
        return;
    _data = data;
    // The old record is let go before the new one is watched, otherwise its destruction would
    // later empty a row that shows something else.
    m_recordWatch.clear();
    m_recordWatch.watch(_data);
    invalidateData();
    emit rowDataChanged();
}

void TreeItemRenderer::setFactoryID(const QString &id)
{
    if (_factoryID == id)
        return;
    _factoryID = id;
    emit factoryIDChanged();
}

void TreeItemRenderer::setIsSelected(bool selected)
{
    if (_isSelected == selected)
        return;
    _isSelected = selected;
    // Leaves the data valid, so a change of selection alone does not run renderData().
    polish();
    emit isSelectedChanged();
}

void TreeItemRenderer::setIsOpen(bool open)
{
    if (_isOpen == open)
        return;
    _isOpen = open;
    polish();
    emit stateChanged();
}

void TreeItemRenderer::setIsBranch(bool branch)
{
    if (_isBranch == branch)
        return;
    _isBranch = branch;
    polish();
    emit stateChanged();
}

void TreeItemRenderer::setLocation(const QList<int> &location)
{
    if (_location == location)
        return;
    _location = location;
    invalidateData();
    emit locationChanged();
}

void TreeItemRenderer::invalidateData()
{
    m_dataInvalid = true;
    polish();
}

void TreeItemRenderer::updatePolish()
{
    if (!m_dataInvalid)
        return;
    // Cleared before drawing, so that an invalidation made inside renderData() is not lost.
    m_dataInvalid = false;
    renderData();
}

void TreeItemRenderer::onTriggered()
{
    if (TreeRowOwner *owner = tree())
        branchTap(*owner, _data, _isBranch, _isOpen);
}

void TreeItemRenderer::branchTap(TreeRowOwner &owner, const QVariant &item, bool isBranch, bool isOpen)
{
    if (!isBranch)
        return;
    // The state at the tap: closing the selected item may close this very row.
    if (isOpen) {
        owner.closeBranch(owner.selectedItem()); // a failure (no branch selected) is ignored
        owner.closeBranch(item);
    } else {
        owner.openBranch(item);
    }
}

void TreeItemRenderer::tap()
{
    // Goes first because branchTap() reads the tree's selected item, which must still be the one
    // from before this tap.
    emit triggered(_data);
    if (TreeRowOwner *owner = tree())
        owner->selectItem(_data);
    else
        setIsSelected(true);
}

void TreeItemRenderer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    event->accept();
}

void TreeItemRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && contains(event->position()))
        tap();
}

void TreeItemRenderer::mouseUngrabEvent()
{
    // When another item takes the mouse over, such as a list that starts to scroll, the press no
    // longer counts as a tap.
    m_pressed = false;
}

void TreeItemRenderer::setPictures(PictureCaches *pictures)
{
    if (m_pictures == pictures)
        return;
    m_pictures = pictures;
    emit picturesChanged();
}
