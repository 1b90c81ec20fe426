/*
 * Sends remote calls for one owner and routes each outcome back to the call that asked for it.
 * call() listens on the client under a listener of its own and filters by request id; request()
 * builds on it and passes the outcome through answer(), which checks it and picks the Reply
 * callbacks to run. The context must be set before a call, since the client comes from it and
 * without one nothing is sent.
 */
#include "ui/base/RemoteCalls.h"

#include "network/AMFLoader.h"
#include "network/Loose.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

#include <memory>

namespace {
const QStringList &outcomeEvents()
{
    // One of these ends a call's wait; call() listens to all four.
    static const QStringList events = {AMFLoaderEvent::ON_DATA_LOADED, AMFLoaderEvent::ON_DATA_ERROR,
                                       AMFLoaderEvent::ON_DATA_TIMEOUT, AMFLoaderEvent::ON_FAULT};
    return events;
}
} // namespace

RemoteCalls::RemoteCalls(QObject *owner, Owner kind)
    : QObject(owner)
    , m_owner(owner)
    , m_kind(kind)
{
}

AMFLoader *RemoteCalls::client() const
{
    return m_context ? m_context->amfLoader() : nullptr;
}

AMFLoaderRequestPtr RemoteCalls::call(const QString &method, const QVariantList &args, Callback callback)
{
    AMFLoader *loader = client();
    if (!loader) {
        qWarning("RemoteCalls: no remote client for %s", qPrintable(method));
        return {};
    }
    if (!callback)
        return loader->callMethod(method, args);

    // The listener lives with the client, not with the owner: an outcome that comes after the
    // owner is gone must still take the loading overlay down.
    auto listener = std::make_shared<QObject>();
    // The id is known only after callMethod() returns, but the listeners are attached before it.
    // The handler shares this string and ignores events while it is empty.
    auto requestId = std::make_shared<QString>();
    // Weak pointers, because the handler can outlive this object, the client and the context.
    QPointer<RemoteCalls> self(this);
    const QPointer<AMFLoader> client(loader);
    auto onOutcome = [self, client, context = m_context, listener, requestId, callback,
                      clearFirst = m_kind == Owner::Screen](const Event &event) {
        const AMFLoaderEventPtr outcome = AMFLoaderEvent::from(event);
        if (!outcome || requestId->isEmpty() || outcome->requestID != *requestId)
            return;
        // Drops all four listeners at the first matching outcome, which is what makes the callback
        // run once.
        if (client)
            client->removeEventListeners(listener.get());
        const bool ownerGone = !self || !self->m_owner;
        if (self) {
            // Counted down before the callback, so a callback that reads callsInFlight() no longer
            // finds its own call in it.
            --self->m_inFlight;
            emit self->callsInFlightChanged();
        }
        // A dialog's overlay is normally taken down in answer(), which is not reached once the
        // owner is gone, so that case is covered here.
        if ((clearFirst || ownerGone) && context)
            context->setShowLoading(false);
        if (!ownerGone)
            callback(outcome);
    };
    for (const QString &type : outcomeEvents())
        loader->addEventListener(type, listener.get(), onOutcome);
    const AMFLoaderRequestPtr request = loader->callMethod(method, args);
    if (request) {
        *requestId = request->requestID();
        ++m_inFlight;
        emit callsInFlightChanged();
    } else {
        // Without a request there is no id to match, so the listeners would stay on the client for
        // good.
        loader->removeEventListeners(listener.get());
    }
    return request;
}

AMFLoaderRequestPtr RemoteCalls::request(const QString &method, const QVariantList &args, Reply reply)
{
    // Outcomes reach the callback only while the owner stands, so this object is there too.
    return call(method, args, [this, reply = std::move(reply)](const AMFLoaderEventPtr &outcome) {
        answer(outcome, reply);
    });
}

// Exactly one of three branches runs, then finished. For example, an answer with status false and
// the error text "Sold out" passes the check, goes to refused if that is set, and otherwise raises
// an alert saying "Sold out".
void RemoteCalls::answer(const AMFLoaderEventPtr &outcome, const Reply &reply)
{
    // A reply callback may delete the owner and this object with it; the pointer tells before
    // finished is run.
    const QPointer<RemoteCalls> self(this);
    if (m_kind == Owner::Dialog && m_context)
        m_context->setShowLoading(false);
    // The sign-out's own alert is all the user hears of such an answer.
    if (!check(*outcome) || carriesLogout(*outcome)) {
        if (reply.failed)
            reply.failed();
    } else if (!outcome->success) {
        if (reply.refused)
            reply.refused(*outcome);
        else if (m_context)
            m_context->showAlert(statusFalseText(outcome->errorString));
    } else if (reply.succeeded) {
        reply.succeeded(outcome);
    }
    // Also after a dialog closed itself above (it goes on a later turn), unless its owner
    // deleted it at once.
    if (reply.finished && self)
        reply.finished(outcome);
}

void RemoteCalls::attachDefaultHooks(EventDispatcher::Listener onData, EventDispatcher::Listener onError,
                                     EventDispatcher::Listener onTimeout)
{
    // Attaching again replaces the earlier hooks, so no event is heard twice.
    detachDefaultHooks();
    AMFLoader *loader = client();
    if (!loader)
        return;
    loader->addEventListener(AMFLoaderEvent::ON_DATA_LOADED, &m_hooks, onData);
    loader->addEventListener(AMFLoaderEvent::ON_DATA_ERROR, &m_hooks, onError);
    loader->addEventListener(AMFLoaderEvent::ON_DATA_TIMEOUT, &m_hooks, onTimeout);
    // A fault is handled by the timeout hook; there is no separate one for it.
    loader->addEventListener(AMFLoaderEvent::ON_FAULT, &m_hooks, onTimeout);
}

void RemoteCalls::detachDefaultHooks()
{
    if (AMFLoader *loader = client())
        loader->removeEventListeners(&m_hooks);
}

bool RemoteCalls::carriesLogout(const AMFLoaderEvent &event)
{
    const AnswerValue &params = event.params;
    return params.contains(QStringLiteral("logout")) && Loose::truthy(params.value(QStringLiteral("logout")));
}

QString RemoteCalls::statusFalseText(const QString &errorString)
{
    return errorString.isEmpty() ? UNKNOWN_ERROR_TEXT : errorString;
}

bool RemoteCalls::check(const AMFLoaderEvent &event) const
{
    return checkAMFErrors(event, m_kind == Owner::Screen, m_context);
}

bool RemoteCalls::checkAMFErrors(const AMFLoaderEvent &event, bool signOutOnLogout, AppContext *app)
{
    // Acts only on a true logout flag, and only when the caller asked for it. The user is signed
    // out before the home screen is shown.
    auto signOut = [&] {
        if (!signOutOnLogout || !carriesLogout(event) || !app)
            return;
        app->signOutLocally();
        app->showHome();
    };
    // A timeout returns before signOut() is reached, so a logout flag counts only in the two cases
    // below.
    if (event.hasExpired) {
        if (app)
            app->showAlert(TIMEOUT_TEXT);
        return false;
    }
    if (event.hasErrored) {
        if (app)
            app->showAlert(event.errorString.isEmpty() ? UNKNOWN_ERROR_TEXT : event.errorString);
        signOut();
        return false;
    }
    signOut();
    // True even when the answer signed the user out, which is why answer() also asks
    // carriesLogout().
    return true;
}
