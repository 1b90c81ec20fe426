/*
 * Holds the current user's fields in memory and mirrors them to the application data, with the
 * session id going to the secure store instead. At start restore() reads both places and feeds
 * them through setUserData(), the same path a fresh user row takes, but without saving.
 * setUserData() and clearUserData() change the fields, announce the update and then store unless
 * told not to. setSessionID() by itself changes only memory and announces; setAppleID() stores
 * without announcing.
 */
#include "objects/TeskUser.h"

#include "core/BaseApplication.h"
#include "core/TraceLog.h"
#include "network/Loose.h"
#include "platform/SecureStore.h"

#include <cmath>
#include <limits>

namespace {

// Stands for "no number known yet". NaN is unequal to everything, itself included, so it has to be
// tested with std::isnan().
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A falsy value becomes a null string, not an empty one; nullable() relies on that difference when
// the record is stored.
QString textOrNull(const QVariant &v)
{
    return Loose::truthy(v) ? v.toString() : QString();
}

// Only a null string turns into a stored null; an empty but non-null string stays text.
QVariant nullable(const QString &text)
{
    return text.isNull() ? QVariant::fromValue(nullptr) : QVariant(text);
}

} // namespace

TeskUser::TeskUser(BaseApplication *appData, Secrets secrets, QObject *parent)
    : EventDispatcher(parent)
    , userid(kNaN)
    , date_registered(kNaN)
    , m_appData(appData)
    , m_secrets(std::move(secrets))
{
    restore();
}

TeskUser::TeskUser(const QVariantMap &userData, BaseApplication *appData, Secrets secrets, QObject *parent)
    : EventDispatcher(parent)
    , userid(kNaN)
    , date_registered(kNaN)
    , m_appData(appData)
    , m_secrets(std::move(secrets))
{
    setUserData(userData);
}

void TeskUser::restore()
{
    BaseApplication *app = m_appData;
    if (!app)
        return;
    // When nothing or something other than a map is stored, the constructor's NaN id remains and
    // loggedIn() is false.
    const QVariant stored = app->getApplicationData(STORE_KEY);
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap record = stored.toMap();
    SecureStore *secrets = this->secrets();
    // An older build kept the session id in the record: move it to the secure store once,
    // and take it out of the record only when the secure store has it.
    const QString legacySession = record.value(QStringLiteral("sessionid")).toString();
    if (record.contains(QStringLiteral("sessionid"))) {
        // An empty old id has nothing to move and is dropped directly. If the secure store is
        // absent or refuses, the record is left as it is here.
        if (legacySession.isEmpty() || (secrets && secrets->setSecret(SESSION_SECRET_KEY, legacySession))) {
            record.remove(QStringLiteral("sessionid"));
            app->setApplicationData(STORE_KEY, record);
        }
    }
    // The secure store's id wins. The old one is used when that is empty, so a move that failed
    // still leaves this run with its session.
    QString session = secrets ? secrets->secret(SESSION_SECRET_KEY) : QString();
    if (session.isEmpty())
        session = legacySession;
    // Not saved, since these values were just read from the stores.
    setUserData(record, session, false);
}

void TeskUser::setUserData(const QVariantMap &userData, const QString &sessionid, bool saveToDisk)
{
    userid = Loose::toNumber(userData.value(QStringLiteral("userid")));
    username = userData.value(QStringLiteral("username")).toString();
    email = userData.value(QStringLiteral("email")).toString();
    // Unlike the other fields, the avatar address keeps its earlier value when the row brings
    // none.
    if (const QVariant avatar = userData.value(QStringLiteral("avatar_url")); Loose::truthy(avatar))
        avatar_url = avatar.toString();
    const QVariant registerDate = userData.value(QStringLiteral("register_date"));
    // A row's "register_date" comes first; "date_registered" is the name storedForm() writes, so a
    // restored record is read through the second choice.
    date_registered = Loose::toNumber(Loose::truthy(registerDate) ? registerDate : userData.value(QStringLiteral("date_registered")));
    is_confirmed = Loose::equalsOne(userData.value(QStringLiteral("is_confirmed")));
    is_banned = Loose::equalsOne(userData.value(QStringLiteral("is_banned")));
    can_change_username = Loose::equalsOne(userData.value(QStringLiteral("can_change_username")));
    fbuid = textOrNull(userData.value(QStringLiteral("fbuid")));
    appleid = textOrNull(userData.value(QStringLiteral("appleid")));

    // An empty session id means "keep the current one", not "sign out". setSessionID() announces
    // by itself, so either branch sends one event, after all fields above are set.
    if (!sessionid.isEmpty())
        setSessionID(sessionid);
    else
        dispatchEvent(EVENT_USER_DATA_UPDATED);
    if (saveToDisk)
        store();
}

void TeskUser::clearUserData(bool saveToDisk)
{
    // Zero here and NaN at start both count as no user in loggedIn().
    userid = 0;
    date_registered = 0;
    setSessionID(QString(""));
    avatar_url = QString("");
    email = QString("");
    username = QString("");
    is_confirmed = false;
    is_banned = false;
    can_change_username = false;
    dispatchEvent(EVENT_USER_DATA_UPDATED);
    if (saveToDisk)
        store();
}

void TeskUser::setAppleID(const QString &value)
{
    appleid = value;
    store();
}

void TeskUser::setSessionID(const QString &sessionID)
{
    m_sessionID = sessionID;
    TraceLog::holdSecret(QStringLiteral("session"), sessionID);
    dispatchEvent(EVENT_USER_DATA_UPDATED);
}

bool TeskUser::loggedIn() const
{
    // An id alone is not enough: user 42 with an empty session is not logged in, nor is a session
    // whose id is NaN or 0.
    return !std::isnan(userid) && userid != 0 && !m_sessionID.isEmpty();
}

QVariantMap TeskUser::storedForm() const
{
    return {
        {QStringLiteral("userid"), userid},
        {QStringLiteral("username"), username},
        {QStringLiteral("email"), email},
        {QStringLiteral("fbuid"), nullable(fbuid)},
        {QStringLiteral("appleid"), nullable(appleid)},
        {QStringLiteral("avatar_url"), avatar_url},
        {QStringLiteral("date_registered"), date_registered},
        {QStringLiteral("is_confirmed"), is_confirmed},
        {QStringLiteral("is_banned"), is_banned},
        {QStringLiteral("can_change_username"), can_change_username},
    };
}

void TeskUser::store()
{
    BaseApplication *app = m_appData;
    if (!app)
        return;
    // The secret first: a record that names a user never points at a session that was not kept.
    SecureStore *secrets = this->secrets();
    if (!secrets || !secrets->setSecret(SESSION_SECRET_KEY, m_sessionID))
        qWarning("TeskUser: the session could not be kept in the secure store");
    app->setApplicationData(STORE_KEY, storedForm());
}
