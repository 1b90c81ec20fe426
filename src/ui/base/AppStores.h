#pragma once

#include <QString>
#include <QVariant>

class AMFLoader;
class QRStore;
class TeskDB;
class TeskUser;

// The stores and the client as the application holds them at the moment of asking, its
// application data store, and the two changes it makes to them on a user's behalf.
class AppStores
{
public:
    virtual TeskDB *database() const = 0;
    virtual TeskUser *user() const = 0;
    virtual QRStore *qrStore() const = 0;
    virtual AMFLoader *amfLoader() const = 0;

    virtual QVariant getApplicationData(const QString &key) = 0;
    virtual void setApplicationData(const QString &key, const QVariant &value, bool flushData) = 0;
    // New, empty texture caches with the limits of the ones they replace.
    virtual void replaceTextureCaches() = 0;
    // Signs the user out on this device only.
    virtual void signOutLocally() = 0;

protected:
    ~AppStores() = default;
};
