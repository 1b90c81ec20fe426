/*
 * Draws the catalogue's PNG pictures from database rows and keeps recent ones in memory. png()
 * checks the width, looks in the cache and, on a miss, has draw() match the path to a row. The
 * row's id, name and colour go to one of the drawing helpers, and encode() turns the image into
 * bytes. Shapes and colours follow from the row and its id, so a picture dropped from the cache
 * can be drawn again without being stored. Empty bytes mean "no such picture" all the way up and
 * are not cached. QCache has no locking, so calls to png() must not overlap.
 */
#include "DemoArtwork.h"

#include "GatewayDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace {

// Hashes a number with the splitmix64 steps, relying on unsigned overflow to wrap. It keeps no
// state: neighbouring inputs give unrelated values, so callers get further values by hashing seed
// + 1, seed + 2 and so on.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A null image cannot be saved and leaves the array empty, which png() takes as no picture.
QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the accent's hue, turned by hueShift degrees, raises its saturation by 30 up to 255 and
// replaces its lightness. Adding 360 keeps the remainder from going negative: hue 10 shifted by
// -40 gives 330. It also absorbs the hue of -1 that Qt reports for greys, as long as hueShift is
// not below -359.
QColor shade(const QColor &c, int hueShift, int lightness)
{
    return QColor::fromHsl((c.hslHue() + hueShift + 360) % 360, std::min(255, c.hslSaturation() + 30), lightness);
}

// A closed blob around a centre: the "creature" of a card, different for every seed.
QPainterPath blob(quint64 seed, QPointF centre, double radius)
{
    QPainterPath path;
    // Gives 7 to 11 points.
    const int points = 7 + int(seed % 5);
    QList<QPointF> ring;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * M_PI * i / points;
        // The factor runs from 0.7 to just under 1.2, so a radius of 130 puts the points between
        // 91 and 156 from the centre.
        const double r = radius * (0.7 + double(mix(seed + quint64(i)) % 1000) / 1000.0 * 0.5);
        ring.append(centre + QPointF(std::cos(angle) * r, std::sin(angle) * r));
    }
    // The curve runs from midpoint to midpoint with the ring points as control points.
    // Neighbouring pieces then share a tangent where they meet, so no corner shows.
    path.moveTo((ring[0] + ring[1]) / 2);
    // Runs one past the last index: at i == points the modulo brings back ring[0] and ring[1],
    // which ends the path exactly where it began.
    for (int i = 1; i <= points; ++i) {
        const QPointF p = ring[i % points];
        const QPointF next = ring[(i + 1) % points];
        path.quadTo(p, (p + next) / 2);
    }
    return path;
}

// Paints from back to front, so the order of the steps matters. Positions are written for a card
// 600 wide and multiplied by u; at 1000 wide, u is about 1.67, and the card is drawn with full
// detail instead of being enlarged.
QImage drawCard(qint64 id, const QString &name, const QString &number, int rarity, const QString &setName,
                const QColor &accent, bool variant, int width)
{
    // Multiplying before dividing keeps the ratio in integers: a width of 1000 gives 838000 / 600
    // = 1396, fraction dropped.
    const int height = width * DemoArtwork::cardHeight / DemoArtwork::cardWidth;
    const double u = width / double(DemoArtwork::cardWidth);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const quint64 seed = mix(quint64(id));

    // Frame and panel.
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, width, height), 28 * u, 28 * u);
    p.fillPath(card, shade(accent, 0, 70));
    const QRectF art(36 * u, 110 * u, width - 72 * u, 400 * u);
    QLinearGradient sky(art.topLeft(), art.bottomLeft());
    sky.setColorAt(0, shade(accent, int(seed % 60), 200));
    sky.setColorAt(1, shade(accent, -int(seed % 40), 120));
    p.fillRect(QRectF(18 * u, 18 * u, width - 36 * u, height - 36 * u), shade(accent, 20, 225));
    p.fillRect(art, sky);

    // Scenery: a few soft circles, then the figure.
    p.save();
    // Circles near the edge reach past the art window, so the clip holds until restore().
    p.setClipRect(art);
    for (int i = 0; i < 5; ++i) {
        // The offset of 100 keeps these hashes apart from the ones blob() takes from seed up to
        // seed + 10.
        const quint64 s = mix(seed + 100 + quint64(i));
        QColor c = shade(accent, int(s % 120) - 60, 160 + int(s % 80));
        c.setAlpha(120);
        const double r = (40 + double(s % 90)) * u;
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(art.left() + double(s % quint64(art.width())), art.top() + double((s >> 8) % quint64(art.height()))), r, r);
    }
    const QPointF centre = art.center() + QPointF(0, 30 * u);
    QRadialGradient body(centre, 150 * u);
    body.setColorAt(0, shade(accent, 180, 190));
    body.setColorAt(1, shade(accent, 150, 90));
    p.setBrush(body);
    p.setPen(QPen(shade(accent, 150, 40), 4 * u));
    p.drawPath(blob(seed, centre, 130 * u));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    const double eyeY = centre.y() - 30 * u;
    p.drawEllipse(QPointF(centre.x() - 38 * u, eyeY), 18 * u, 22 * u);
    p.drawEllipse(QPointF(centre.x() + 38 * u, eyeY), 18 * u, 22 * u);
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(centre.x() - 34 * u, eyeY + 4 * u), 8 * u, 10 * u);
    p.drawEllipse(QPointF(centre.x() + 42 * u, eyeY + 4 * u), 8 * u, 10 * u);
    // Drops the clip before the outline and the texts: half of the 6-unit pen falls outside the
    // art window, and the name and number lie wholly outside it.
    p.restore();
    p.setPen(QPen(shade(accent, 0, 50), 6 * u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(art);

    // Name, number, rarity pips, set name.
    QFont font;
    // Sizes are in pixels, not points, so the text keeps its proportion to the card whatever the
    // device's resolution.
    font.setPixelSize(int(38 * u));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(25, 25, 30));
    p.drawText(QRectF(40 * u, 36 * u, width - 80 * u, 64 * u), Qt::AlignVCenter | Qt::AlignLeft, name);
    font.setPixelSize(int(26 * u));
    font.setBold(false);
    p.setFont(font);
    const QRectF textBox(48 * u, 540 * u, width - 96 * u, 180 * u);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               variant ? QStringLiteral("A rare printing of this card.") : QStringLiteral("An original card of %1.").arg(setName));
    p.drawText(QRectF(40 * u, height - 90 * u, width / 2.0, 50 * u), Qt::AlignVCenter | Qt::AlignLeft, number);
    // Rarity wraps around after six: 1 gives 2 pips, 5 gives 6 and 6 gives 1 again. The clamp only
    // matters for negative values. The pips are laid out from the right edge towards the left.
    const int pips = std::clamp(rarity % 6 + 1, 1, 6);
    for (int i = 0; i < pips; ++i) {
        p.setBrush(rarity >= 4 ? QColor(212, 175, 55) : shade(accent, 0, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(width - 60 * u - i * 30 * u, height - 65 * u), 10 * u, 10 * u);
    }
    // Comes last so that the diagonal band of light lies over the texts too; filling the card path
    // keeps it inside the rounded corners.
    if (variant) {
        QLinearGradient sheen(0, 0, width, height);
        sheen.setColorAt(0, QColor(255, 255, 255, 0));
        sheen.setColorAt(0.5, QColor(255, 255, 255, 90));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(card, sheen);
    }
    return image;
}

