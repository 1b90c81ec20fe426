/*
 * Takes an image address through shared cache, local file or download, then a pool decode, to a
 * painted picture. load() is the one entry: it drops whatever the previous address started, then
 * picks a route; every route but an empty address ends in Ready with complete() or Error with
 * failed(). m_generation, raised by each load(), ties late replies and decodes to the address that
 * started them. m_picture holds the decoded image and m_shown its rounded copy, derived in
 * paint(). Set caches and folder before the source on an item made in code, since its load starts
 * at once.
 */
#include "ui/components/TeskImageLoader.h"

#include "core/StorageFiles.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"
#include "core/TextureCache.h"
#include "objects/ImageCachePath.h"
#include "utils/DisplayUtils.h"
#include "workers/TeskWorker.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQuickWindow>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// A QPointer, so it turns null when the manager is destroyed and manager() makes another on the
// next request.
QPointer<QNetworkAccessManager> s_manager;

QNetworkAccessManager *manager()
{
    if (!s_manager)
        s_manager = new QNetworkAccessManager(qApp);
    return s_manager;
}

QPointer<QThreadPool> s_pool;
} // namespace

struct TeskImageLoader::Decoded
{
    QImage picture;
    QVariantMap save;
};

// Threads are bounded to 1 through 4: one core gives 0, raised to 1; four cores give 3; sixteen
// give 15, cut to 4.
QThreadPool *TeskImageLoader::decodePool()
{
    if (!s_pool) {
        // Owned by the application, whose end waits for the decodes still running.
        s_pool = new QThreadPool(qApp);
        // One core stays free for the interface and the renderer.
        s_pool->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 4));
    }
    return s_pool;
}

TeskImageLoader::TeskImageLoader(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// An empty cacheDir leaves cacheDirectory empty, and saveWanted() then refuses every save.
TeskImageLoader::TeskImageLoader(bool cacheImages, const QString &cacheDir, QQuickItem *parent)
    : TeskImageLoader(parent)
{
    cacheIfNotLocal = cacheImages;
    if (!cacheDir.isEmpty())
        cacheDirectory = cacheDir;
}

TeskImageLoader::~TeskImageLoader()
{
    if (m_reply)
        m_reply->abort();
    // A decode already running finishes on the pool without the item, since it holds only copies
    // of its input.
    cancelDecode();
    release();
}

// Ownership stays with the caller. Passing null makes the next request create the default manager.
void TeskImageLoader::setNetworkAccessManager(QNetworkAccessManager *networkManager)
{
    s_manager = networkManager;
}

QString TeskImageLoader::cacheFileName(const QString &address)
{
    // One naming rule for the views that save and the records that look files up.
    return ImageCachePath::fileName(address);
}

QVariantMap TeskImageLoader::saveImageMessage(const QString &fileName, const QImage &picture)
{
    // Conversion to ARGB32 undoes premultiplication and gives every pixel one QRgb, whatever
    // format the picture came in.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    // The width is widened before multiplying, so a large picture does not overflow int. A 2 by 1
    // picture takes 8 bytes; an opaque red pixel is written as 255, 255, 0, 0.
    pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<uchar *>(pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            *out++ = uchar(qAlpha(line[x]));
            *out++ = uchar(qRed(line[x]));
            *out++ = uchar(qGreen(line[x]));
            *out++ = uchar(qBlue(line[x]));
        }
    }
    return {{QStringLiteral("action"), QStringLiteral("saveImage")},
            {QStringLiteral("filename"), fileName},
            {QStringLiteral("width"), argb.width()},
            {QStringLiteral("height"), argb.height()},
            {QStringLiteral("pixels"), pixels}};
}

bool TeskImageLoader::isLocal() const
{
    return !m_source.startsWith(QLatin1String("http"));
}

void TeskImageLoader::setSource(const QString &source)
{
    const QString resolved = source.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") + source : source;
    if (resolved == m_source)
        return;
    m_source = resolved;
    emit sourceChanged();
    // A view that a QML file makes loads once all its properties are set, whatever their order.
    if (isComponentComplete())
        load();
}

void TeskImageLoader::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_source.isEmpty())
        load();
}

// Does not reload: the new caches count from the next load() and from the save checks of a load
// still under way.
void TeskImageLoader::setPictures(PictureCaches *pictures)
{
    if (m_pictures == pictures)
        return;
    m_pictures = pictures;
    emit cachingChanged();
}

