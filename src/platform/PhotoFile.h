#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reading a picked picture file: refused when it is not a picture or too large to open safely,
// else decoded no larger than needed to cover the display.
namespace photofile {

inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxPixels = 100'000'000;

// The size a picture of imageSize is decoded at to cover displaySize; never larger than it is.
QSize coverSize(const QSize &imageSize, const QSize &displaySize);

struct Result
{
    QImage image;
    QString error;
};
Result read(const QString &path, const QSize &displaySize);

} // namespace photofile
