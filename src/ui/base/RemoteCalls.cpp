#include "ui/base/RemoteCalls.h"

#include "network/AMFLoader.h"
#include "network/Loose.h"
#include "objects/TeskUser.h"
#include "ui/base/AppContext.h"

#include <memory>

namespace {
const QStringList &outcomeEvents()
{
    static const QStringList events = {AMFLoaderEvent::ON_DATA_LOADED, AMFLoaderEvent::ON_DATA_ERROR,
                                       AMFLoaderEvent::ON_DATA_TIMEOUT, AMFLoaderEvent::ON_FAULT};
    return events;
}
} // namespace

RemoteCalls::RemoteCalls(QObject *owner, Overlay overlay)
    : QObject(owner)
    , m_owner(owner)
    , m_overlay(overlay)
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
    auto requestId = std::make_shared<QString>();
    QPointer<RemoteCalls> self(this);
    const QPointer<AMFLoader> client(loader);
    auto onOutcome = [self, client, context = m_context, listener, requestId, callback,
                      overlay = m_overlay](const Event &event) {
        const AMFLoaderEventPtr outcome = AMFLoaderEvent::from(event);
        if (!outcome || requestId->isEmpty() || outcome->requestID != *requestId)
            return;
        if (client)
            client->removeEventListeners(listener.get());
        const bool ownerGone = !self || !self->m_owner;
        if (self) {
            --self->m_inFlight;
            emit self->callsInFlightChanged();
        }
        if ((overlay == Overlay::ClearBeforeCallback || ownerGone) && context)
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
        loader->removeEventListeners(listener.get());
    }
    return request;
}

void RemoteCalls::attachDefaultHooks(EventDispatcher::Listener onData, EventDispatcher::Listener onError,
                                     EventDispatcher::Listener onTimeout)
{
    detachDefaultHooks();
    AMFLoader *loader = client();
    if (!loader)
        return;
    loader->addEventListener(AMFLoaderEvent::ON_DATA_LOADED, &m_hooks, onData);
    loader->addEventListener(AMFLoaderEvent::ON_DATA_ERROR, &m_hooks, onError);
    loader->addEventListener(AMFLoaderEvent::ON_DATA_TIMEOUT, &m_hooks, onTimeout);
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

bool RemoteCalls::checkAMFErrors(const AMFLoaderEvent &event, bool signOutOnLogout, AppContext *app)
{
    auto signOut = [&] {
        if (!signOutOnLogout || !carriesLogout(event) || !app)
            return;
        app->signOutLocally();
        app->showHome();
    };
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
    return true;
}
