/*
 * Counts the retains of each cached texture and evicts those with none, oldest first, once they
 * exceed the limit. The rule that ties the two containers together: a key is in m_unretained
 * exactly while its entry's count is 0, and only then is unretainedAt a valid iterator. Each
 * change of a count has to keep both in step.
 */
#include "core/TextureCache.h"

#include <algorithm>

TextureCache::TextureCache(int maxUnretained)
    : m_maxUnretained(std::max(0, maxUnretained))
{
}

void TextureCache::setMaxUnretainedTextures(int limit)
{
    m_maxUnretained = std::max(0, limit);
    trim();
}

void TextureCache::markUnretained(Entry &entry, const QString &key)
{
    entry.unretainedAt = m_unretained.insert(m_unretained.end(), key);
}

// Must run before the count is raised: a count of 0 is what tells that the entry is still in the
// list.
void TextureCache::markRetained(Entry &entry)
{
    if (entry.retainCount == 0)
        m_unretained.erase(entry.unretainedAt);
}

void TextureCache::addTexture(const QString &key, const QImage &texture, bool retain)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        // A new entry starts out unretained and listed, so the retain branch below can treat it
        // like an existing one.
        it = m_entries.insert(key, Entry{texture, 0, {}});
        markUnretained(*it, key);
    } else {
        it->texture = texture;
    }
    if (retain) {
        markRetained(*it);
        ++it->retainCount;
    } else if (it->retainCount == 0) {
        // Just stored: the newest of the unretained ones.
        m_unretained.erase(it->unretainedAt);
        markUnretained(*it, key);
    }
    // With a limit of 0, a texture added without a retain is evicted right here.
    trim();
}

QImage TextureCache::retainTexture(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    markRetained(*it);
    ++it->retainCount;
    return it->texture;
}

void TextureCache::releaseTexture(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->retainCount == 0)
        return;
    if (--it->retainCount == 0) {
        markUnretained(*it, key);
        trim();
    }
}

void TextureCache::removeTexture(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    if (it->retainCount == 0)
        m_unretained.erase(it->unretainedAt);
    m_entries.erase(it);
}

void TextureCache::clear()
{
    m_entries.clear();
    m_unretained.clear();
}

int TextureCache::retainCount(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? 0 : it->retainCount;
}

void TextureCache::trim()
{
    while (int(m_unretained.size()) > m_maxUnretained) {
        // A copy, because pop_front() destroys the string that is still needed to remove the
        // entry.
        const QString key = m_unretained.front();
        m_unretained.pop_front();
        m_entries.remove(key);
    }
}