void TeskImageLoader::setTextureCacheName(const QString &name)
{
    if (m_cacheName == name)
        return;
    m_cacheName = name;
    emit cachingChanged();
}

void TeskImageLoader::setPlaceholder(const QString &name)
{
    if (m_placeholder == name)
        return;
    m_placeholder = name;
    emit placeholderChanged();
    update();
}

void TeskImageLoader::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    // paint() rebuilds the mask only when its size differs, so a new radius has to drop the old
    // copy here.
    m_shown = QImage();
    update();
}

void TeskImageLoader::setCrop(bool crop)
{
    if (m_crop == crop)
        return;
    m_crop = crop;
    emit cropChanged();
    update();
}

TextureCache *TeskImageLoader::textureCache() const
{
    return m_pictures ? m_pictures->textureCache(m_cacheName) : nullptr;
}

// Gives the texture back to the cache it was recorded with, even if textureCache() now names
// another. The hasTexture() test covers a key the cache has dropped meanwhile, and clearing both
// fields makes a second call do nothing.
void TeskImageLoader::release()
{
    if (m_retainedIn && !m_retainedKey.isEmpty() && m_retainedIn->hasTexture(m_retainedKey))
        m_retainedIn->releaseTexture(m_retainedKey);
    m_retainedIn = nullptr;
    m_retainedKey.clear();
}

void TeskImageLoader::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

// Each change of picture goes through here, because a rounded copy of the same size would
// otherwise keep showing the old one.
void TeskImageLoader::show(const QImage &picture)
{
    m_picture = picture;
    m_shown = QImage();
    update();
}

void TeskImageLoader::load()
{
    // Raised before the abort below: abort() emits finished at once, and its handler must already
    // see an outdated generation, or it would report a failure for the new address.
    ++m_generation;
    if (m_reply) {
        m_reply->abort();
        m_reply = nullptr;
    }
    cancelDecode();
    release();
    show(QImage());
    if (m_source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);

    // A hit finishes inside this call, so Ready and complete() can arrive before setSource()
    // returns.
    if (TextureCache *cache = textureCache()) {
        const QImage hit = cache->retainTexture(m_source);
        if (!hit.isNull()) {
            m_retainedIn = cache;
            m_retainedKey = m_source;
            show(hit);
            setStatus(Status::Ready);
            emit complete();
            return;
        }
    }

    const QUrl url(m_source);
    if (url.isLocalFile() || m_source.startsWith(QLatin1String("qrc:")) || m_source.startsWith(QLatin1Char(':'))) {
        // A resource address loses its scheme but keeps the colon: "qrc:/a.png" becomes ":/a.png",
        // the form QImage opens. One that already starts with a colon is unchanged.
        const QString path = url.isLocalFile() ? url.toLocalFile() : m_source.mid(m_source.indexOf(QLatin1Char(':')));
        decodeLater({}, path, false);
        return;
    }
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // The failure is put off to the event loop, so it comes after load() has returned; a
        // source set in between makes it void.
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (generation == m_generation)
                onLoadFailed();
        });
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager()->get(request);
    m_reply = reply;
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A status of 0 means the reply carried no HTTP status, so the error code alone decides.
        if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300)))
            decodeLater(reply->readAll(), {}, true);
        else
            onLoadFailed();
    });
}

bool TeskImageLoader::saveWanted() const
{
    return cacheIfNotLocal && !isLocal() && m_pictures && m_pictures->cacheEnabled() && !cacheDirectory.isEmpty();
}

