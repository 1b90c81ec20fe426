#include "core/AssetManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

#include <cstring>

AssetManager::AssetManager(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

void AssetManager::enqueue(const QString &fileName)
{
    m_queue.push_back(fileName);
}

// Calls made before the timer fires share one pass, and files queued until then are included. A
// file that fails is only warned about, so loaded() and the callbacks tell that the pass has
// ended, not that everything was read.
void AssetManager::loadQueue(std::function<void()> onComplete)
{
    if (onComplete)
        m_waiting.push_back(std::move(onComplete));
    if (m_loading)
        return;
    m_loading = true;
    QTimer::singleShot(0, this, [this] {
        while (!m_queue.isEmpty())
            loadFile(m_queue.takeFirst());
        m_loading = false;
        // Moved out, with the flag already cleared, so a callback can queue more files and start a
        // new pass without touching the list being walked.
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        emit loaded();
        for (auto &done : waiting)
            done();
    });
}

void AssetManager::loadFile(const QString &fileName)
{
    const QString path = QDir(m_directory).filePath(fileName);
    const QFileInfo info(path);
    // Everything up to the last dot: ui.main.png pairs with ui.main.xml under ui.main.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().toLower();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("AssetManager: cannot read %s", qPrintable(path));
        return;
    }
    const QByteArray bytes = file.readAll();

    auto makeAtlas = [this, &base](const PendingPicture &image, const QByteArray &map) {
        TextureAtlas atlas;
        QString error;
        if (!atlas.parse(map, &error, image.size)) {
            qWarning("AssetManager: atlas %s: %s", qPrintable(base), qPrintable(error));
            return;
        }
        atlas.setImage(image.image);
        // A reloaded atlas replaces the old one but keeps its place in the search order.
        if (!m_atlases.contains(base))
            m_atlasOrder.push_back(base);
        m_atlases.insert(base, atlas);
    };

    if (suffix == QLatin1String("json")) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning("AssetManager: %s: %s", qPrintable(path), qPrintable(error.errorString()));
            return;
        }
        m_json.insert(base, doc);
    } else if (suffix == QLatin1String("xml")) {
        if (m_pendingImages.contains(base))
            makeAtlas(m_pendingImages.take(base), bytes);
        else
            m_pendingMaps.insert(base, bytes);
    } else if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg")) {
        // The header gives the size the map is checked against; the pixels (an atlas is tens of
        // megabytes decoded) are decoded on the pool while the start goes on, and wait for
        // their first use.
        QBuffer buffer(const_cast<QByteArray *>(&bytes));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.canRead() ? reader.size() : QSize();
        if (!size.isValid()) {
            qWarning("AssetManager: %s is not a picture", qPrintable(path));
            return;
        }
        // A prefetched decode is used up here; without one the future is invalid and the bytes
        // just read are decoded instead.
        QFuture<QImage> pixels = takePrefetched(path);
        if (!pixels.isValid())
            pixels = decodeLater(path, bytes);
        const PendingPicture image{size, pixels};
        if (m_pendingMaps.contains(base))
            makeAtlas(image, m_pendingMaps.take(base));
        else
            m_pendingImages.insert(base, image);
    } else {
        qWarning("AssetManager: no loader for %s", qPrintable(path));
    }
}

namespace {
// Guards the table below, which the whole process shares and which is keyed by absolute path.
QMutex g_prefetchLock;
QHash<QString, QFuture<QImage>> g_prefetched;
} // namespace

