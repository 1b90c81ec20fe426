#pragma once

#include <QString>

// A disk image cache as the records read it: its folder, whether pictures are cached at all,
// and the round of forgetting. A path remembered in an earlier round counts as forgotten, so
// "clear_cache" raises one counter instead of reaching every record of a large catalogue.
struct ImageCacheFolder
{
    QString folder;
    bool enabled = false;
    quint32 round = 1;
};

// One remembered path of a picture in a disk image cache ("cache/cards", "cache/logos"), and
// the rule that names cache files. The image views save downloads under fileName(source); the
// records look for the same name of the address they would download.
class ImageCachePath
{
public:
    // The last segment of the address, cut before its first "?" unless that "?" comes first,
    // with a short hash of the whole address before the extension, so two addresses never
    // share a file ("…/101/logo.png" and "…/102/logo.png", "12.png?width=150" and "12.png"). A
    // name that is empty, "." or "..", or holds a separator, is replaced by a hash of the address.
    static QString fileName(const QString &address);

    // What a picture view should load: with caching off the remote address ("" for none), else
    // a cached regular file named after downloadAddress in the cache's folder when there is one
    // (it is remembered until forgotten or the cache's round moves on), else downloadAddress.
    QString resolve(const QString &remoteAddress, const QString &downloadAddress, const ImageCacheFolder &cache);
    void forget() { m_path.clear(); }

private:
    QString m_path;
    quint32 m_round = 0;
};
