#include "GlobalAnswers.h"

#include "core/ScreenNavigator.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "network/Loose.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "screens/TeskScreen.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"

#include <cmath>

GlobalAnswers::GlobalAnswers(Shell shell)
    : m_shell(std::move(shell))
{
}

double GlobalAnswers::serverTimeOffset(double now, double serverTime, double previous)
{
    if (!(serverTime > 0))
        return previous;
    const double delta = std::floor(now - serverTime);
    return std::abs(delta) < 60 ? 0 : delta;
}

bool GlobalAnswers::isSignInMethod(const QString &method)
{
    static const QStringList methods = {QStringLiteral("login"), QStringLiteral("loginWithCode"),
                                        QStringLiteral("signInWithApple"), QStringLiteral("registerWithApple")};
    return methods.contains(method);
}

void GlobalAnswers::showAlert(const QString &message)
{
    m_shell.showAlertWithTitle(QString(), message, {}, {});
}

void GlobalAnswers::onData(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    if (!e)
        return;
    m_shell.setTimeOffset(serverTimeOffset(TimeUtils::timestamp(), e->serverTime, m_shell.timeOffset()));

    TeskUser *user = m_shell.user();
    TeskDB *database = m_shell.database();
    const QString method = e->methodCalled;
    if (method == QLatin1String("login")) {
        m_shell.setShowLoading(false);
        if (!e->success && !e->errorString.isEmpty())
            m_shell.showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.login_failed")), e->errorString, {},
                                       {});
    }

    // Member by member: a large answer (a set answer) is never turned into Qt values here.
    const AnswerValue params = e->params;
    const QString sessionID = params.value(QStringLiteral("sessionid")).toString();
    if (params.contains(QStringLiteral("user"))) {
        TeskCollection *collection = database ? database->collection() : nullptr;
        const int cardsBefore = collection ? collection->numCardsInCollection() : 0;
        user->setUserData(params.value(QStringLiteral("user")).toMap(), sessionID);
        // A password sign-up offers the upload too: a newcomer's guest ticks would otherwise seem
        // lost, as the new account starts from its own empty collection.
        const bool signUp = method == QLatin1String("register");
        if ((isSignInMethod(method) || signUp) && user->loggedIn() && cardsBefore > 0)
            showUploadPrompt();
        if (isSignInMethod(method) && user->loggedIn()) {
            ScreenNavigator *nav = m_shell.navigator();
            if (nav && nav->depth() <= 1 && nav->activeScreenID() != TeskScreen::SCREEN_SPLASH
                && nav->activeScreenID() != TeskScreen::SCREEN_COLLECTION)
                m_shell.showAccount();
        }
    } else if (!sessionID.isEmpty()) {
        user->setSessionID(sessionID);
        m_shell.amfLoader()->addHeader(QStringLiteral("app"), m_shell.appHeader(sessionID));
    }

    // The server's collection replaces the local one; the store writes it on its next change.
    if (params.contains(QStringLiteral("collection")) && user->loggedIn() && database)
        database->collection()->setCollectionData(params.value(QStringLiteral("collection")).toMap(), false);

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
    m_shell.showAlertWithTitle(sync + QLatin1Char('?'),
                               LocaleLang::localize(QStringLiteral("account.sync_collection_prompt")), {sync, cancel},
                               [shell = m_shell, cancel](const QString &label) {
                                   if (label == cancel) {
                                       shell.showAlertWithTitle(
                                           QStringLiteral("Loading Collection"),
                                           QStringLiteral("You may need to restart the app if your collection does "
                                                          "not properly load initially"),
                                           {}, {});
                                       return;
                                   }
                                   if (TeskDB *database = shell.database())
                                       database->syncCollection(true);
                               });
}

void GlobalAnswers::onError(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    if (!e)
        return;
    if (e->methodCalled == QLatin1String("login")) {
        m_shell.setShowLoading(false);
        m_shell.showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.login_failed")),
                                   e->errorString.isEmpty()
                                       ? LocaleLang::localize(QStringLiteral("account.login_error_unknown"))
                                       : e->errorString,
                                   {}, {});
    }
    if (Loose::truthy(e->params.value(QStringLiteral("logout"))))
        if (TeskUser *user = m_shell.user())
            user->clearUserData();
}

void GlobalAnswers::onTimeout(const Event &event)
{
    const AMFLoaderEventPtr e = AMFLoaderEvent::from(event);
    if (!e || e->methodCalled != QLatin1String("login"))
        return;
    m_shell.setShowLoading(false);
    showAlert(LocaleLang::localize(QStringLiteral("account.login_timeout")));
}
