/*
 * Holds what picture views share and finds the texture caches by name. It neither creates nor
 * deletes the caches or the writer.
 */
#include "ui/components/PictureCaches.h"

#include "workers/TeskWorker.h"

PictureCaches::PictureCaches(const QString &logoCacheDirectory, const QString &cardCacheDirectory, QObject *parent)
    : QObject(parent)
    , m_logoCacheDirectory(logoCacheDirectory)
    , m_cardCacheDirectory(cardCacheDirectory)
{
}

TextureCache *PictureCaches::textureCache(const QString &name) const
{
    if (name == QLatin1String("logo"))
        return m_logo;
    if (name == QLatin1String("thumb"))
        return m_thumb;
    if (name == QLatin1String("card"))
        return m_card;
    return nullptr;
}

void PictureCaches::setTextureCaches(TextureCache *logo, TextureCache *thumb, TextureCache *card)
{
    // These are plain pointers, so the caller must replace them before deleting the caches they
    // point to.
    m_logo = logo;
    m_thumb = thumb;
    m_card = card;
}

TeskWorker *PictureCaches::writer() const
{
    // Held in a QPointer, so this becomes null once the worker is destroyed.
    return m_writer;
}

void PictureCaches::setWriter(TeskWorker *writer)
{
    m_writer = writer;
}
