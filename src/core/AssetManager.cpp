#include "core/AssetManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

AssetManager::AssetManager(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

void AssetManager::enqueue(const QString &fileName)
{
    m_queue.push_back(fileName);
}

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
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().toLower();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("AssetManager: cannot read %s", qPrintable(path));
        return;
    }
    const QByteArray bytes = file.readAll();

    auto makeAtlas = [this, &base](const QImage &image, const QByteArray &map) {
        TextureAtlas atlas;
        QString error;
        if (!atlas.parse(map, &error, image.size())) {
            qWarning("AssetManager: atlas %s: %s", qPrintable(base), qPrintable(error));
            return;
        }
        atlas.setImage(image);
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
        QImage image;
        if (!image.loadFromData(bytes)) {
            qWarning("AssetManager: %s is not a picture", qPrintable(path));
            return;
        }
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_pendingMaps.contains(base))
            makeAtlas(image, m_pendingMaps.take(base));
        else
            m_pendingImages.insert(base, image);
    } else {
        qWarning("AssetManager: no loader for %s", qPrintable(path));
    }
}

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

const TextureAtlas *AssetManager::atlas(const QString &baseName) const
{
    const auto it = m_atlases.constFind(baseName);
    return it == m_atlases.constEnd() ? nullptr : &it.value();
}

void AssetManager::removeTexture(const QString &name)
{
    for (const QString &base : std::as_const(m_atlasOrder)) {
        TextureAtlas &atlas = m_atlases[base];
        if (!atlas.remove(name))
            continue;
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

AtlasImageProvider::AtlasImageProvider(std::function<const AssetManager *()> source)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_source(std::move(source))
{
}

QImage AtlasImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const AssetManager *assets = m_source ? m_source() : nullptr;
    QImage image = assets ? assets->picture(id) : QImage();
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