// A star on a disc, with 3 to 7 tips chosen by the id.
QImage drawSymbol(qint64 id, const QColor &accent)
{
    const int size = 128;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const quint64 seed = mix(quint64(id) * 31u);
    p.setBrush(shade(accent, 0, 80));
    p.setPen(QPen(Qt::white, 6));
    p.drawEllipse(QRectF(6, 6, size - 12, size - 12));
    const int corners = 3 + int(seed % 5);
    QPolygonF star;
    for (int i = 0; i < corners * 2; ++i) {
        // Even steps give the tips at radius 44, odd steps the notches at radius 20. Starting a
        // quarter turn back puts the first tip at the top, because y grows downwards.
        const double angle = M_PI * i / corners - M_PI / 2;
        const double r = i % 2 == 0 ? 44 : 20;
        star << QPointF(size / 2.0 + std::cos(angle) * r, size / 2.0 + std::sin(angle) * r);
    }
    p.setBrush(shade(accent, 40, 210));
    p.setPen(Qt::NoPen);
    p.drawPolygon(star);
    return image;
}

QImage drawLogo(qint64 id, const QString &name, const QColor &accent)
{
    const int width = 600, height = 200;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(8, 28, width - 16, height - 56), 60, 60);
    QLinearGradient fill(0, 0, width, 0);
    fill.setColorAt(0, shade(accent, 0, 90));
    fill.setColorAt(1, shade(accent, 30 + int(mix(quint64(id)) % 60), 140));
    p.fillPath(badge, fill);
    p.setPen(QPen(Qt::white, 6));
    p.drawPath(badge);
    QFont font;
    font.setBold(true);
    font.setPixelSize(52);
    QFontMetrics metrics(font);
    // Shrinks a long name from 52 pixels in steps of 4 until it fits into 520. It stops at 16 even
    // if the name is still too wide. The metrics must be rebuilt each time, since QFontMetrics
    // does not follow later changes to the font.
    while (font.pixelSize() > 16 && metrics.horizontalAdvance(name) > width - 80) {
        font.setPixelSize(font.pixelSize() - 4);
        metrics = QFontMetrics(font);
    }
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(40, 28, width - 80, height - 56), Qt::AlignCenter, name);
    return image;
}

QImage drawSourceLogo(qint64 id, const QString &name)
{
    const int size = 200;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2A, 0x9D, 0x8F), QColor(0xE7, 0x6F, 0x51), QColor(0x26, 0x46, 0x53)};
    // Ids 1, 2 and 3 take the three colours in turn and 4 starts over. An id of 0 would give a
    // remainder of -1, so negative results fall back to the first colour.
    p.setBrush(colours[(id - 1) % 3 < 0 ? 0 : (id - 1) % 3]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), 36, 36);
    QFont font;
    font.setBold(true);
    font.setPixelSize(96);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name.left(1));
    return image;
}

} // namespace

