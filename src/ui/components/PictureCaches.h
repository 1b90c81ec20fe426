#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TeskWorker;
class TextureCache;

// What picture views share: the three texture caches ("logo", "thumb", "card"), the disk cache's
// two folders and its switch, and the background writer that saves downloaded pictures. The
// application object owns one and keeps it current (new caches after a reset, the switch after
// a settings change); screens, dialogs and rows hand it to the picture views they show, which
// read it at each load, so a change reaches every view at once.
class PictureCaches : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application object")
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory CONSTANT)
    Q_PROPERTY(QString cardCacheDirectory READ cardCacheDirectory CONSTANT)

public:
    PictureCaches(const QString &logoCacheDirectory, const QString &cardCacheDirectory, QObject *parent = nullptr);

    QString logoCacheDirectory() const { return m_logoCacheDirectory; }
    QString cardCacheDirectory() const { return m_cardCacheDirectory; }

    // The cache of that name, or null for any other name.
    TextureCache *textureCache(const QString &name) const;
    void setTextureCaches(TextureCache *logo, TextureCache *thumb, TextureCache *card);

    // CACHE_ENABLED: whether downloaded pictures are saved to the disk cache.
    bool cacheEnabled() const { return m_cacheEnabled; }
    void setCacheEnabled(bool enabled) { m_cacheEnabled = enabled; }

    TeskWorker *writer() const;
    void setWriter(TeskWorker *writer);

private:
    const QString m_logoCacheDirectory;
    const QString m_cardCacheDirectory;
    TextureCache *m_logo = nullptr;
    TextureCache *m_thumb = nullptr;
    TextureCache *m_card = nullptr;
    bool m_cacheEnabled = false;
    QPointer<TeskWorker> m_writer;
};