// Uses the file when path is not empty, otherwise the bytes. The decision to save is taken here on
// the interface thread and passed to the worker as a plain flag.
void TeskImageLoader::decodeLater(const QByteArray &bytes, const QString &path, bool downloaded)
{
    // The worker gets values only: it never touches the item, which may be gone when it ends.
    auto decode = [](QPromise<Decoded> &promise, const QByteArray &bytes, const QString &path, bool prepareSave) {
        // A decode cancelled while still queued ends without a result and costs no decoding.
        if (promise.isCanceled())
            return;
        const QImage picture = path.isEmpty() ? QImage::fromData(bytes) : QImage(path);
        Decoded decoded;
        if (!picture.isNull()) {
            // The file keeps the picture's own pixels; the drawing format may round translucent ones.
            if (prepareSave)
                decoded.save = saveImageMessage(QString(), picture);
            decoded.picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                                 : QImage::Format_RGB32);
        }
        // A null picture is handed over too, and the finished handler turns it into a failure.
        promise.addResult(std::move(decoded));
    };
    auto *watcher = new QFutureWatcher<Decoded>(this);
    m_decoding = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, downloaded, generation = m_generation] {
        watcher->deleteLater();
        if (generation != m_generation || watcher != m_decoding)
            return; // a late picture for an address the item no longer shows
        m_decoding = nullptr;
        // result() needs a result to exist, so an empty future is read as a failed decode.
        const Decoded decoded = watcher->future().resultCount() > 0 ? watcher->result() : Decoded();
        if (decoded.picture.isNull()) {
            onLoadFailed();
            return;
        }
        // Passed through a member because the overridable onLoadComplete() takes only the picture
        // and the flag; cleared afterwards so the pixel bytes are not kept.
        m_preparedSave = decoded.save;
        onLoadComplete(decoded.picture, downloaded);
        m_preparedSave.clear();
    });
    watcher->setFuture(QtConcurrent::run(decodePool(), decode, bytes, path, downloaded && saveWanted()));
}

void TeskImageLoader::cancelDecode()
{
    if (!m_decoding)
        return;
    // Disconnected first, so the finished handler cannot run for a dropped decode. cancel() stops
    // only work that has not started.
    m_decoding->disconnect(this);
    m_decoding->cancel();
    m_decoding->deleteLater();
    m_decoding = nullptr;
}

void TeskImageLoader::onLoadComplete(const QImage &picture, bool downloaded)
{
    if (TextureCache *cache = textureCache()) {
        cache->addTexture(m_source, picture, true);
        // Remembered so that release() can later give back this key to this cache.
        m_retainedIn = cache;
        m_retainedKey = m_source;
    }
    TeskWorker *worker = m_pictures ? m_pictures->writer() : nullptr;
    if (downloaded && saveWanted() && worker && worker->ready()) {
        StorageFiles::makePath(cacheDirectory);
        const QString fileName = QDir(cacheDirectory).filePath(cacheFileName(m_source));
        // The message is built here only when saving became wanted after the decode began. A
        // prepared one has an empty file name, filled in below.
        QVariantMap message = m_preparedSave.isEmpty() ? saveImageMessage(fileName, picture) : m_preparedSave;
        message.insert(QStringLiteral("filename"), fileName);
        worker->send(message); // a failure to post is ignored
    }
    show(picture);
    setStatus(Status::Ready);
    emit complete();
}

void TeskImageLoader::onLoadFailed()
{
    show(QImage());
    setStatus(Status::Error);
    emit failed();
}

void TeskImageLoader::paint(QPainter *painter)
{
    // The placeholder is only drawn, never stored, so picture() and status() do not report it as
    // loaded.
    QImage picture = m_picture;
    if (picture.isNull() && !m_placeholder.isEmpty() && BaseApplication::assets)
        picture = BaseApplication::assets->picture(m_placeholder);
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds = boundingRect();
    // For a 100 by 200 picture in a 100 by 100 item, fitting draws 50 by 100 from x 25; cropping
    // draws 100 by 200 from y -50, and the clip cuts the overhang.
    QSizeF drawn = picture.size().scaled(bounds.size().toSize(), m_crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2), drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(bounds);
    if (m_cornerRadius <= 0) {
        painter->drawImage(target, picture);
        return;
    }
    // Rounded: the visible part at the item's pixels, masked once and kept until it changes.
    const QRectF visible = target.intersected(bounds);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Device pixels keep the mask sharp: a visible part of 100 by 140 at ratio 2 gives 200 by 280.
    const QSize pixels = (visible.size() * ratio).toSize();
    if (m_shown.size() != pixels) {
        QImage masked(pixels, QImage::Format_ARGB32_Premultiplied);
        masked.fill(Qt::transparent);
        QPainter p(&masked);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaling before translating lets the drawing below use item coordinates, with the visible
        // part's corner landing on pixel 0, 0.
        p.scale(ratio, ratio);
        p.translate(-visible.topLeft());
        p.drawImage(target, picture);
        p.end();
        // The radius is scaled like the pixels: 8 at ratio 2 becomes 16.
        DisplayUtils::addRoundedMaskSmooth(masked, m_cornerRadius * ratio);
        m_shown = masked;
    }
    painter->drawImage(visible, m_shown);
}
