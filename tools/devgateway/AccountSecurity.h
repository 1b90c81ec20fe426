#pragma once

#include <QByteArray>
#include <QString>

// Passwords, session ids and one-time codes of the development gateway.
namespace accountsecurity {

// Must run once before anything else here; false when libsodium can't start.
bool initialise();

// Argon2id in libsodium's self-describing text form ("$argon2id$..."); empty on failure.
QByteArray hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QByteArray &storedHash);

// A session id or hand-over token: 32 random bytes as lowercase hex.
QString randomToken();
// A one-time login code of the given number of decimal digits, uniformly drawn.
QString randomDigits(int count);
// What the database keeps of a token or code: its BLAKE2b hash as hex, never the token itself.
QString tokenHash(const QString &token);

// The user-name rule of the sign-in forms: 1 to 12 characters of a-z, A-Z, 0-9 and "_".
bool isValidUsername(const QString &username);
// The e-mail rule of the sign-up form: something before one at sign; no spaces, quotes,
// brackets or control characters.
bool isValidEmail(const QString &email);

} // namespace accountsecurity
