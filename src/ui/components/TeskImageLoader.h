#pragma once

#include "ui/components/PictureCaches.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;
class TextureCache;
template <typename T>
class QFutureWatcher;

// An image view for set logos, card pictures and thumbnails: it downloads web pictures itself,
// shares them through one of the application's texture caches, loads files (an absolute path is
// a file), shows the atlas placeholder until a picture is there, can round its corners, and
// saves each picture it downloaded into the disk cache through the background writer. Pictures
// are decoded on a worker pool and handed back to the item on the interface thread; a picture
// that comes back for an address the item no longer shows is dropped.
class TeskImageLoader : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool cacheIfNotLocal MEMBER cacheIfNotLocal NOTIFY cachingChanged)
    Q_PROPERTY(QString cacheDirectory MEMBER cacheDirectory NOTIFY cachingChanged)
    // "logo", "thumb" or "card": which of the application's texture caches shares the picture.
    Q_PROPERTY(QString textureCache READ textureCacheName WRITE setTextureCacheName NOTIFY cachingChanged)
    // The caches, the disk cache's switch and the writer, handed in by whoever shows the view;
    // without them a picture is neither shared nor saved.
    Q_PROPERTY(PictureCaches *pictures READ pictures WRITE setPictures NOTIFY cachingChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isLocal READ isLocal NOTIFY sourceChanged)

public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit TeskImageLoader(QQuickItem *parent = nullptr);
    TeskImageLoader(bool cacheImages, const QString &cacheDir, QQuickItem *parent = nullptr);
    ~TeskImageLoader() override;

    QString source() const { return m_source; }
    // An absolute file path ("/…") is loaded as "file://" followed by the path.
    void setSource(const QString &source);
    // No web address (the text does not begin with "http"); no source counts as local.
    bool isLocal() const;

    QString textureCacheName() const { return m_cacheName; }
    void setTextureCacheName(const QString &name);
    PictureCaches *pictures() const { return m_pictures; }
    void setPictures(PictureCaches *pictures);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &name);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool crop() const { return m_crop; }
    void setCrop(bool crop);
    Status status() const { return m_status; }
    QImage picture() const { return m_picture; }

    // The disk cache's file name for an address: its last segment after the last "/", cut
    // before the first "?" unless that is the segment's first character. A cut query keeps the
    // address apart from the same file without it (a short hash before the extension); a name
    // that is empty, "." or "..", or holds a separator, becomes a hash of the address.
    static QString cacheFileName(const QString &address);
    // The writer's message: pixels as A, R, G, B bytes per pixel, not premultiplied, rows top down.
    static QVariantMap saveImageMessage(const QString &fileName, const QImage &picture);

    // Tests: the downloads go through this manager.
    static void setNetworkAccessManager(QNetworkAccessManager *manager);
    // The worker threads that decode pictures (made on first use, owned by the application).
    static QThreadPool *decodePool();

    void paint(QPainter *painter) override;

    bool cacheIfNotLocal = false;
    QString cacheDirectory;

signals:
    void sourceChanged();
    void cachingChanged();
    void placeholderChanged();
    void cornerRadiusChanged();
    void cropChanged();
    void statusChanged();
    void complete();
    void failed();

protected:
    void componentComplete() override;
    virtual void onLoadComplete(const QImage &picture, bool downloaded);
    virtual void onLoadFailed();

private:
    struct Decoded;
    void load();
    void decodeLater(const QByteArray &bytes, const QString &path, bool downloaded);
    void cancelDecode();
    bool saveWanted() const;
    void release();
    void setStatus(Status status);
    void show(const QImage &picture);
    TextureCache *textureCache() const;

    QString m_source;
    QString m_cacheName;
    QPointer<PictureCaches> m_pictures;
    QString m_retainedKey;
    TextureCache *m_retainedIn = nullptr;
    QString m_placeholder = QStringLiteral("placeholder");
    qreal m_cornerRadius = 0;
    bool m_crop = false;
    Status m_status = Status::Null;
    QImage m_picture;
    QImage m_shown;
    QPointer<QNetworkReply> m_reply;
    QFutureWatcher<Decoded> *m_decoding = nullptr;
    // The writer's message made with the decode, before the picture took its drawing format.
    QVariantMap m_preparedSave;
    quint64 m_generation = 0;
};
