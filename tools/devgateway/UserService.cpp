/*
 * Answers account and card collection calls from SQL tables. Sign-in by password, one-time code or
 * Apple code, and both kinds of registration, end in signedIn, which creates a session; the client
 * receives the token, the table only its hash, and resolveSession maps a token back to its user.
 * Handlers that need a session check the shape of their arguments before it. An unknown Apple ID
 * takes two calls: signInWithApple issues a short-lived token, and registerWithApple trades it for
 * an account. Collection rows are marked as not owned instead of being deleted, so that other
 * devices can learn of removals.
 */
#include "UserService.h"

#include "AccountSecurity.h"
#include "GatewayDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString wrongCredentials = QStringLiteral("Incorrect user name or password");
const QString wrongPassword = QStringLiteral("Incorrect password");
const QString badUsername = QStringLiteral("User names are 1 to 12 letters, digits or underscores");
const QString badEmail = QStringLiteral("Please enter a valid e-mail address");
const QString usernameTaken = QStringLiteral("That user name is already taken");
const QString emailTaken = QStringLiteral("An account with that e-mail address already exists");
const QString codeInvalid = QStringLiteral("That code is not valid");
const QString codeExpired = QStringLiteral("That code has expired. Please request a new one");

// Accepts the development prefix followed by 1 to 64 of the listed characters, and returns an
// empty string for anything else. The prefix followed by "test1" gives "dev.test1". The prefix is
// escaped so that its characters match literally.
QString appleIdFromCode(const QString &code)
{
    static const QRegularExpression form(QStringLiteral("^%1([A-Za-z0-9._-]{1,64})$")
                                             .arg(QRegularExpression::escape(QLatin1String(UserService::devAppleCodePrefix))));
    const auto match = form.match(code);
    return match.hasMatch() ? QStringLiteral("dev.") + match.captured(1) : QString();
}

} // namespace

UserService::UserService(GatewayDatabase &db, std::function<QString()> baseUrl, Log log)
    : m_db(db)
    , m_baseUrl(std::move(baseUrl))
    , m_log(std::move(log))
{
}

// Tells three cases apart: no id sent (present is false), an id that opens no session (present but
// not valid), and a valid session with its user.
SessionState UserService::resolveSession(const QString &sessionId, qint64 now)
{
    SessionState state;
    if (sessionId.isEmpty())
        return state;
    state.present = true;
    // Such an id is never hashed or looked up. The hash stays empty, which logout takes to mean
    // that there is nothing to delete.
    if (sessionId.size() > 128)
        return state;
    state.tokenHash = accountsecurity::tokenHash(sessionId);
    // The join makes a session count only while its user exists. The comparison is strict, so a
    // session whose expiry equals the current second is already over.
    m_db.select(QStringLiteral("SELECT s.user_id FROM sessions s JOIN users u ON u.id = s.user_id"
                               " WHERE s.token_hash = ? AND s.expires > ?"),
                {state.tokenHash, now}, [&](const QSqlQuery &q) {
                    state.userId = q.value(0).toLongLong();
                    state.valid = true;
                });
    return state;
}

// Builds the user object sent to the client, or an empty map when the id has no row. A missing
// Apple ID goes out as null, not as an empty string.
QVariantMap UserService::userRow(qint64 userId)
{
    QVariantMap row;
    m_db.select(QStringLiteral("SELECT id, username, email, appleid, date_registered, avatar_version FROM users WHERE id = ?"),
                {userId}, [&](const QSqlQuery &q) {
                    // The version is part of the picture's address: user 7 at version 3 gets
                    // "/avatars/7-3.png", and the next upload leads to a new address, so a cached
                    // old picture is not shown in its place. Version 0 means no picture and gives
                    // an empty string.
                    const int avatar = q.value(5).toInt();
                    row = {
                        {QStringLiteral("userid"), q.value(0).toLongLong()},
                        {QStringLiteral("username"), q.value(1).toString()},
                        {QStringLiteral("email"), q.value(2).toString()},
                        {QStringLiteral("avatar_url"),
                         avatar > 0 ? m_baseUrl() + QStringLiteral("/avatars/%1-%2.png").arg(userId).arg(avatar) : QString()},
                        {QStringLiteral("register_date"), q.value(4).toLongLong()},
                        {QStringLiteral("is_confirmed"), 1},
                        {QStringLiteral("is_banned"), 0},
                        {QStringLiteral("can_change_username"), 0},
                        {QStringLiteral("fbuid"), QVariant::fromValue(nullptr)},
                        {QStringLiteral("appleid"), q.value(3).isNull() ? QVariant::fromValue(nullptr) : QVariant(q.value(3).toString())},
                    };
                });
    return row;
}