// Gives a null image for bytes it can't decode. The fixed format is what joinStrips() demands, so
// that rows can be copied byte for byte.
QImage AssetManager::decodePicture(const QByteArray &bytes)
{
    QImage decoded;
    if (!decoded.loadFromData(bytes))
        return decoded;
    // In place: the picture is not copied once more.
    decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

// For atlas.png the bands are atlas.strip0.png, atlas.strip1.png and so on, in the same folder.
// The search stops at the first gap, so 0, 1 and 3 give two bands; a single band gives an empty
// list.
QStringList AssetManager::stripPaths(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    QStringList strips;
    for (int i = 0;; ++i) {
        const QString strip = dir.filePath(QStringLiteral("%1.strip%2.%3").arg(info.completeBaseName()).arg(i).arg(info.suffix()));
        if (!QFileInfo::exists(strip))
            break;
        strips.push_back(strip);
    }
    return strips.size() > 1 ? strips : QStringList();
}

// Stacks bands top to bottom, or gives a null image if they don't fit exactly: for 100×200, two
// bands of 100×100 are joined, while 100×100 and 100×90 reach 190 rows and are refused. Equal
// width and format make all rows equally long, here 400 bytes, which the copy relies on.
QImage AssetManager::joinStrips(const QList<QImage> &strips, QSize size)
{
    int rows = 0;
    for (const QImage &strip : strips) {
        if (strip.isNull() || strip.width() != size.width() || strip.format() != QImage::Format_ARGB32_Premultiplied)
            return {};
        rows += strip.height();
    }
    if (rows != size.height())
        return {};
    QImage joined(size, QImage::Format_ARGB32_Premultiplied);
    if (joined.isNull())
        return {};
    int top = 0;
    for (const QImage &strip : strips) {
        for (int y = 0; y < strip.height(); ++y)
            std::memcpy(joined.scanLine(top + y), strip.constScanLine(y), size_t(strip.bytesPerLine()));
        top += strip.height();
    }
    return joined;
}

// The task holds its own path and bytes, so it doesn't depend on the caller's variables. Null
// bytes make it read the file itself, which is how prefetch() uses it.
QFuture<QImage> AssetManager::decodeLater(const QString &path, const QByteArray &bytes)
{
    return QtConcurrent::run([path, bytes] {
        // Bands of the picture written beside it decode side by side on the pool; any that
        // don't make up the whole picture are passed over for the picture itself.
        if (const QStringList strips = stripPaths(path); !strips.isEmpty()) {
            QList<QFuture<QImage>> bands;
            for (const QString &strip : strips)
                bands.push_back(QtConcurrent::run([strip] { return decodePicture(readWhole(strip)); }));
            const QSize size = QImageReader(path).size();
            QList<QImage> decoded;
            // Waits in list order, so the bands stay top to bottom whichever finishes first. An
            // unreadable band comes out null and makes joinStrips() refuse.
            for (QFuture<QImage> &band : bands)
                decoded.push_back(band.result());
            QImage joined = joinStrips(decoded, size);
            if (!joined.isNull())
                return joined;
            qWarning("AssetManager: the bands of %s don't make up the picture; it is decoded whole", qPrintable(path));
        }
        QImage decoded = decodePicture(bytes.isNull() ? readWhole(path) : bytes);
        if (decoded.isNull())
            qWarning("AssetManager: %s is not a picture", qPrintable(path));
        return decoded;
    });
}

void AssetManager::prefetch(const QString &path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    const QMutexLocker lock(&g_prefetchLock);
    // A path still waiting to be taken isn't decoded again.
    if (!g_prefetched.contains(key))
        g_prefetched.insert(key, decodeLater(key, {}));
}

QFuture<QImage> AssetManager::takePrefetched(const QString &path)
{
    const QMutexLocker lock(&g_prefetchLock);
    return g_prefetched.take(QFileInfo(path).absoluteFilePath());
}

QByteArray AssetManager::readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The atlas loaded first wins when two hold the same name.
const TextureAtlas *AssetManager::atlasFor(const QString &textureName) const
{
    for (const QString &base : m_atlasOrder) {
        const TextureAtlas &atlas = *m_atlases.constFind(base);
        if (atlas.texture(textureName))
            return &atlas;
    }
    return nullptr;
}

const SubTexture *AssetManager::texture(const QString &name) const
{
    const TextureAtlas *atlas = atlasFor(name);
    return atlas ? atlas->texture(name) : nullptr;
}

QImage AssetManager::picture(const QString &textureName) const
{
    const TextureAtlas *atlas = atlasFor(textureName);
    return atlas ? atlas->picture(textureName) : QImage();
}

QStringList AssetManager::textureNames(const QString &prefix) const
{
    QStringList out;
    for (const QString &base : m_atlasOrder)
        out += m_atlases.constFind(base)->names(prefix);
    return out;
}

// The pointer leads into m_atlases, so it must not be kept past a later load or removeTexture().
const TextureAtlas *AssetManager::atlas(const QString &baseName) const
{
    const auto it = m_atlases.constFind(baseName);
    return it == m_atlases.constEnd() ? nullptr : &it.value();
}

// Takes the name from the first atlas that has it; a texture of the same name in a later atlas
// then answers lookups.
void AssetManager::removeTexture(const QString &name)
{
    for (const QString &base : std::as_const(m_atlasOrder)) {
        TextureAtlas &atlas = m_atlases[base];
        if (!atlas.remove(name))
            continue;
        // An emptied atlas leaves both containers together, as atlasFor() dereferences without
        // checking. The loop ends right after, because the list it walks has changed.
        if (atlas.isEmpty()) {
            m_atlases.remove(base);
            m_atlasOrder.removeOne(base);
        }
        return;
    }
}

QJsonDocument AssetManager::json(const QString &baseName) const
{
    return m_json.value(baseName);
}

// The source is asked anew at each request and may give null; the request then gets a null image.
AtlasImageProvider::AtlasImageProvider(std::function<const AssetManager *()> source)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_source(std::move(source))
{
}

QImage AtlasImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const AssetManager *assets = m_source ? m_source() : nullptr;
    return fitToRequest(assets ? assets->picture(id) : QImage(), size, requestedSize);
}

QImage AtlasImageProvider::fitToRequest(QImage image, QSize *size, const QSize &requestedSize)
{
    if (image.isNull())
        return image;
    if (size)
        *size = image.size();
    if (requestedSize.width() > 0 || requestedSize.height() > 0) {
        const QSize target(requestedSize.width() > 0 ? requestedSize.width() : image.width(),
                           requestedSize.height() > 0 ? requestedSize.height() : image.height());
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}
