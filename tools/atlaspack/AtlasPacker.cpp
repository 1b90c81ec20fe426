/*
 * Builds a texture atlas from named pictures and describes it as XML. pack trims the pictures,
 * sorts them, tries several widths with shelfPack, repeats the best one, then draws the pictures
 * and lets extrude fill the padding around them. The resulting entries go to toXml, where a region
 * means the picture without its padding. The pixel code works on 32-bit premultiplied images,
 * which is what allows scan lines to be read as QRgb. stripBands stands apart and only divides a
 * size into rows.
 */
#include "AtlasPacker.h"

#include <QPainter>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>

namespace AtlasPacker {

QRect visibleRect(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inside out, so the first visible pixel sets all four; right stays at -1
    // when there is none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both corners belong to the rectangle: left 2 and right 4 give a width of 3.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

struct Item
{
    Entry entry;
    QImage pixels; // the trimmed picture
    QPoint at;     // top left of the trimmed picture in the atlas
};

// Shelf packing of padded boxes into a strip of the given width; the height used, or -1 when a
// box is wider than the strip.
int shelfPack(QList<Item> &items, int width, int padding)
{
    int x = 0, y = 0, shelfHeight = 0;
    // Positions are written into the items as a side effect, so they hold the result of the latest
    // call, and only a part of it after -1.
    for (Item &item : items) {
        const int w = item.pixels.width() + 2 * padding;
        const int h = item.pixels.height() + 2 * padding;
        if (w > width)
            return -1;
        // A box that fits exactly stays on the shelf. With width 64 and padding 2, two pictures 30
        // wide need 34 + 34 = 68, so the second opens a new shelf below the tallest box of the
        // first.
        if (x + w > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        item.at = QPoint(x + padding, y + padding);
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    // y is the top of the shelf still open, so its height has to be added.
    return y + shelfHeight;
}

// Copies the outermost rows and columns of the region outwards into its padding.
void extrude(QImage &atlas, const QRect &r, int padding)
{
    // Nothing below checks the image bounds: the caller must have left the padding free on all
    // four sides, as shelfPack does.
    if (r.isEmpty() || padding <= 0)
        return;
    // Columns go first, so the rows copied afterwards already include their padded ends and fill
    // the corners too.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(atlas.scanLine(y));
        for (int i = 1; i <= padding; ++i) {
            line[r.left() - i] = line[r.left()];
            line[r.right() + i] = line[r.right()];
        }
    }
    // The span covers the padding on both sides: a region 10 wide with padding 2 gives 14 pixels.
    const int left = r.left() - padding, count = r.width() + 2 * padding;
    const auto *topRow = reinterpret_cast<const QRgb *>(atlas.constScanLine(r.top()));
    // The rows are copied out because scanLine may detach a shared image, after which pointers
    // from constScanLine would no longer refer to it.
    const QList<QRgb> top(topRow + left, topRow + left + count);
    const auto *bottomRow = reinterpret_cast<const QRgb *>(atlas.constScanLine(r.bottom()));
    const QList<QRgb> bottom(bottomRow + left, bottomRow + left + count);
    for (int i = 1; i <= padding; ++i) {
        std::copy(top.begin(), top.end(), reinterpret_cast<QRgb *>(atlas.scanLine(r.top() - i)) + left);
        std::copy(bottom.begin(), bottom.end(), reinterpret_cast<QRgb *>(atlas.scanLine(r.bottom() + i)) + left);
    }
}

} // namespace

std::optional<Atlas> pack(QList<Input> inputs, const Options &options, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Atlas> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    QList<Item> items;
    QSet<QString> names;
    for (Input &input : inputs) {
        if (input.name.isEmpty() || input.image.isNull())
            return fail(QStringLiteral("a picture without name or pixels (%1)").arg(input.name));
        if (names.contains(input.name))
            return fail(QStringLiteral("two pictures are named \"%1\"").arg(input.name));
        names.insert(input.name);
        const QImage image = input.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Item item;
        item.entry.name = input.name;
        // Without trimming, the whole picture is kept and the frame stays unset.
        QRect keep = options.trim ? visibleRect(image) : image.rect();
        // A blank picture still needs a region; one transparent pixel stands for it.
        if (keep.isEmpty())
            keep = QRect(0, 0, 1, 1);
        item.pixels = image.copy(keep);
        // A 100 x 80 picture whose visible part starts at (10, 5) gets the frame (-10, -5, 100,
        // 80).
        if (keep != image.rect())
            item.entry.frame = QRect(-keep.left(), -keep.top(), image.width(), image.height());
        items.push_back(std::move(item));
    }

    // Tallest first keeps shelves tight; names break ties so the output is the same on every build.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.pixels.height() != b.pixels.height())
            return a.pixels.height() > b.pixels.height();
        // Names are unique by now, so no two items compare equal and the unstable std::sort has
        // just one possible result.
        return a.entry.name < b.entry.name;
    });

