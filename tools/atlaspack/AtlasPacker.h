#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// Packs named pictures into one atlas picture. Every picture is trimmed to its visible pixels
// (the frame keeps the untrimmed size) and surrounded by a border of its own edge pixels, so that
// filtering a scaled sub-texture never picks up a neighbour.
namespace AtlasPacker {

struct Input
{
    QString name;
    QImage image;
};

struct Entry
{
    QString name;
    QRect region;
    std::optional<QRect> frame; // frameX/frameY are zero or negative, as the atlas reader expects
};

struct Options
{
    int padding = 2;     // extruded edge pixels on every side of a region
    int maxSize = 4096;  // the largest atlas side we allow
    bool trim = true;
};

struct Atlas
{
    QImage image;
    QList<Entry> entries; // in name order
};

// Nothing when the pictures don't fit into maxSize x maxSize, or two share a name.
std::optional<Atlas> pack(QList<Input> inputs, const Options &options, QString *error = nullptr);

// The atlas map in the format TextureAtlas reads.
QByteArray toXml(const Atlas &atlas, const QString &imagePath, double scale);

// The picture cut across into `count` bands of whole rows, top to bottom, all as tall as the
// first but the last; fewer when the picture has fewer rows.
QList<QRect> stripBands(QSize size, int count);

// The smallest rectangle holding every pixel that is not fully transparent (empty for a blank picture).
QRect visibleRect(const QImage &image);

} // namespace AtlasPacker
