#pragma once

#include "platform/NativeDefaults.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>

// Test double: an in-memory store that records writes and saves ("setBoolean(key,true)",
// "save"), can be preset without notices, and can play a change made outside the app.
class FakeNativeDefaults : public NativeDefaults
{
    Q_OBJECT

public:
    using NativeDefaults::NativeDefaults;

    QStringList calls;
    std::function<void(const QString &)> recorder;
    bool saveSucceeds = true;

    // Preset a value as if stored by an earlier run: no notice, not recorded.
    void preset(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    // A change made outside the app (the device's settings): stored, then announced.
    void changeExternally(const QString &key, const QVariant &value);
    QVariantMap values() const { return m_values; }

    bool save() override;

protected:
    QVariant readValue(const QString &key) const override { return m_values.value(key); }
    void writeValue(const QString &key, const QVariant &value) override;

private:
    void record(const QString &call);

    QVariantMap m_values;
};
