#pragma once

#include "core/TextureAtlas.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QStringList>

#include <functional>
#include <vector>

// The application's files: a queue of names in the application directory, loaded on request.
// Pictures and their ".xml" maps become texture atlases (by base name, "assets"), ".json" files
// parsed documents (by base name, "translations"). Completion is always reported on a later
// turn of the event loop, an empty queue included, so the caller's next steps run first.
class AssetManager : public QObject
{
    Q_OBJECT

public:
    explicit AssetManager(const QString &directory, QObject *parent = nullptr);

    QString directory() const { return m_directory; }

    void enqueue(const QString &fileName);
    int queueLength() const { return int(m_queue.size()); }
    // Loads everything queued, then calls onComplete. A file that fails to load is reported
    // with a warning and left out; completion still comes.
    void loadQueue(std::function<void()> onComplete);
    bool isLoading() const { return m_loading; }

    // The sub-texture of that name in any loaded atlas (nullptr when none has it).
    const SubTexture *texture(const QString &name) const;
    const TextureAtlas *atlasFor(const QString &textureName) const;
    QImage picture(const QString &textureName) const;
    // Texture names that start with the prefix, in name order: an animation's frames.
    QStringList textureNames(const QString &prefix) const;
    const TextureAtlas *atlas(const QString &baseName) const;
    // Forgets a texture by name; an atlas left without textures goes with its picture.
    void removeTexture(const QString &name);

    // A parsed JSON file by base name; a null document when it was not loaded.
    QJsonDocument json(const QString &baseName) const;

    // Starts reading and decoding a picture on the pool before any manager asks for it, so that
    // the start can go on meanwhile; the first manager that loads that file takes the result.
    static void prefetch(const QString &path);
    // Bands of a picture, top to bottom, put together into one picture of that size; a null
    // picture when they don't make it up exactly.
    static QImage joinStrips(const QList<QImage> &strips, QSize size);

signals:
    void loaded();

private:
    void loadFile(const QString &fileName);
    static QFuture<QImage> decodeLater(const QString &path, const QByteArray &bytes);
    static QImage decodePicture(const QByteArray &bytes);
    // The bands of a picture written beside it ("assets.strip0.png" onwards), top to bottom;
    // empty unless there are at least two.
    static QStringList stripPaths(const QString &path);
    static QFuture<QImage> takePrefetched(const QString &path);
    static QByteArray readWhole(const QString &path);

    QString m_directory;
    QStringList m_queue;
    bool m_loading = false;
    std::vector<std::function<void()>> m_waiting;
    struct PendingPicture
    {
        QSize size;
        QFuture<QImage> image;
    };
    QHash<QString, PendingPicture> m_pendingImages; // pictures whose map has not been read yet
    QHash<QString, QByteArray> m_pendingMaps; // maps whose picture has not been read yet
    QHash<QString, TextureAtlas> m_atlases;
    QStringList m_atlasOrder;
    QHash<QString, QJsonDocument> m_json;
};

// Serves atlas textures to QML as "image://atlas/<texture name>".
class AtlasImageProvider : public QQuickImageProvider
{
public:
    // The source is asked on every request: the asset manager comes later than the engine.
    explicit AtlasImageProvider(std::function<const AssetManager *()> source);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // What an image provider hands back: the picture's own size in *size, the picture scaled to
    // the requested size (a side of 0 keeps the picture's, the aspect ratio is kept).
    static QImage fitToRequest(QImage image, QSize *size, const QSize &requestedSize);

private:
    std::function<const AssetManager *()> m_source;
};
