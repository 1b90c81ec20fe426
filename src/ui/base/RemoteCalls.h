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
    // A screen's calls clear the loading overlay before their callback runs and sign the user
    // out on a logout flag; a dialog's leave the overlay to the answer and the sign-out to the
    // global handling.
    enum class Owner { Screen, Dialog };

    // What the owner does with an answer once it has been checked. Only succeeded is usual.
    struct Reply
    {
        // The answer passed the check and its status is true.
        Callback succeeded = {};
        // Its status is false; without this the server's text (or a generic one) is shown.
        std::function<void(const AMFLoaderEvent &)> refused = {};
        // The check failed (its alert is shown) or the answer signed the user out.
        std::function<void()> failed = {};
        // Last, whatever came.
        Callback finished = {};
    };

    RemoteCalls(QObject *owner, Owner kind);

    // The client the calls go through, and the loading overlay they clear: the context's.
    void setContext(AppContext *context) { m_context = context; }

    // Sends "Service.method" with the arguments. With a callback it runs once, for the call's
    // own outcome; without one the default hooks must be attached to hear anything.
    AMFLoaderRequestPtr call(const QString &method, const QVariantList &args, Callback callback);
    // Sends "Service.method" and hands its outcome to reply after the shared handling: a
    // dialog's overlay goes down, the outcome is checked, and a status-false answer shows its
    // text. An answer that signs the user out ends there: its missing data is not reported.
    AMFLoaderRequestPtr request(const QString &method, const QVariantList &args, Reply reply);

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
    // The check as this owner runs it (a screen signs out, a dialog leaves it).
    bool check(const AMFLoaderEvent &event) const;
    static bool carriesLogout(const AMFLoaderEvent &event);
    // What an answer whose status is false tells the user: the server's text, else a generic one.
    static QString statusFalseText(const QString &errorString);

    static inline const QString TIMEOUT_TEXT = QStringLiteral("Request timed out. Check your connection and try again");
    static inline const QString UNKNOWN_ERROR_TEXT = QStringLiteral("An unknown error has occurred. Please try again");

signals:
    void callsInFlightChanged();

private:
    AMFLoader *client() const;
    void answer(const AMFLoaderEventPtr &outcome, const Reply &reply);

    QPointer<QObject> m_owner;
    QPointer<AppContext> m_context;
    Owner m_kind;
    int m_inFlight = 0;
    QObject m_hooks; // context of the default hooks
};
