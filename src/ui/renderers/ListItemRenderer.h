#pragma once

#include "ui/components/PictureCaches.h"
#include "ui/renderers/RecordWatch.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The base of every list row: the list gives it an item (rowData; "data" is Qt's children
// list), its index, its owner and its selection, and reuses it while scrolling. A change of item
// or owner marks the data invalid; the next frame runs renderData once, however many changes
// came before. A tap triggers the row unless a subclass handles taps itself.
class ListItemRenderer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QObject *owner READ owner WRITE setOwner NOTIFY ownerChanged)
    Q_PROPERTY(QVariant rowData READ rowData WRITE setRowData NOTIFY rowDataChanged)
    Q_PROPERTY(QString factoryID READ factoryID WRITE setFactoryID NOTIFY factoryIDChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool canBeTriggered MEMBER _canBeTriggered NOTIFY canBeTriggeredChanged)
    // What the row's picture views are handed; the list that makes the row sets it.
    Q_PROPERTY(PictureCaches *pictures READ pictures WRITE setPictures NOTIFY picturesChanged)

public:
    explicit ListItemRenderer(QQuickItem *parent = nullptr);

    int index() const { return _index; }
    void setIndex(int index);
    QObject *owner() const { return _owner; }
    void setOwner(QObject *owner);
    QVariant rowData() const { return _data; }
    virtual void setRowData(const QVariant &data);
    QString factoryID() const { return _factoryID; }
    void setFactoryID(const QString &id);
    bool isSelected() const { return _isSelected; }
    virtual void setIsSelected(bool selected);
    bool isDataInvalid() const { return m_dataInvalid; }
    PictureCaches *pictures() const { return m_pictures; }
    void setPictures(PictureCaches *pictures);

signals:
    void picturesChanged();
    void indexChanged();
    void ownerChanged();
    void rowDataChanged();
    void factoryIDChanged();
    void isSelectedChanged();
    void canBeTriggeredChanged();
    // A tap on a row that can be triggered, with its item; the list passes it on.
    void triggered(const QVariant &item);

protected:
    void componentComplete() override;
    virtual void initialize();
    virtual void renderData() {}
    void updatePolish() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void invalidateData();

    int _index = -1;
    QPointer<QObject> _owner;
    QVariant _data;
    QString _factoryID;
    bool _isSelected = false;
    bool _canBeTriggered = true;

private:
    bool m_dataInvalid = false;
    QPointer<PictureCaches> m_pictures;
    bool m_pressed = false;
    // A record destroyed under the row empties it.
    RecordWatch m_recordWatch{this, [this](QObject *) { setRowData({}); }};
};