    int bestWidth = -1, bestHeight = -1;
    // Widths double from 64, while the height is whatever the shelves need. A maxSize of 100 tries
    // only 64, and one below 64 tries nothing and fails.
    for (int width = 64; width <= options.maxSize; width *= 2) {
        const int height = shelfPack(items, width, options.padding);
        if (height < 0 || height > options.maxSize)
            continue;
        // Prefer the shorter longest side (phones limit texture sides), then the smaller area.
        const int side = std::max(width, height), bestSide = std::max(bestWidth, bestHeight);
        const qint64 area = qint64(width) * height, bestArea = qint64(bestWidth) * bestHeight;
        // Of 64 x 300, 128 x 150 and 256 x 80 the second wins with a longest side of 150. At equal
        // sides, 256 x 120 beats 128 x 256 by area; on a full tie the narrower one, tried first,
        // stays.
        if (bestWidth < 0 || side < bestSide || (side == bestSide && area < bestArea)) {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth < 0)
        return fail(QStringLiteral("the pictures don't fit into %1 x %1 pixels").arg(options.maxSize));
    // The items still hold the positions of the last width tried, so the winner is packed again.
    shelfPack(items, bestWidth, options.padding);

    Atlas atlas;
    // With no inputs the height is 0, which would make a null image; one row keeps it valid.
    atlas.image = QImage(bestWidth, std::max(1, bestHeight), QImage::Format_ARGB32_Premultiplied);
    atlas.image.fill(Qt::transparent);
    {
        // The block ends the painter before extrude writes to the image's memory directly.
        QPainter painter(&atlas.image);
        // Source mode copies colour and alpha as they are instead of blending.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (Item &item : items) {
            painter.drawImage(item.at, item.pixels);
            item.entry.region = QRect(item.at, item.pixels.size());
        }
    }
    // Runs after all pictures are drawn, since it reads the finished edge pixels back from the
    // atlas.
    for (const Item &item : items)
        extrude(atlas.image, item.entry.region, options.padding);

    // The entries are moved out, so the items must not be used for names or regions after this.
    for (Item &item : items)
        atlas.entries.push_back(std::move(item.entry));
    std::sort(atlas.entries.begin(), atlas.entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return atlas;
}

QByteArray toXml(const Atlas &atlas, const QString &imagePath, double scale)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TextureAtlas"));
    xml.writeAttribute(QStringLiteral("imagePath"), imagePath);
    xml.writeAttribute(QStringLiteral("scale"), QString::number(scale));
    for (const Entry &e : atlas.entries) {
        // The attributes written next still belong to this element; it is closed when the
        // following element or end is written.
        xml.writeEmptyElement(QStringLiteral("SubTexture"));
        xml.writeAttribute(QStringLiteral("name"), e.name);
        xml.writeAttribute(QStringLiteral("x"), QString::number(e.region.x()));
        xml.writeAttribute(QStringLiteral("y"), QString::number(e.region.y()));
        xml.writeAttribute(QStringLiteral("width"), QString::number(e.region.width()));
        xml.writeAttribute(QStringLiteral("height"), QString::number(e.region.height()));
        // Only trimmed pictures carry a frame; for the others the region is the full size.
        if (e.frame) {
            xml.writeAttribute(QStringLiteral("frameX"), QString::number(e.frame->x()));
            xml.writeAttribute(QStringLiteral("frameY"), QString::number(e.frame->y()));
            xml.writeAttribute(QStringLiteral("frameWidth"), QString::number(e.frame->width()));
            xml.writeAttribute(QStringLiteral("frameHeight"), QString::number(e.frame->height()));
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QList<QRect> stripBands(QSize size, int count)
{
    QList<QRect> bands;
    if (size.isEmpty() || count < 1)
        return bands;
    // Rounds up, so the bands never exceed count: 10 rows in 4 bands gives heights 3, 3, 3, 1.
    // Rounding can also give fewer: 5 rows in 4 bands gives 2, 2, 1.
    const int rows = (size.height() + count - 1) / count;
    for (int top = 0; top < size.height(); top += rows)
        bands.push_back(QRect(0, top, size.width(), std::min(rows, size.height() - top)));
    return bands;
}

} // namespace AtlasPacker
