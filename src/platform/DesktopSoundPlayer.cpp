/*
 * Turns sound names into WAV files under the application directory and plays them by number. load
 * returns the effect's index in m_effects, and as effects are not removed, an id stays valid for
 * the player's lifetime.
 */
#include "platform/DesktopSoundPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

DesktopSoundPlayer::DesktopSoundPlayer(const QString &appDir)
    : m_appDir(appDir)
{
}

DesktopSoundPlayer::~DesktopSoundPlayer() = default;

QString DesktopSoundPlayer::playableTwin(const QString &path)
{
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A dot counts only after the last slash: "a.b/beep" has its dot at 1 and slash at 3, so it
    // becomes "a.b/beep.wav".
    return (dot > slash ? path.left(dot) : path) + QStringLiteral(".wav");
}

int DesktopSoundPlayer::load(const QString &path)
{
    const QString file = QDir(m_appDir).filePath(playableTwin(path));
    if (!QFileInfo(file).isFile()) {
        qWarning("DesktopSoundPlayer: no sound at %s", qPrintable(file));
        // play() ignores this id, so callers may pass it on unchecked.
        return -1;
    }
    auto *effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(file));
    m_effects.push_back(effect);
    return int(m_effects.size()) - 1;
}

void DesktopSoundPlayer::play(int id)
{
    if (id < 0 || id >= int(m_effects.size()))
        return;
    m_effects[size_t(id)]->play();
}
