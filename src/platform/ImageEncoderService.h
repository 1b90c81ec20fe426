#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

// Encodes a bitmap as PNG away from the user-interface thread; answered later by encoded or
// failed, for each encode.
class ImageEncoderService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual void encodePng(const QImage &image) = 0;

signals:
    void encoded(const QByteArray &png);
    void failed(const QString &message);
};