// Last step of every sign-in and registration. The plain token exists only in this answer; what is
// stored is its hash, so the token cannot be read back from the table later.
MethodResult UserService::signedIn(qint64 userId, qint64 now)
{
    const QString session = accountsecurity::randomToken();
    if (!m_db.exec(QStringLiteral("INSERT INTO sessions VALUES (?, ?, ?, ?)"),
                   {accountsecurity::tokenHash(session), userId, now, now + sessionLifetime}))
        return MethodResult::failed(QStringLiteral("Could not sign in right now"));
    QVariantMap answer{{QStringLiteral("user"), userRow(userId)}, {QStringLiteral("sessionid"), session}};
    // The stored collection comes with the sign-in, so a new device shows it at once.
    const QVariantMap collection = collectionObject(userId, now);
    // The "collection" key is left out when no card is owned, which includes a collection whose
    // cards have all been removed.
    if (!collection.value(QStringLiteral("cards")).toMap().isEmpty())
        answer.insert(QStringLiteral("collection"), collection);
    return MethodResult::ok(answer);
}

// Returns 0 when there is no such user; callers test for that value.
qint64 UserService::userIdByName(const QString &username)
{
    return m_db.scalar(QStringLiteral("SELECT id FROM users WHERE username = ?"), {username}).toLongLong();
}

bool UserService::passwordMatches(qint64 userId, const QString &password)
{
    const QByteArray hash = m_db.scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = ?"), {userId})
                                .toString()
                                .toLatin1();
    return accountsecurity::verifyPassword(password, hash);
}

MethodResult UserService::login(const Arguments &args, qint64 now)
{
    QString username, password;
    if (args.size() != 2 || !args.string(0, &username) || !args.string(1, &password))
        return MethodResult::badArguments();
    // A malformed name becomes user 0 without a lookup. Malformed name, unknown name and wrong
    // password all get the same reply, so the reply does not tell which of them was wrong.
    const qint64 userId = accountsecurity::isValidUsername(username) ? userIdByName(username) : 0;
    if (userId == 0 || !passwordMatches(userId, password))
        return MethodResult::failed(wrongCredentials);
    return signedIn(userId, now);
}

// Reports the first problem found, in the order user name, e-mail, password, name taken, e-mail
// taken. The password is hashed only after all of these have passed.
MethodResult UserService::registerUser(const Arguments &args, qint64 now)
{
    QString username, email, password;
    if (args.size() != 3 || !args.string(0, &username) || !args.string(1, &email) || !args.string(2, &password))
        return MethodResult::badArguments();
    if (!accountsecurity::isValidUsername(username))
        return MethodResult::failed(badUsername);
    if (!accountsecurity::isValidEmail(email) || email.size() > 254)
        return MethodResult::failed(badEmail);
    if (password.isEmpty())
        return MethodResult::failed(QStringLiteral("Please enter a password"));
    if (userIdByName(username) != 0)
        return MethodResult::failed(usernameTaken);
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?"), {email}).toInt() > 0)
        return MethodResult::failed(emailTaken);
    const QByteArray hash = accountsecurity::hashPassword(password);
    // An empty hash means that hashing failed; the insert is then skipped, so no account is
    // created with it.
    if (hash.isEmpty()
        || !m_db.exec(QStringLiteral("INSERT INTO users (username, email, password_hash, date_registered) VALUES (?, ?, ?, ?)"),
                      {username, email, QString::fromLatin1(hash), now}))
        return MethodResult::failed(QStringLiteral("Could not create the account right now"));
    // The new id is read while the arguments are prepared, before signedIn inserts a session row
    // and thereby changes the last insert id.
    return signedIn(m_db.lastInsertId(), now);
}

