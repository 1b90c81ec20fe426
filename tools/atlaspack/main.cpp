// Build-time tool: packs a folder of SVG and PNG pictures into "<name>.png" and "<name>.xml",
// or renders one SVG into a square PNG (the window and launcher icons).
//
//   atlaspack --name assets --scale 3 --out DIR [--frames NAME=COUNT]... [--round FOLDER]... [--strips N] SOURCE_DIR
//   atlaspack --render FILE.svg --size PIXELS --out FILE.png
//
// Picture names are paths below SOURCE_DIR without the suffix ("flags/japan"). An SVG's width
// and height are device-independent pixels and are drawn at --scale; a PNG is taken as drawn at
// that scale already. --frames turns one SVG into COUNT frames of one full turn,
// "NAME/frame-00" onwards, so that name order is play order. --round cuts every picture of a
// folder ("flags") to the circle inside it, with a smooth edge. --strips also writes the picture
// cut across into N bands, "<name>.strip<i>.png" from the top, which a loader can decode at once
// on N threads and put together again; "<name>.png" stays the whole picture.

#include "AtlasPacker.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

namespace {

// Stretches the whole SVG over an image of the given size; the SVG's own proportions are not kept.
// A non-zero angle turns the drawing clockwise about the image centre. The canvas does not grow
// with the turn, so corners that swing outside it are cut off.
QImage renderSvg(QSvgRenderer &svg, QSize pixels, double degrees = 0)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and the SVG only blends over them, so without this fill
    // garbage would show through the empty parts.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (degrees != 0) {
        // Painter transforms apply to the drawing in reverse order of these calls: the centre
        // moves to the origin, the turn happens there, then the centre moves back. For a 90 by 60
        // image the pivot is (45, 30); rotate alone would turn about the top left corner.
        painter.translate(pixels.width() / 2.0, pixels.height() / 2.0);
        painter.rotate(degrees);
        painter.translate(-pixels.width() / 2.0, -pixels.height() / 2.0);
    }
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// Keeps only the circle inscribed in the picture; its edge is antialiased.
QImage roundCut(const QImage &image)
{
    // The result keeps the size of the input, so only the alpha outside the curve changes and the
    // layout of the picture stays the same.
    QImage round(image.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default pen would draw a thin black line around the shape.
    painter.setPen(Qt::NoPen);
    // The picture serves as a texture brush that starts at (0, 0), so each pixel lands where it
    // was. Filling a shape gives the smooth edge that a clip path would not.
    painter.setBrush(QBrush(image));
    // The ellipse fills the image's rectangle, so it is a true circle only when the picture is
    // square.
    painter.drawEllipse(QRectF(image.rect()));
    return round;
}

// QSaveFile writes to a temporary file that takes the final name only in commit. A short write or
// failed commit returns false and leaves an earlier file of that name as it was.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Encodes straight into the QSaveFile, so a failed encode skips commit and no half-written PNG
// appears under the final name.
bool savePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// Returns the exit code 1, so that main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "atlaspack: %s\n", qPrintable(message));
    return 1;
}

} // namespace

