#include "objects/TeskUser.h"

TeskUser::TeskUser(QObject *parent)
    : EventDispatcher(parent)
{
}

void TeskUser::setSessionID(const QString &sessionID)
{
    m_sessionID = sessionID;
    dispatchEvent(USER_DATA_UPDATED);
}