MethodResult UserService::requestResetCode(const Arguments &args, qint64 now)
{
    QString username, email;
    if (args.size() != 2 || !args.string(0, &username) || !args.string(1, &email))
        return MethodResult::badArguments();
    // Exactly one of the two must be filled in: the comparison is true when both are empty and
    // also when both are given.
    if (username.isEmpty() == email.isEmpty())
        return MethodResult::failed(QStringLiteral("Enter your user name or your e-mail address"));
    // The e-mail is never empty when it is looked up here. That matters because registerWithApple
    // stores its accounts with an empty e-mail, and an empty search would find one of them.
    const qint64 userId = username.isEmpty()
        ? m_db.scalar(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email}).toLongLong()
        : userIdByName(username);
    if (userId == 0)
        return MethodResult::failed(QStringLiteral("No account was found for that user name or e-mail address"));
    // Read from the table because the caller may have given only the e-mail, while loginWithCode
    // needs the user name. The answer hands it back for that next call.
    const QString name = m_db.scalar(QStringLiteral("SELECT username FROM users WHERE id = ?"), {userId}).toString();
    const QString code = accountsecurity::randomDigits(6);
    // Only the hash of the code is stored. The closing 0 is the number of failed attempts, so a
    // newly requested code starts with all its guesses.
    if (!m_db.exec(QStringLiteral("INSERT OR REPLACE INTO login_codes VALUES (?, ?, ?, 0)"),
                   {userId, accountsecurity::tokenHash(code), now + codeLifetime}))
        return MethodResult::failed(QStringLiteral("Could not send a code right now"));
    // Development stand-in for the e-mail the real service would send.
    m_log(QStringLiteral("one-time login code for %1: %2 (valid for %3 minutes)").arg(name, code).arg(codeLifetime / 60));
    return MethodResult::ok({{QStringLiteral("username"), name}});
}

MethodResult UserService::loginWithCode(const Arguments &args, qint64 now)
{
    QString username, code;
    if (args.size() != 2 || !args.string(0, &username) || !args.string(1, &code))
        return MethodResult::badArguments();
    const qint64 userId = accountsecurity::isValidUsername(username) ? userIdByName(username) : 0;
    QString storedHash;
    qint64 expires = 0;
    int attempts = 0;
    bool found = false;
    m_db.select(QStringLiteral("SELECT code_hash, expires, attempts FROM login_codes WHERE user_id = ?"), {userId},
                [&](const QSqlQuery &q) {
                    storedHash = q.value(0).toString();
                    expires = q.value(1).toLongLong();
                    attempts = q.value(2).toInt();
                    found = true;
                });
    // An unknown user and a user without a pending code get the same reply as a wrong code.
    if (userId == 0 || !found)
        return MethodResult::failed(codeInvalid);
    // A code is good only before its expiry second. The expired row is deleted, so a second try
    // reports an invalid code instead of an expired one.
    if (expires <= now) {
        m_db.exec(QStringLiteral("DELETE FROM login_codes WHERE user_id = ?"), {userId});
        return MethodResult::failed(codeExpired);
    }
    // The attempts value holds the failures before this one. With a limit of 3, for example, the
    // first two wrong codes raise it to 1 and 2; the third finds 2 + 1 >= 3 and deletes the row,
    // after which even the right code is refused.
    if (accountsecurity::tokenHash(code) != storedHash) {
        // A few guesses at most: a six-digit code must not be found by trying them all.
        if (attempts + 1 >= codeAttempts)
            m_db.exec(QStringLiteral("DELETE FROM login_codes WHERE user_id = ?"), {userId});
        else
            m_db.exec(QStringLiteral("UPDATE login_codes SET attempts = attempts + 1 WHERE user_id = ?"), {userId});
        return MethodResult::failed(codeInvalid);
    }
    // The code is used up before the session is made, so it stays spent even if signedIn then
    // fails.
    m_db.exec(QStringLiteral("DELETE FROM login_codes WHERE user_id = ?"), {userId});
    return signedIn(userId, now);
}

