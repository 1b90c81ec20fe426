/*
 * Puts typed reads and change notices on top of the raw readValue and writeValue that a subclass
 * supplies.
 */
#include "platform/NativeDefaults.h"

#include <QVariantMap>

NativeDefaults::NativeDefaults(QObject *parent)
    : EventDispatcher(parent)
{
}

bool NativeDefaults::getBoolean(const QString &key) const
{
    const QVariant value = readValue(key);
    // The type is tested first because toBool() converts: a stored number 1 would otherwise read
    // as true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void NativeDefaults::setBoolean(const QString &key, bool value)
{
    writeValue(key, value);
    // Sent after writeValue returns and without comparing values, so rewriting the same value
    // notifies too.
    dispatchEvent(CHANGED, QVariantMap{{QStringLiteral("key"), key}});
}

QVariant NativeDefaults::getObject(const QString &key) const
{
    const QVariant value = readValue(key);
    const int type = value.typeId();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantList ? value : QVariant();
}

void NativeDefaults::setObject(const QString &key, const QVariant &value)
{
    writeValue(key, value);
    dispatchEvent(CHANGED, QVariantMap{{QStringLiteral("key"), key}});
}
