#pragma once

#include <QQuickImageProvider>

// Serves "image://displayutils/<operation>?<arguments>" (the addresses DisplayUtils makes for
// its QML components) at the size QML asks for: the item's size times its window's pixel ratio.
class DisplayUtilsImageProvider : public QQuickImageProvider
{
public:
    DisplayUtilsImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