// One code can lead three ways: with link set, the Apple ID is attached to the signed-in account;
// without it, a known ID signs its owner in, and an unknown one gets a token for
// registerWithApple. The link argument may be left out and then counts as false.
MethodResult UserService::signInWithApple(const Arguments &args, const SessionState &session, qint64 now)
{
    QString code;
    bool link = false;
    if (args.size() < 1 || args.size() > 2 || !args.string(0, &code) || (args.size() == 2 && !args.boolean(1, &link)))
        return MethodResult::badArguments();
    const QString appleId = appleIdFromCode(code);
    if (appleId.isEmpty())
        return MethodResult::failed(QStringLiteral("This Apple authorisation could not be verified"));
    const qint64 owner = m_db.scalar(QStringLiteral("SELECT id FROM users WHERE appleid = ?"), {appleId}).toLongLong();
    if (link) {
        if (!session.valid)
            return MethodResult::needsSession();
        // An ID that already belongs to this same account passes and is simply written again.
        // Linking another ID replaces the one the account had.
        if (owner != 0 && owner != session.userId)
            return MethodResult::failed(QStringLiteral("That Apple ID is already linked to another account"));
        if (!m_db.exec(QStringLiteral("UPDATE users SET appleid = ? WHERE id = ?"), {appleId, session.userId}))
            return MethodResult::failed(QStringLiteral("Could not link the Apple ID right now"));
        return MethodResult::ok({{QStringLiteral("appleid"), appleId}});
    }
    if (owner != 0)
        return signedIn(owner, now);
    const QString token = accountsecurity::randomToken();
    // Expired tokens are cleared whenever a new one is issued; registerWithApple itself only
    // ignores them.
    m_db.exec(QStringLiteral("DELETE FROM apple_tokens WHERE expires <= ?"), {now});
    m_db.exec(QStringLiteral("INSERT INTO apple_tokens VALUES (?, ?, ?)"),
              {accountsecurity::tokenHash(token), appleId, now + appleTokenLifetime});
    // Sent as a failure that carries data: the client recognises the text "NEW_USER", and the
    // value under "refresh_token" is what registerWithApple takes as its first argument.
    return MethodResult::failed(QStringLiteral("NEW_USER"), {{QStringLiteral("refresh_token"), token}});
}

MethodResult UserService::registerWithApple(const Arguments &args, qint64 now)
{
    QString token, username;
    if (args.size() != 2 || !args.string(0, &token) || !args.string(1, &username))
        return MethodResult::badArguments();
    QString appleId;
    m_db.select(QStringLiteral("SELECT appleid FROM apple_tokens WHERE token_hash = ? AND expires > ?"),
                {accountsecurity::tokenHash(token), now}, [&](const QSqlQuery &q) { appleId = q.value(0).toString(); });
    // An unknown token, one already used and one past its expiry look the same here, since none of
    // them yields a row.
    if (appleId.isEmpty())
        return MethodResult::failed(QStringLiteral("Your Apple sign-in has expired. Please try again"));
    // A refused or taken name leaves the token in place, so the user can try another name with it
    // until it expires.
    if (!accountsecurity::isValidUsername(username))
        return MethodResult::failed(badUsername);
    if (userIdByName(username) != 0)
        return MethodResult::failed(usernameTaken);
    if (!m_db.exec(QStringLiteral("INSERT INTO users (username, email, appleid, date_registered) VALUES (?, '', ?, ?)"),
                   {username, appleId, now}))
        return MethodResult::failed(QStringLiteral("Could not create the account right now"));
    // Fetched before signedIn adds its session row. The token is deleted only now that the account
    // exists, so a failed insert does not cost the user the authorisation.
    const qint64 userId = m_db.lastInsertId();
    m_db.exec(QStringLiteral("DELETE FROM apple_tokens WHERE token_hash = ?"), {accountsecurity::tokenHash(token)});
    return signedIn(userId, now);
}

