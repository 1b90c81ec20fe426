/*
 * Keeps values in a map and logs writes and saves; save stores nothing itself and returns what the
 * test set.
 */
#include "platform/FakeNativeDefaults.h"

#include <QJsonDocument>
#include <QJsonValue>

void FakeNativeDefaults::record(const QString &call)
{
    calls.append(call);
    if (recorder)
        recorder(QStringLiteral("defaults.") + call);
}

void FakeNativeDefaults::changeExternally(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    // Sent after the insert, so a listener that reads the key back gets the new value.
    dispatchEvent(CHANGED, QVariantMap{{QStringLiteral("key"), key}});
}

bool FakeNativeDefaults::save()
{
    record(QStringLiteral("save"));
    return saveSucceeds;
}

void FakeNativeDefaults::writeValue(const QString &key, const QVariant &value)
{
    // Booleans are spelled out because QJsonDocument takes only an array or object at the top:
    // true under "a" logs set(a,true).
    const QString shown = value.typeId() == QMetaType::Bool
                              ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                              : QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    record(QStringLiteral("set(%1,%2)").arg(key, shown));
    m_values.insert(key, value);
}
