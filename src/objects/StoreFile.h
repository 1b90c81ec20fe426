#pragma once

#include <QJsonDocument>
#include <QString>

// The user's own files (codes, collections): read whole, written atomically, and a file that
// exists but cannot be read is moved aside rather than ever being written over.
class StoreFile
{
public:
    enum class State { Missing, Read, MovedAside, Blocked };

    struct ReadResult
    {
        State state = State::Missing;
        QJsonDocument document;
        QString movedTo; // where an unreadable file went
    };

    StoreFile() = delete;

    // Reads path; a file whose content is no JSON value of the wanted kind (array or object)
    // goes to "<path>.unreadable.<Unix seconds>" (Blocked when even that fails).
    static ReadResult readJson(const QString &path, bool wantArray);
    // Writes through a temporary file and a rename; false when the old file stays.
    static bool writeJson(const QString &path, const QJsonDocument &document);
    // Moves a file out of the way under the ".unreadable" name; false when it is still there.
    static bool moveAside(const QString &path, QString *movedTo = nullptr);
};