// Reports success even without a session. An expired session can be removed too, because
// resolveSession fills in the hash before it knows whether the session is valid.
MethodResult UserService::logout(const SessionState &session)
{
    if (session.present && !session.tokenHash.isEmpty())
        m_db.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {session.tokenHash});
    return MethodResult::ok();
}

MethodResult UserService::updateProfile(const Arguments &args, const SessionState &session)
{
    QString email, password;
    bool keepPassword = false;
    // A boolean false in second place means that the password stays as it is; anything else must
    // be readable as a string and becomes the new password.
    const bool passwordIsFalse = args.boolean(1, &keepPassword) && !keepPassword;
    if (args.size() != 2 || !args.string(0, &email) || (!passwordIsFalse && !args.string(1, &password)))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    if (!accountsecurity::isValidEmail(email) || email.size() > 254)
        return MethodResult::failed(badEmail);
    // The user's own row is left out of the count, so saving the profile with an unchanged e-mail
    // is not refused as taken.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ? AND id <> ?"), {email, session.userId}).toInt() > 0)
        return MethodResult::failed(emailTaken);
    if (!passwordIsFalse && password.isEmpty())
        return MethodResult::failed(QStringLiteral("Please enter a password"));
    // Both updates belong to one transaction: if hashing or the password update fails, the false
    // result is meant to take the e-mail change back as well.
    const bool ok = m_db.transaction([&] {
        if (!m_db.exec(QStringLiteral("UPDATE users SET email = ? WHERE id = ?"), {email, session.userId}))
            return false;
        if (passwordIsFalse)
            return true;
        const QByteArray hash = accountsecurity::hashPassword(password);
        return !hash.isEmpty()
            && m_db.exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"), {QString::fromLatin1(hash), session.userId});
    });
    if (!ok)
        return MethodResult::failed(QStringLiteral("Could not update the account right now"));
    return MethodResult::ok({{QStringLiteral("message"), QStringLiteral("Your account has been updated")},
                             {QStringLiteral("user"), userRow(session.userId)}});
}

MethodResult UserService::uploadAvatar(const Arguments &args, const SessionState &session)
{
    QByteArray png;
    if (args.size() != 1 || !args.bytes(0, &png))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    QImage image;
    // The tests run from left to right, so the byte limit and the PNG signature are checked before
    // the decoder gets the data. A picture of exactly 4096 by 4096 still passes.
    if (png.size() > maxAvatarBytes || !png.startsWith("\x89PNG\r\n\x1a\n") || !image.loadFromData(png, "PNG")
        || image.width() > 4096 || image.height() > 4096)
        return MethodResult::failed(QStringLiteral("The picture could not be read"));
    // Stored re-encoded: only pixels are kept, nothing else that came in the file.
    QByteArray clean;
    QBuffer buffer(&clean);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The version is raised first and the second statement reads the raised value, so both tables
    // agree: from version 2, the user row and the stored picture both move to 3. userRow builds
    // the picture's address from that number.
    const bool ok = m_db.transaction([&] {
        return m_db.exec(QStringLiteral("UPDATE users SET avatar_version = avatar_version + 1 WHERE id = ?"), {session.userId})
            && m_db.exec(QStringLiteral("INSERT OR REPLACE INTO avatars VALUES (?, (SELECT avatar_version FROM users WHERE id = ?), ?)"),
                         {session.userId, session.userId, clean});
    });
    if (!ok)
        return MethodResult::failed(QStringLiteral("Could not store the picture right now"));
    return MethodResult::ok({{QStringLiteral("user"), userRow(session.userId)}});
}

