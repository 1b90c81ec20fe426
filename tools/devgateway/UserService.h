#pragma once

#include "GatewayCall.h"

#include <functional>

class GatewayDatabase;

// Who is calling: the session named by the "app" header, when it is one we issued.
struct SessionState
{
    bool present = false; // the header names a session
    bool valid = false;   // ... and it is live
    qint64 userId = 0;
    QString tokenHash;
};

// The "TeskUser" service: accounts, sessions, one-time codes, Apple sign-in (development form),
// profile, avatar, and the server copy of each user's collection.
class UserService
{
public:
    using Log = std::function<void(const QString &line)>;

    UserService(GatewayDatabase &db, std::function<QString()> baseUrl, Log log);

    SessionState resolveSession(const QString &sessionId, qint64 now);

    MethodResult login(const Arguments &args, qint64 now);
    MethodResult registerUser(const Arguments &args, qint64 now);
    MethodResult requestResetCode(const Arguments &args, qint64 now);
    MethodResult loginWithCode(const Arguments &args, qint64 now);
    MethodResult signInWithApple(const Arguments &args, const SessionState &session, qint64 now);
    MethodResult registerWithApple(const Arguments &args, qint64 now);
    MethodResult logout(const SessionState &session);
    MethodResult updateProfile(const Arguments &args, const SessionState &session);
    MethodResult uploadAvatar(const Arguments &args, const SessionState &session);
    MethodResult deleteAccount(const Arguments &args, const SessionState &session);
    MethodResult updateCollection(const Arguments &args, const SessionState &session, qint64 now);
    MethodResult syncCollection(const Arguments &args, const SessionState &session, qint64 now);
    MethodResult clearCollection(const Arguments &args, const SessionState &session, qint64 now);

    // The user record as the app reads it; empty when there is no such user.
    QVariantMap userRow(qint64 userId);

    // Apple authorisation codes of the desktop stand-in: this prefix, then 1 to 64 of
    // [A-Za-z0-9._-], which names the Apple account.
    static constexpr const char *devAppleCodePrefix = "dev-apple:";
    static constexpr qint64 sessionLifetime = 90 * 86400;
    static constexpr qint64 codeLifetime = 15 * 60;
    static constexpr int codeAttempts = 5;
    static constexpr qint64 appleTokenLifetime = 10 * 60;
    static constexpr qsizetype maxAvatarBytes = 4 * 1024 * 1024;

private:
    MethodResult signedIn(qint64 userId, qint64 now);
    qint64 userIdByName(const QString &username);
    bool passwordMatches(qint64 userId, const QString &password);
    qint64 cardSet(qint64 cardId);
    QVariantMap collectionObject(qint64 userId, qint64 now);

    GatewayDatabase &m_db;
    std::function<QString()> m_baseUrl;
    Log m_log;
};
