#pragma once

#include "platform/NativeDefaults.h"

#include <QJsonObject>

// Desktop defaults: one JSON file in the app's storage ("NativeDefaults.json"), rewritten
// atomically on every write, so a kill never loses or tears it.
class DesktopNativeDefaults : public NativeDefaults
{
    Q_OBJECT

public:
    explicit DesktopNativeDefaults(const QString &storageDir, QObject *parent = nullptr);

    bool save() override;
    QString filePath() const { return m_path; }

protected:
    QVariant readValue(const QString &key) const override;
    void writeValue(const QString &key, const QVariant &value) override;

private:
    QString m_path;
    QJsonObject m_values;
    bool m_dirty = false;
};