// Asks for the password in addition to a valid session, so an open session alone does not suffice
// to delete the account.
MethodResult UserService::deleteAccount(const Arguments &args, const SessionState &session)
{
    QString password;
    if (args.size() != 1 || !args.string(0, &password))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    if (!passwordMatches(session.userId, password))
        return MethodResult::failed(wrongPassword);
    const qint64 id = session.userId;
    const bool ok = m_db.transaction([&] {
        // A table name cannot be bound as a parameter, so it is put into the text; the names come
        // only from this fixed list. Rows that refer to the user go first, the user row last, and
        // the first failure stops the loop.
        for (const char *table : {"sessions", "login_codes", "collections", "valuations", "avatars", "push_tokens"}) {
            if (!m_db.exec(QStringLiteral("DELETE FROM %1 WHERE user_id = ?").arg(QLatin1String(table)), {id}))
                return false;
        }
        return m_db.exec(QStringLiteral("DELETE FROM users WHERE id = ?"), {id});
    });
    if (!ok)
        return MethodResult::failed(QStringLiteral("Could not delete the account right now"));
    return MethodResult::ok();
}

// Looks the id up among cards and variants alike. An id found in neither gives -1, and callers
// test for a negative value, so a set numbered 0 would still count as found.
qint64 UserService::cardSet(qint64 cardId)
{
    const QVariant set = m_db.scalar(QStringLiteral("SELECT set_id FROM cards WHERE id = ? UNION ALL"
                                                    " SELECT set_id FROM variants WHERE id = ?"),
                                     {cardId, cardId});
    return set.isValid() ? set.toLongLong() : -1;
}

MethodResult UserService::updateCollection(const Arguments &args, const SessionState &session, qint64 now)
{
    QList<qint64> added, removed;
    double syncTime = 0;
    if (args.size() != 3 || !args.integerList(0, &added) || !args.integerList(1, &removed) || !args.number(2, &syncTime))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    QVariantList cardsAdded, cardsRemoved, newlyAdded, newlyRemoved;
    QSet<qint64> sent;
    const bool ok = m_db.transaction([&] {
        // Handles both lists with the same steps: added ids are stored with owned 1, removed ones
        // with 0. The added list runs first, so for an id in both lists the removal is written
        // last.
        for (const auto &[ids, owned, echo] : {std::tuple{&added, 1, &cardsAdded}, std::tuple{&removed, 0, &cardsRemoved}}) {
            for (const qint64 id : *ids) {
                // Remembered and echoed before the catalogue check, so the client sees every id it
                // sent acknowledged, including those that are not stored.
                sent.insert(id);
                echo->append(id);
                const qint64 set = cardSet(id);
                if (set < 0)
                    continue; // not a card of the catalogue: acknowledged, not kept
                if (!m_db.exec(QStringLiteral("INSERT OR REPLACE INTO collections VALUES (?, ?, ?, ?, ?)"),
                               {session.userId, id, set, owned, now}))
                    return false;
            }
        }
        return true;
    });
    if (!ok)
        return MethodResult::failed(QStringLiteral("Could not update the collection right now"));
    // Changes made elsewhere (another device) since this device last synced, that second included:
    // times are whole seconds, and a change in the very second of the last sync must not be missed.
    m_db.select(QStringLiteral("SELECT card_id, owned FROM collections WHERE user_id = ? AND changed >= ? ORDER BY card_id"),
                {session.userId, syncTime}, [&](const QSqlQuery &q) {
                    const qint64 id = q.value(0).toLongLong();
                    // The rows just written carry the current time and would normally match the
                    // query as well. Leaving them out keeps the client from being told of its own
                    // changes as if they came from elsewhere.
                    if (!sent.contains(id))
                        (q.value(1).toInt() == 1 ? newlyAdded : newlyRemoved).append(id);
                });
    return MethodResult::ok({{QStringLiteral("cardsAdded"), cardsAdded},
                             {QStringLiteral("cardsRemoved"), cardsRemoved},
                             {QStringLiteral("newlyAddedCards"), newlyAdded},
                             {QStringLiteral("newlyRemovedCards"), newlyRemoved}});
}

