#include "objects/ImageCachePath.h"

#include "core/AppState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {
// Bumped by forgetAll(); a path remembered under an older value counts as forgotten. One
// counter instead of a listener per record keeps a large catalogue cheap.
quint32 g_generation = 1;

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
    if (dot > 0)
        name.insert(dot, tag);
    else
        name += tag;
    return name;
}

QString ImageCachePath::resolve(const QString &remoteAddress, const QString &downloadAddress, const QString &cacheDir)
{
    if (!AppState::CACHE_ENABLED)
        return remoteAddress.isNull() ? QStringLiteral("") : remoteAddress;
    if (m_generation != g_generation) {
        m_path.clear();
        m_generation = g_generation;
    }
    if (!m_path.isEmpty())
        return m_path;
    if (remoteAddress.isEmpty())
        return QStringLiteral("");
    const QString path = QDir(cacheDir).filePath(fileName(downloadAddress));
    if (QFileInfo(path).isFile()) {
        m_path = QDir::toNativeSeparators(path);
        return m_path;
    }
    return downloadAddress;
}

void ImageCachePath::forgetAll()
{
    ++g_generation;
}
