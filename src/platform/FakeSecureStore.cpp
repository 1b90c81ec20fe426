/*
 * Keeps secrets in a hash and logs the key of each write, refused ones included.
 */
#include "platform/FakeSecureStore.h"

bool FakeSecureStore::setSecret(const QString &key, const QString &value)
{
    calls << QStringLiteral("setSecret(%1)").arg(key);
    if (!writesSucceed)
        return false;
    if (value.isEmpty())
        values.remove(key);
    else
        values.insert(key, value);
    return true;
}