// Builds the collection in the form the client keeps it, from owned cards only; removed ones are
// absent. Quantity is always 1 and the notes are always empty, as the query reads neither from the
// table.
QVariantMap UserService::collectionObject(qint64 userId, qint64 now)
{
    QVariantMap cards;
    QVariantList setIds;
    m_db.select(QStringLiteral("SELECT card_id, set_id, changed FROM collections WHERE user_id = ? AND owned = 1 ORDER BY card_id"),
                {userId}, [&](const QSqlQuery &q) {
                    const qint64 set = q.value(1).toLongLong();
                    // The keys are card ids as text, so the map sorts them as text: "10" comes
                    // before "9", whatever order the query gives.
                    cards.insert(QString::number(q.value(0).toLongLong()),
                                 QVariantMap{{QStringLiteral("date"), q.value(2).toLongLong()},
                                             {QStringLiteral("setid"), set},
                                             {QStringLiteral("quantity"), 1},
                                             {QStringLiteral("notes"), QString()}});
                    // Lists each set once, in the order its first card appears: cards 9 and 10 of
                    // set 4 and card 12 of set 5 give [4, 5].
                    if (!setIds.contains(set))
                        setIds.append(set);
                });
    return {{QStringLiteral("last_saved"), now},
            {QStringLiteral("cards"), cards},
            {QStringLiteral("cardsAdded"), QVariantList()},
            {QStringLiteral("cardsRemoved"), QVariantList()},
            {QStringLiteral("setIDs"), setIds}};
}

MethodResult UserService::syncCollection(const Arguments &args, const SessionState &session, qint64 now)
{
    QVariantMap uploaded;
    if (args.size() != 1 || !args.map(0, &uploaded))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    // The merge is a union: every card owned here or in the upload stays owned.
    const QVariantMap cards = uploaded.value(QStringLiteral("cards")).toMap();
    const bool ok = m_db.transaction([&] {
        for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
            // Only the keys of the uploaded map are used, as card ids; the dates, quantities and
            // notes beneath them are not read. A key that is no number, or no known card, is
            // skipped without failing the merge.
            bool isNumber = false;
            const qint64 id = it.key().toLongLong(&isNumber);
            const qint64 set = isNumber ? cardSet(id) : -1;
            if (set < 0)
                continue;
            // A card already owned is left untouched and keeps its time, so other devices are not
            // told of it again. One that was removed earlier has owned 0 and is written anew as
            // owned, with the current time.
            const bool owned = m_db.scalar(QStringLiteral("SELECT owned FROM collections WHERE user_id = ? AND card_id = ?"),
                                           {session.userId, id}).toInt() == 1;
            if (!owned && !m_db.exec(QStringLiteral("INSERT OR REPLACE INTO collections VALUES (?, ?, ?, 1, ?)"),
                                     {session.userId, id, set, now}))
                return false;
        }
        return true;
    });
    if (!ok)
        return MethodResult::failed(QStringLiteral("Could not merge the collection right now"));
    // Read after the merge, so the client gets the complete union and can replace its own copy
    // with it.
    return MethodResult::ok({{QStringLiteral("updatedCollection"), collectionObject(session.userId, now)}});
}

// Needs the password as well as a session. Only rows still owned are changed, so earlier removals
// keep their own times, and a second call finds nothing left to mark and still succeeds.
MethodResult UserService::clearCollection(const Arguments &args, const SessionState &session, qint64 now)
{
    QString password;
    if (args.size() != 1 || !args.string(0, &password))
        return MethodResult::badArguments();
    if (!session.valid)
        return MethodResult::needsSession();
    if (!passwordMatches(session.userId, password))
        return MethodResult::failed(wrongPassword);
    // Kept as removals, so that other devices learn of them at their next update.
    if (!m_db.exec(QStringLiteral("UPDATE collections SET owned = 0, changed = ? WHERE user_id = ? AND owned = 1"),
                   {now, session.userId}))
        return MethodResult::failed(QStringLiteral("Could not reset the collection right now"));
    return MethodResult::ok();
}
