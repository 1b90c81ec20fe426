/*
 * Applies what a remote answer, error or timeout means for the application as a whole. Each
 * handler first unwraps the event into an AMFLoaderEvent and ignores one that does not convert. An
 * answer then runs through a fixed order: clock, login alert, user record or bare session,
 * collection, sign-out. The order matters, as later steps ask user->loggedIn(), which the user
 * step may just have changed. The stores are fetched through AppStores in each call and not kept,
 * so a handler works on those of the moment.
 */
#include "GlobalAnswers.h"

#include "core/BaseApplication.h"
#include "core/ScreenNavigator.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "network/Loose.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "screens/TeskScreen.h"
#include "ui/base/AppNavigation.h"
#include "ui/base/AppStores.h"
#include "ui/base/PopUps.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"

#include <cmath>

GlobalAnswers::GlobalAnswers(AppStores &stores, PopUps &popUps, AppNavigation &navigation, Clock &clock)
    : m_stores(stores)
    , m_popUps(popUps)
    , m_navigation(navigation)
    , m_clock(clock)
{
}

double GlobalAnswers::serverTimeOffset(double now, double serverTime, double previous)
{
    // Written as a negation so that NaN also keeps the previous offset; `serverTime <= 0` would
    // let it through.
    if (!(serverTime > 0))
        return previous;
    // floor() rounds towards minus infinity: now 1000.5 against server 900 gives 100, but now 1000
    // against server 1100.5 gives -101.
    const double delta = std::floor(now - serverTime);
    // A difference of 59 or -59 becomes 0, while 60 and -60 are kept, so small clock drift does
    // not shift the application's time.
    return std::abs(delta) < 60 ? 0 : delta;
}

bool GlobalAnswers::isSignInMethod(const QString &method)
{
    // "register" is left out on purpose of the callers: onData() tests it separately, so a sign-up
    // can bring the upload prompt but not the account screen.
    static const QStringList methods = {QStringLiteral("login"), QStringLiteral("loginWithCode"),
                                        QStringLiteral("signInWithApple"), QStringLiteral("registerWithApple")};
    return methods.contains(method);
}

void GlobalAnswers::showAlert(const QString &message)
{
    m_popUps.showAlertWithTitle(QString(), message, {}, {});
}

void GlobalAnswers::onData(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    if (!e)
        return;
    // Done before anything looks at success, so a refused call corrects the clock too.
    m_clock.setTimeOffset(serverTimeOffset(TimeUtils::timestamp(), e->serverTime, m_clock.timeOffset()));

    TeskUser *user = m_stores.user();
    TeskDB *database = m_stores.database();
    const QString method = e->methodCalled;
    if (method == QLatin1String("login")) {
        // The loading overlay goes whether the login succeeded or not, and before the alert is
        // shown.
        m_popUps.setShowLoading(false);
        if (!e->success && !e->errorString.isEmpty())
            m_popUps.showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.login_failed")), e->errorString, {},
                                        {});
    }

    // Member by member: a large answer (a set answer) is never turned into Qt values here.
    const AnswerValue params = e->params;
    const QString sessionID = params.value(QStringLiteral("sessionid")).toString();
    if (params.contains(QStringLiteral("user"))) {
        TeskCollection *collection = database ? database->collection() : nullptr;
        // Counted before the user record and, further down, the collection are replaced; a later
        // count could be of the server's cards instead of those ticked on this device.
        const int cardsBefore = collection ? collection->numCardsInCollection() : 0;
        user->setUserData(params.value(QStringLiteral("user")).toMap(), sessionID);
        // A password sign-up offers the upload too: a newcomer's guest ticks would otherwise seem
        // lost, as the new account starts from its own empty collection.
        const bool signUp = method == QLatin1String("register");
        // With 5 local cards a successful login or sign-up prompts; with 0 there is nothing to
        // upload and no prompt appears.
        if ((isSignInMethod(method) || signUp) && user->loggedIn() && cardsBefore > 0)
            showUploadPrompt();
        if (isSignInMethod(method) && user->loggedIn()) {
            ScreenNavigator *nav = m_navigator;
            // The account screen follows only from a shallow stack (depth 0 or 1) and not over the
            // splash or the collection screen, so a user deeper in the application stays where
            // they are.
            if (nav && nav->depth() <= 1 && nav->activeScreenID() != TeskScreen::SCREEN_SPLASH
                && nav->activeScreenID() != TeskScreen::SCREEN_COLLECTION)
                m_navigation.showAccount();
        }
    } else if (!sessionID.isEmpty()) {
        // A session that comes without a user record: the header is renewed here as well, so that
        // the next call names the new session.
        user->setSessionID(sessionID);
        if (AMFLoader *client = m_stores.amfLoader())
            client->addHeader(QStringLiteral("app"), BaseApplication::appHeader(true, sessionID));
    }

    // The server's collection replaces the local one; the store writes it on its next change.
    if (params.contains(QStringLiteral("collection")) && user->loggedIn() && database)
        database->collection()->setCollectionData(params.value(QStringLiteral("collection")).toMap(), false);

    // Last of all steps, so a sign-out wins over a user record or collection carried by the same
    // answer.
    if (Loose::truthy(params.value(QStringLiteral("logout")))) {
        user->clearUserData();
        if (!e->errorString.isEmpty())
            showAlert(e->errorString);
    }
}

void GlobalAnswers::showUploadPrompt()
{
    const QString sync = LocaleLang::localize(QStringLiteral("settings.sync_collection"));
    const QString cancel = LocaleLang::localize(QStringLiteral("misc.cancel"));
    // The callback may run long after this call. It captures pointers to the stores and pop-ups
    // instead of this object, and the translated cancel label by value, because the answer arrives
    // as the label's text.
    m_popUps.showAlertWithTitle(sync + QLatin1Char('?'),
                                LocaleLang::localize(QStringLiteral("account.sync_collection_prompt")), {sync, cancel},
                                [stores = &m_stores, popUps = &m_popUps, cancel](const QString &label) {
                                    if (label == cancel) {
                                        popUps->showAlertWithTitle(
                                            QStringLiteral("Loading Collection"),
                                            QStringLiteral("You may need to restart the app if your collection does "
                                                           "not properly load initially"),
                                            {}, {});
                                        return;
                                    }
                                    // Fetched when the user answers, not when the prompt opened,
                                    // and checked as it may be gone by then.
                                    if (TeskDB *database = stores->database())
                                        database->syncCollection(true);
                                });
}

void GlobalAnswers::onError(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    if (!e)
        return;
    if (e->methodCalled == QLatin1String("login")) {
        m_popUps.setShowLoading(false);
        m_popUps.showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.login_failed")),
                                    e->errorString.isEmpty()
                                        ? LocaleLang::localize(QStringLiteral("account.login_error_unknown"))
                                        : e->errorString,
                                    {}, {});
    }
    // An error can carry a sign-out as well; unlike in onData(), no further alert is shown for it.
    if (Loose::truthy(e->params.value(QStringLiteral("logout"))))
        if (TeskUser *user = m_stores.user())
            user->clearUserData();
}

void GlobalAnswers::onTimeout(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    // Timeouts of other methods change nothing here.
    if (!e || e->methodCalled != QLatin1String("login"))
        return;
    m_popUps.setShowLoading(false);
    showAlert(LocaleLang::localize(QStringLiteral("account.login_timeout")));
}
