#pragma once

#include "platform/SoundPlayer.h"

#include <QObject>

#include <memory>
#include <vector>

class QSoundEffect;

// Plays through QSoundEffect, which takes uncompressed audio only: a named file is played from
// its WAV twin beside it ("audio/scan-beep.mp3" from "audio/scan-beep.wav").
class DesktopSoundPlayer : public QObject, public SoundPlayer
{
public:
    explicit DesktopSoundPlayer(const QString &appDir);
    ~DesktopSoundPlayer() override;

    int load(const QString &path) override;
    void play(int id) override;

    // The file actually played for a named sound.
    static QString playableTwin(const QString &path);

private:
    QString m_appDir;
    std::vector<QSoundEffect *> m_effects;
};
