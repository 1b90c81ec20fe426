#pragma once

#include <QString>

// Short sounds of the application directory, loaded once and played by id.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // An id for the sound, or -1 when it cannot be loaded.
    virtual int load(const QString &path) = 0;
    // Nothing for -1 or an unknown id.
    virtual void play(int id) = 0;
};
