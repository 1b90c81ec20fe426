/*
 * Creates and checks password hashes, draws random tokens and codes, and tests the form of user
 * names and e-mail addresses. What hashPassword returns is the text verifyPassword later needs; a
 * token or code goes through tokenHash for storage and again for comparison. Nothing is kept
 * between calls except libsodium's own state, which initialise sets up.
 */
#include "AccountSecurity.h"

#include <sodium.h>

namespace accountsecurity {

bool initialise()
{
    // sodium_init gives 1 when it has already run and -1 on failure, so a repeated call still
    // counts as success.
    return sodium_init() >= 0;
}

QByteArray hashPassword(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // A fresh random salt goes into the text, so equal passwords give different hashes and can't
    // be compared as strings. The call fails when its working memory can't be had.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QByteArray(out);
}

bool verifyPassword(const QString &password, const QByteArray &storedHash)
{
    // A length below the limit leaves room for the closing zero that the check relies on and keeps
    // the copy inside the buffer.
    if (storedHash.isEmpty() || storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    memcpy(stored, storedHash.constData(), size_t(storedHash.size()));
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored, utf8.constData(), quint64(utf8.size())) == 0;
}

QString randomToken()
{
    QByteArray bytes(32, '\0');
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

QString randomDigits(int count)
{
    QString digits;
    digits.reserve(count);
    // Drawing below 10 directly avoids the bias of a remainder. Leading zeros stay, as the code is
    // text.
    for (int i = 0; i < count; ++i)
        digits.append(QChar(u'0' + char16_t(randombytes_uniform(10))));
    return digits;
}

QString tokenHash(const QString &token)
{
    const QByteArray utf8 = token.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    // There is no key or salt, so the same token gives the same 64 hex digits and can be looked up
    // by them.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(utf8.constData()),
                       quint64(utf8.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex());
}

bool isValidUsername(const QString &username)
{
    if (username.isEmpty() || username.size() > 12)
        return false;
    for (const QChar c : username) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool isValidEmail(const QString &email)
{
    // Plain addresses only: something before one at sign, and no spaces, quotes, brackets or
    // control characters anywhere.
    const qsizetype at = email.indexOf(u'@');
    // Zero means nothing stands before the sign and -1 means there is none.
    if (at <= 0 || email.indexOf(u'@', at + 1) >= 0)
        return false;
    for (const QChar c : email) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7f || c.isSpace() || c.category() == QChar::Other_Control
            || QStringView(u"\"'<>()[],;:\\`").contains(c))
            return false;
    }
    return true;
}

} // namespace accountsecurity
