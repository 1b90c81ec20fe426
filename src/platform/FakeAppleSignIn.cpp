/*
 * Answers from copies of code and error taken at the start, once the event loop runs; changing
 * them afterwards affects later starts only.
 */
#include "platform/FakeAppleSignIn.h"

#include <QMetaObject>

void FakeAppleSignIn::start(const QStringList &scopes)
{
    starts.append(scopes);
    const QString c = code;
    const QString e = error;
    QMetaObject::invokeMethod(this, [this, c, e] {
        if (!c.isEmpty())
            emit authorized(c);
        else if (!e.isEmpty())
            emit failed(e);
    }, Qt::QueuedConnection);
}