DemoArtwork::DemoArtwork(GatewayDatabase &db)
    : m_db(db)
    , m_cache(24 * 1024) // kilobytes
{
}

// A width of 0 asks for the natural size. Any other width outside 16 to 1200 gives empty bytes
// before the cache or the database is touched.
QByteArray DemoArtwork::png(const QString &path, int width)
{
    if (width != 0 && (width < 16 || width > 1200))
        return {};
    // Each width has its own entry, so a new width of a known picture is drawn from the row again.
    const QString key = path + u'@' + QString::number(width);
    if (const QByteArray *hit = m_cache.object(key))
        return *hit;
    QByteArray bytes = draw(path);
    if (bytes.isEmpty())
        return {};
    // Pictures are only scaled down: a 600 pixel card asked for at 1000 comes back at 600.
    if (width > 0) {
        QImage image = QImage::fromData(bytes, "PNG");
        if (width < image.width())
            bytes = encode(image.scaledToWidth(width, Qt::SmoothTransformation));
    }
    // The cache owns the new copy and may delete it at once if it exceeds the budget, which is why
    // the local bytes are returned. Adding 1 to the cost keeps pictures under a kilobyte from
    // counting as free.
    m_cache.insert(key, new QByteArray(bytes), int(bytes.size() / 1024 + 1));
    return bytes;
}

// Tries the three path forms in turn and returns the picture at its natural size, or empty bytes
// when no form or no row matches.
QByteArray DemoArtwork::draw(const QString &path)
{
    // The anchors reject anything around the expected path, and the digit limits keep every id
    // within the range of toLongLong().
    static const QRegularExpression setPath(QStringLiteral("^/images/sets/(\\d{1,9})-(logo|symbol)\\.png$"));
    static const QRegularExpression cardPath(QStringLiteral("^/images/cards/(\\d{1,9})(_full|_thumb)?\\.png$"));
    static const QRegularExpression sourcePath(QStringLiteral("^/images/sources/(\\d{1,3})\\.png$"));

    if (const auto m = setPath.match(path); m.hasMatch()) {
        const qint64 id = m.captured(1).toLongLong();
        QString name;
        QString accent;
        m_db.select(QStringLiteral("SELECT s.name, r.accent_color FROM sets s JOIN series r ON r.id = s.series_id WHERE s.id = ?"
                                   " UNION ALL SELECT name, accent_color FROM series WHERE id = ?"),
                    {id, id}, [&](const QSqlQuery &q) {
                        // Sets and series share this path form, so both tables are asked and the
                        // first row with a name wins.
                        if (name.isEmpty()) {
                            name = q.value(0).toString();
                            accent = q.value(1).toString();
                        }
                    });
        if (name.isEmpty())
            return {};
        return encode(m.captured(2) == u"logo" ? drawLogo(id, name, QColor(accent)) : drawSymbol(id, QColor(accent)));
    }
    if (const auto m = cardPath.match(path); m.hasMatch()) {
        const qint64 id = m.captured(1).toLongLong();
        bool found = false;
        QImage image;
        // No suffix and "_thumb" both draw at 600; the thumbnail is scaled down further below.
        const int width = m.captured(2) == u"_full" ? fullCardWidth : cardWidth;
        // The last column tells the two halves apart: 0 for a card, 1 for a variant, which gets
        // the sheen.
        m_db.select(QStringLiteral("SELECT c.name, COALESCE(c.card_number_prefix, '') || c.card_number, c.rarity, s.name, r.accent_color, 0"
                                   " FROM cards c JOIN sets s ON s.id = c.set_id JOIN series r ON r.id = s.series_id WHERE c.id = ?"
                                   " UNION ALL SELECT v.name, COALESCE(v.card_number_prefix, '') || v.card_number, v.rarity, s.name,"
                                   " r.accent_color, 1 FROM variants v JOIN sets s ON s.id = v.set_id"
                                   " JOIN series r ON r.id = s.series_id WHERE v.id = ?"),
                    {id, id}, [&](const QSqlQuery &q) {
                        if (found)
                            return;
                        found = true;
                        image = drawCard(id, q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                         q.value(3).toString(), QColor(q.value(4).toString()), q.value(5).toInt() == 1, width);
                    });
        // Scaling the finished card to 150 smooths out details that would be too fine to draw
        // directly at that size.
        if (found && m.captured(2) == u"_thumb")
            image = image.scaledToWidth(thumbWidth, Qt::SmoothTransformation);
        return found ? encode(image) : QByteArray();
    }
    if (const auto m = sourcePath.match(path); m.hasMatch()) {
        const qint64 id = m.captured(1).toLongLong();
        const QString name = m_db.scalar(QStringLiteral("SELECT name FROM price_sources WHERE id = ?"), {id}).toString();
        return name.isEmpty() ? QByteArray() : encode(drawSourceLogo(id, name));
    }
    return {};
}
