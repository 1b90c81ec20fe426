#pragma once

#include "core/EventDispatcher.h"

// The current user, signed in or not. This first form holds only what start-up needs: whether
// someone is signed in, the session id, and the change notice.
class TeskUser : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString USER_DATA_UPDATED = QStringLiteral("user_data_updated");

    explicit TeskUser(QObject *parent = nullptr);

    bool loggedIn() const { return !m_sessionID.isEmpty(); }
    QString sessionID() const { return m_sessionID; }
    void setSessionID(const QString &sessionID);

private:
    QString m_sessionID;
};
