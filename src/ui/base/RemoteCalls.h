#pragma once

#include "core/EventDispatcher.h"
#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"
#include "ui/base/AppContext.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class AMFLoader;

// The remote calls of one screen or dialog: each call's outcome goes to its own callback,
// matched by the call's request id (two quick calls of one method each get their own answer).
class RemoteCalls : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const AMFLoaderEventPtr &)>;
    // Screens clear the loading overlay before their callback runs; dialogs do it themselves.
    enum class Overlay { ClearBeforeCallback, LeaveToCallback };

    RemoteCalls(QObject *owner, Overlay overlay);

    // The client the calls go through, and the loading overlay they clear: the context's.
    void setContext(AppContext *context) { m_context = context; }

    // Sends "Service.method" with the arguments. With a callback it runs once, for the call's
    // own outcome; without one the default hooks must be attached to hear anything.
    AMFLoaderRequestPtr call(const QString &method, const QVariantList &args, Callback callback);

    // The default hooks on the client's four outcome events, attached at most once.
    void attachDefaultHooks(EventDispatcher::Listener onData, EventDispatcher::Listener onError,
                            EventDispatcher::Listener onTimeout);
    void detachDefaultHooks();

    // Calls sent with a callback whose outcome has not come yet.
    int callsInFlight() const { return m_inFlight; }
    // The owner is being disposed: later outcomes are dropped (the overlay still cleared).
    void disown() { m_owner = nullptr; }

    // The shared outcome check: standard alerts; with signOutOnLogout, a true "logout" in the
    // outcome's params signs the user out locally and shows the home screen (all through app).
    static bool checkAMFErrors(const AMFLoaderEvent &event, bool signOutOnLogout, AppContext *app);
    static bool carriesLogout(const AMFLoaderEvent &event);

    static inline const QString TIMEOUT_TEXT = QStringLiteral("Request timed out. Check your connection and try again");
    static inline const QString UNKNOWN_ERROR_TEXT = QStringLiteral("An unknown error has occurred. Please try again");

signals:
    void callsInFlightChanged();

private:
    AMFLoader *client() const;

    QPointer<QObject> m_owner;
    QPointer<AppContext> m_context;
    Overlay m_overlay;
    int m_inFlight = 0;
    QObject m_hooks; // context of the default hooks
};
