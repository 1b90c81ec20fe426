#pragma once

#include "ui/components/PictureCaches.h"
#include "ui/renderers/RecordWatch.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TeskDB;
class TreeRowOwner;

// The base of the collection tree's rows: the item, its place in the tree, its selection and
// its branch state. A tap first triggers the row (a branch opens or closes) and then selects it.
// The owner, when set, is a QObject that also implements TreeRowOwner.
class TreeItemRenderer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int layoutIndex READ layoutIndex WRITE setLayoutIndex NOTIFY layoutIndexChanged)
    Q_PROPERTY(QObject *owner READ owner WRITE setOwner NOTIFY ownerChanged)
    Q_PROPERTY(QVariant rowData READ rowData WRITE setRowData NOTIFY rowDataChanged)
    Q_PROPERTY(QString factoryID READ factoryID WRITE setFactoryID NOTIFY factoryIDChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY stateChanged)
    Q_PROPERTY(bool isBranch READ isBranch WRITE setIsBranch NOTIFY stateChanged)
    Q_PROPERTY(QList<int> location READ location WRITE setLocation NOTIFY locationChanged)
    // What the row's picture views are handed; the list that makes the row sets it.
    Q_PROPERTY(PictureCaches *pictures READ pictures WRITE setPictures NOTIFY picturesChanged)
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory NOTIFY picturesChanged)

public:
    explicit TreeItemRenderer(QQuickItem *parent = nullptr);
    ~TreeItemRenderer() override;

    int layoutIndex() const { return _layoutIndex; }
    void setLayoutIndex(int index);
    QObject *owner() const { return _owner; }
    void setOwner(QObject *owner);
    QVariant rowData() const { return _data; }
    virtual void setRowData(const QVariant &data);
    QString factoryID() const { return _factoryID; }
    void setFactoryID(const QString &id);
    bool isSelected() const { return _isSelected; }
    virtual void setIsSelected(bool selected);
    bool isOpen() const { return _isOpen; }
    void setIsOpen(bool open);
    bool isBranch() const { return _isBranch; }
    void setIsBranch(bool branch);
    QList<int> location() const { return _location; }
    void setLocation(const QList<int> &location);
    bool isDataInvalid() const { return m_dataInvalid; }
    PictureCaches *pictures() const { return m_pictures; }
    void setPictures(PictureCaches *pictures);
    QString logoCacheDirectory() const;

    // A tap: triggered (the branch rule), then the selection.
    Q_INVOKABLE void tap();
    // The branch rule of a tap on a row: an open branch first closes the tree's selected item,
    // then itself; a closed one opens; a leaf does nothing.
    static void branchTap(TreeRowOwner &owner, const QVariant &item, bool isBranch, bool isOpen);

signals:
    void picturesChanged();
    void layoutIndexChanged();
    void ownerChanged();
    void rowDataChanged();
    void factoryIDChanged();
    void isSelectedChanged();
    void stateChanged();
    void locationChanged();
    void triggered(const QVariant &item);

protected:
    void componentComplete() override;
    virtual void initialize();
    virtual void onTriggered();
    virtual void renderData() {}
    void updatePolish() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void invalidateData();
    TreeRowOwner *tree() const;
    // The catalogue store of the tree the row is in.
    TeskDB *database() const;
    // While `listening`, each set load of the tree's store (and a tree that comes after the
    // item) runs renderLoading(); otherwise the row hears none.
    void listenToLoads(bool listening);
    virtual void renderLoading() {}

    int _layoutIndex = -1;
    QPointer<QObject> _owner;
    QVariant _data;
    QString _factoryID;
    bool _isSelected = false;
    bool _isOpen = false;
    bool _isBranch = false;
    QList<int> _location;
    bool _canBeTriggered = true;

private:
    void followLoads();

    bool m_dataInvalid = false;
    bool m_listensToLoads = false;
    QPointer<TeskDB> m_loads;
    QPointer<PictureCaches> m_pictures;
    bool m_pressed = false;
    // A record destroyed under the row empties it.
    RecordWatch m_recordWatch{this, [this](QObject *) { setRowData({}); }};
};
