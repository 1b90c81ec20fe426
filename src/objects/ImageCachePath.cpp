/*
 * Derives a stable file name from a picture's address and uses it to choose between a cached file
 * and the remote address. The file name depends on the address alone, so the side that saves and
 * the side that looks up must pass the same string.
 */
#include "objects/ImageCachePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {
QString hashOf(const QString &address, int hexDigits)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(hexDigits));
}
} // namespace

QString ImageCachePath::fileName(const QString &address)
{
    QString name = address.mid(address.lastIndexOf(u'/') + 1);
    const qsizetype query = name.indexOf(u'?');
    if (query > 0)
        name.truncate(query);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'\\')
        || name.contains(u'/'))
        return hashOf(address, 32) + QStringLiteral(".png"); // the writer saves pictures only as png or jpg
    // Servers often name every picture of a kind alike ("…/101/logo.png", "…/102/logo.png"), so
    // the readable segment alone never tells two addresses apart.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString tag = u'-' + hashOf(address, 12);
    // "logo.png" becomes "logo-<hash>.png"; a name with no dot, or only a leading one, gets the
    // tag at its end.
    if (dot > 0)
        name.insert(dot, tag);
    else
        name += tag;
    return name;
}

QString ImageCachePath::resolve(const QString &remoteAddress, const QString &downloadAddress, const ImageCacheFolder &cache)
{
    if (!cache.enabled)
        return remoteAddress.isNull() ? QStringLiteral("") : remoteAddress;
    if (m_round != cache.round) {
        m_path.clear();
        m_round = cache.round;
    }
    // The remembered path is returned without looking at the addresses, so call forget() when they
    // change. Misses are not remembered, so a later download is found.
    if (!m_path.isEmpty())
        return m_path;
    if (remoteAddress.isEmpty())
        return QStringLiteral("");
    const QString path = QDir(cache.folder).filePath(fileName(downloadAddress));
    if (QFileInfo(path).isFile()) {
        m_path = QDir::toNativeSeparators(path);
        return m_path;
    }
    return downloadAddress;
}
