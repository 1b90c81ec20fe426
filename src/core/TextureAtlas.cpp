/*
 * Reads an atlas map from XML into a table of named regions and cuts single pictures out of the
 * atlas image. parse() fills the table and setImage() supplies the pixels, independently of each
 * other; picture() needs both and gives a null image while either is lacking.
 */
#include "core/TextureAtlas.h"

#include <QPainter>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
// True with *out untouched when an optional attribute is absent, so the caller's initial value
// serves as the default.
bool readInt(const QXmlStreamAttributes &attrs, QLatin1StringView name, int *out, bool required)
{
    if (!attrs.hasAttribute(name))
        return !required;
    bool ok = false;
    // Atlas tools may write "12.0"; positions are whole pixels.
    const double v = attrs.value(name).toDouble(&ok);
    // The range check comes before the cast so that the value fits an int; a fraction is cut off,
    // so "12.7" gives 12.
    if (!ok || v < -1e6 || v > 1e6)
        return false;
    *out = int(v);
    return true;
}
} // namespace

bool TextureAtlas::parse(const QByteArray &xml, QString *error, QSize imageSize)
{
    m_textures.clear();
    QXmlStreamReader reader(xml);
    // Drops the entries read so far, so a failed parse leaves no half-filled table behind.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        m_textures.clear();
        return false;
    };
    if (!reader.readNextStartElement())
        return fail(reader.hasError() ? reader.errorString() : QStringLiteral("no TextureAtlas element"));
    if (reader.name() != QLatin1String("TextureAtlas"))
        return fail(QStringLiteral("the root element is not TextureAtlas"));
    {
        const auto rootAttrs = reader.attributes();
        m_imagePath = rootAttrs.value(QLatin1String("imagePath")).toString();
        if (rootAttrs.hasAttribute(QLatin1String("scale"))) {
            bool ok = false;
            const double s = rootAttrs.value(QLatin1String("scale")).toDouble(&ok);
            if (!ok || s <= 0)
                return fail(QStringLiteral("bad scale"));
            m_scale = s;
        }
        while (reader.readNextStartElement()) {
            // Unknown elements are skipped with all their children, so additions to the format do
            // not fail the parse.
            if (reader.name() != QLatin1String("SubTexture")) {
                reader.skipCurrentElement();
                continue;
            }
            const auto a = reader.attributes();
            SubTexture t;
            t.name = a.value(QLatin1String("name")).toString();
            int x = 0, y = 0, w = 0, h = 0;
            if (t.name.isEmpty() || !readInt(a, QLatin1StringView("x"), &x, true) || !readInt(a, QLatin1StringView("y"), &y, true)
                || !readInt(a, QLatin1StringView("width"), &w, true) || !readInt(a, QLatin1StringView("height"), &h, true) || w < 0 || h < 0)
                return fail(QStringLiteral("sub-texture \"%1\" has a bad rectangle").arg(t.name));
            t.region = QRect(x, y, w, h);
            // The region must fit entirely: in a picture 100 wide, x=80 with width 20 ends at
            // column 99 and passes, while x=90 ends at 109 and fails. Empty regions are exempt.
            if (imageSize.isValid() && !QRect(QPoint(0, 0), imageSize).contains(t.region) && w > 0 && h > 0)
                return fail(QStringLiteral("sub-texture \"%1\" lies outside the picture").arg(t.name));
            // Either size attribute announces a frame, and then both are required; frameX and
            // frameY fall back to 0.
            if (a.hasAttribute(QLatin1String("frameWidth")) || a.hasAttribute(QLatin1String("frameHeight"))) {
                int fx = 0, fy = 0, fw = 0, fh = 0;
                if (!readInt(a, QLatin1StringView("frameX"), &fx, false) || !readInt(a, QLatin1StringView("frameY"), &fy, false)
                    || !readInt(a, QLatin1StringView("frameWidth"), &fw, true) || !readInt(a, QLatin1StringView("frameHeight"), &fh, true) || fw < 0
                    || fh < 0)
                    return fail(QStringLiteral("sub-texture \"%1\" has a bad frame").arg(t.name));
                t.frame = QRect(fx, fy, fw, fh);
            }
            // A repeated name replaces the earlier entry.
            m_textures.insert(t.name, t);
            // Moves past this element's end tag; otherwise the next readNextStartElement() would
            // stop at that tag and end the loop after one entry.
            reader.skipCurrentElement();
        }
    }
    // Broken XML ends the loop just as the closing root tag does; only this check tells them
    // apart.
    if (reader.hasError())
        return fail(reader.errorString());
    return true;
}

// The pointer leads into the hash, so it must not be kept across parse() or remove().
const SubTexture *TextureAtlas::texture(const QString &name) const
{
    const auto it = m_textures.constFind(name);
    return it == m_textures.constEnd() ? nullptr : &it.value();
}

QStringList TextureAtlas::names(const QString &prefix) const
{
    QStringList out;
    for (auto it = m_textures.constBegin(); it != m_textures.constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            out.push_back(it.key());
    }
    // The hash has no order of its own. The sort compares characters, not numbers: "run10" comes
    // before "run2", so frame numbers need leading zeros.
    std::sort(out.begin(), out.end());
    return out;
}

void TextureAtlas::setImage(const QImage &image)
{
    m_image = QtFuture::makeReadyFuture(image);
}

QImage TextureAtlas::image() const
{
    return m_image.isValid() ? m_image.result() : QImage();
}

QImage TextureAtlas::picture(const QString &name) const
{
    const SubTexture *t = texture(name);
    if (!t)
        return {};
    const QImage atlas = image();
    if (atlas.isNull())
        return {};
    const QImage region = atlas.copy(t->region);
    if (!t->frame)
        return region;
    QImage framed(t->frame->size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    // The offsets are negated because the frame is given relative to the region: with frameX -4,
    // frameWidth 104 and a region 96 wide, the region is drawn at x=4, leaving 4 transparent
    // columns on each side.
    painter.drawImage(QPoint(-t->frame->x(), -t->frame->y()), region);
    return framed;
}
