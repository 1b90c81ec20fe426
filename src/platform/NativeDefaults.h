#pragma once

#include "core/EventDispatcher.h"

#include <QString>
#include <QVariant>

// The platform's per-application defaults store (the device's own settings for the app):
// booleans and objects by key, with a change notice on every write.
// Listeners of CHANGED get {"key": the key written}; the notice comes synchronously, from
// inside the write, the app's own writes included.
class NativeDefaults : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString CHANGED = QStringLiteral("defaults:changed");

    explicit NativeDefaults(QObject *parent = nullptr);

    // A key never written (or holding something else) reads as false.
    bool getBoolean(const QString &key) const;
    void setBoolean(const QString &key, bool value);
    // An object (map or list); null when never written.
    QVariant getObject(const QString &key) const;
    void setObject(const QString &key, const QVariant &value);
    // Makes every write so far durable; false when that failed.
    virtual bool save() = 0;

protected:
    virtual QVariant readValue(const QString &key) const = 0;
    virtual void writeValue(const QString &key, const QVariant &value) = 0;
};
