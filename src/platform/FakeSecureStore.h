#pragma once

#include "platform/SecureStore.h"

#include <QHash>
#include <QStringList>

// Test double: secrets in memory. Records writes by key only ("setSecret(sessionid)"), never
// the values; a store can be made to refuse writes.
class FakeSecureStore : public SecureStore
{
public:
    QStringList calls;
    bool writesSucceed = true;
    QHash<QString, QString> values;

    QString secret(const QString &key) override { return values.value(key); }
    bool setSecret(const QString &key, const QString &value) override;
};