// With --render one picture is written and the run ends. Otherwise the options are checked, the
// pictures are loaded and drawn, and the atlas is packed before the first file is written, so bad
// input leaves existing output alone.
int main(int argc, char **argv)
{
    // Text inside an SVG needs Qt's font system, which exists only once a QGuiApplication does.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Base name of the atlas files."), QStringLiteral("NAME"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"), QStringLiteral("Atlas pixels per device-independent pixel."),
                                         QStringLiteral("S"), QStringLiteral("3"));
    const QCommandLineOption paddingOption(QStringLiteral("padding"), QStringLiteral("Extruded edge pixels around each picture."),
                                           QStringLiteral("P"), QStringLiteral("2"));
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Turn the SVG NAME into COUNT rotation frames."),
                                          QStringLiteral("NAME=COUNT"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder (atlas) or file (--render)."), QStringLiteral("PATH"));
    const QCommandLineOption renderOption(QStringLiteral("render"), QStringLiteral("Render one SVG to a PNG."), QStringLiteral("SVG"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Side of the rendered PNG."), QStringLiteral("PIXELS"),
                                        QStringLiteral("256"));
    const QCommandLineOption roundOption(QStringLiteral("round"), QStringLiteral("Cut the pictures of FOLDER to circles."),
                                         QStringLiteral("FOLDER"));
    const QCommandLineOption stripsOption(QStringLiteral("strips"), QStringLiteral("Also write the picture in N bands."),
                                          QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({nameOption, scaleOption, paddingOption, framesOption, outOption, renderOption, sizeOption, roundOption,
                       stripsOption});
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("Folder of pictures."));
    // Ends the program by itself after --help, an unknown option or an option without its value.
    parser.process(app);

    if (!parser.isSet(outOption))
        return fail(QStringLiteral("--out is required"));
    const QString out = parser.value(outOption);

    if (parser.isSet(renderOption)) {
        QSvgRenderer svg(parser.value(renderOption));
        // Text that is not a number becomes 0 and is refused by the test below.
        const int side = parser.value(sizeOption).toInt();
        if (!svg.isValid() || side <= 0)
            return fail(QStringLiteral("cannot render %1").arg(parser.value(renderOption)));
        // Creates the parent folder, because QSaveFile does not make folders. The absolute path
        // makes a bare file name resolve to the current folder.
        QDir().mkpath(QFileInfo(out).absolutePath());
        if (!savePng(renderSvg(svg, QSize(side, side)), out))
            return fail(QStringLiteral("cannot write %1").arg(out));
        return 0;
    }

    // Zero alone can't tell unreadable text from a typed 0, so each conversion reports success
    // through its own flag.
    bool scaleOk = false, paddingOk = false, stripsOk = false;
    const double scale = parser.value(scaleOption).toDouble(&scaleOk);
    const int strips = parser.value(stripsOption).toInt(&stripsOk);
    if (!stripsOk || strips < 1 || strips > 16)
        return fail(QStringLiteral("bad --strips"));
    AtlasPacker::Options options;
    options.padding = parser.value(paddingOption).toInt(&paddingOk);
    if (!scaleOk || scale <= 0 || !paddingOk || options.padding < 0)
        return fail(QStringLiteral("bad --scale or --padding"));
    const QString name = parser.value(nameOption);
    if (name.isEmpty() || parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give --name and one source folder"));

    // Counts still to be used, by picture name. The loading loop takes each one out as it meets
    // the SVG, so what remains afterwards matched nothing.
    QHash<QString, int> frameCounts;
    for (const QString &frames : parser.values(framesOption)) {
        const QStringList parts = frames.split(QLatin1Char('='));
        // "spinner=12" gives two parts and the count 12. A missing or second "=" gives another
        // number of parts, and so 0, which is refused.
        const int count = parts.size() == 2 ? parts[1].toInt() : 0;
        // At most 100 frames keeps the numbers within 00 to 99; a third digit would break the rule
        // that name order is play order.
        if (count <= 0 || count > 100)
            return fail(QStringLiteral("bad --frames %1").arg(frames));
        // A repeated NAME replaces the earlier count.
        frameCounts.insert(parts[0], count);
    }

    const QDir source(parser.positionalArguments().constFirst());
    if (!source.exists())
        return fail(QStringLiteral("no folder %1").arg(source.path()));
    QStringList files;
    QDirIterator it(source.path(), {QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    // The iterator gives no fixed order; sorting hands the packer the same sequence for the same
    // folder on every machine.
    files.sort();

    QList<AtlasPacker::Input> inputs;
    for (const QString &file : files) {
        const QString relative = source.relativeFilePath(file);
        // Cuts at the last dot only, so "flags/japan.svg" becomes "flags/japan" and
        // "icon.small.svg" becomes "icon.small".
        const QString texture = relative.left(relative.lastIndexOf(QLatin1Char('.')));
        if (file.endsWith(QLatin1String(".png"))) {
            QImage image(file);
            if (image.isNull())
                return fail(QStringLiteral("%1 is not a picture").arg(file));
            inputs.push_back({texture, image});
            continue;
        }
        QSvgRenderer svg(file);
        if (!svg.isValid())
            return fail(QStringLiteral("%1 is not a valid SVG").arg(file));
        const QSizeF dip = svg.defaultSize();
        // Rounding up keeps a fractional size from losing its last pixel: 20.5 units at scale 3
        // are 61.5, drawn as 62. The drawing is then stretched to the whole pixel size.
        const QSize pixels(int(std::ceil(dip.width() * scale)), int(std::ceil(dip.height() * scale)));
        // take removes the entry and gives 0 for a name without one, so a plain SVG falls through
        // to the single picture.
        if (const int count = frameCounts.take(texture); count > 0) {
            // Of 12 frames, number 3 is "frame-03" at 90 degrees and the last stands at 330. A
            // frame at 360 would repeat the first and make the loop stutter.
            for (int i = 0; i < count; ++i)
                inputs.push_back({QStringLiteral("%1/frame-%2").arg(texture).arg(i, 2, 10, QLatin1Char('0')),
                                  renderSvg(svg, pixels, 360.0 * i / count)});
        } else {
            QImage picture = renderSvg(svg, pixels);
            const QStringList roundFolders = parser.values(roundOption);
            // The added slash makes "flags" match "flags/japan" and deeper folders, but not
            // "flagship/japan".
            if (std::any_of(roundFolders.begin(), roundFolders.end(),
                            [&](const QString &folder) { return texture.startsWith(folder + QLatin1Char('/')); }))
                picture = roundCut(picture);
            inputs.push_back({texture, picture});
        }
    }
    // A leftover name is most likely misspelt; stopping here keeps an atlas without its frames
    // from being written.
    if (!frameCounts.isEmpty())
        return fail(QStringLiteral("no SVG named %1 for --frames").arg(frameCounts.keys().join(QLatin1String(", "))));

    QString error;
    // The inputs are moved into the packer and must not be read after this call.
    const auto atlas = AtlasPacker::pack(std::move(inputs), options, &error);
    if (!atlas)
        return fail(error);
    const QDir outDir(out);
    QDir().mkpath(outDir.path());
    const QString pngName = name + QLatin1String(".png");
    if (!savePng(atlas->image, outDir.filePath(pngName)))
        return fail(QStringLiteral("cannot write %1").arg(outDir.filePath(pngName)));
    if (!writeFile(outDir.filePath(name + QLatin1String(".xml")), AtlasPacker::toXml(*atlas, pngName, scale)))
        return fail(QStringLiteral("cannot write %1.xml").arg(name));
    // A count of 1, the default, writes no band files.
    if (strips > 1) {
        const QList<QRect> bands = AtlasPacker::stripBands(atlas->image.size(), strips);
        // Runs over the bands returned, not the number asked for, and numbers the files from 0 in
        // the order of that list.
        for (int i = 0; i < bands.size(); ++i) {
            const QString stripName = QStringLiteral("%1.strip%2.png").arg(name).arg(i);
            if (!savePng(atlas->image.copy(bands[i]), outDir.filePath(stripName)))
                return fail(QStringLiteral("cannot write %1").arg(outDir.filePath(stripName)));
        }
    }
    return 0;
}
