#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The picked picture, drawn to cover the item with its proportions kept (what overflows is cut).
class AvatarPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AvatarPicture(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void paint(QPainter *painter) override;

private:
    QImage m_image;
};
