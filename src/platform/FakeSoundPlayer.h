#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Test double: loads every path not listed in `missing`, and records the path of every play.
class FakeSoundPlayer : public SoundPlayer
{
public:
    QStringList missing;
    QStringList loaded;
    QStringList played;

    int load(const QString &path) override
    {
        if (missing.contains(path))
            return -1;
        loaded << path;
        return int(loaded.size()) - 1;
    }
    void play(int id) override
    {
        if (id >= 0 && id < loaded.size())
            played << loaded.at(id);
    }
};
