#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>

// Textures by address, shared between the image views that show them. A view retains the
// texture it shows and releases it when it stops; the cache keeps at most `maxUnretained`
// textures that no view shows (the ones released longest ago go first) and frees the rest.
class TextureCache
{
public:
    explicit TextureCache(int maxUnretained);

    int maxUnretainedTextures() const { return m_maxUnretained; }
    // Takes effect at once: surplus unretained textures are freed.
    void setMaxUnretainedTextures(int limit);

    bool hasTexture(const QString &key) const { return m_entries.contains(key); }
    // Stores the texture (replacing one of that key), retained once when `retain` is true.
    void addTexture(const QString &key, const QImage &texture, bool retain = true);
    // The texture, retained once more; a null image (nothing retained) when not cached.
    QImage retainTexture(const QString &key);
    // One retain fewer; at none the texture waits among the unretained ones.
    void releaseTexture(const QString &key);
    void removeTexture(const QString &key);
    void clear();

    int retainCount(const QString &key) const;
    int size() const { return int(m_entries.size()); }
    int unretainedCount() const { return int(m_unretained.size()); }

private:
    struct Entry
    {
        QImage texture;
        int retainCount = 0;
        std::list<QString>::iterator unretainedAt;
    };

    void markUnretained(Entry &entry, const QString &key);
    void markRetained(Entry &entry);
    void trim();

    int m_maxUnretained;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_unretained; // oldest release first
};
