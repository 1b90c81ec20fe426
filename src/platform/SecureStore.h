#pragma once

#include <QString>

// Secrets of the app (the session id): kept where other programs and backups can't read them.
// Values are whole texts by key; the empty text means none. User-interface thread only.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // The value under the key, or "" when there is none.
    virtual QString secret(const QString &key) = 0;
    // Keeps the value ("" removes it); false when it could not be kept.
    virtual bool setSecret(const QString &key, const QString &value) = 0;
};
