#pragma once

#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"
#include "ui/base/LocalizationRegistry.h"
#include "ui/base/RemoteCalls.h"

#include <QPointer>

class AppContext;
class PictureCaches;
class TeskDB;
class TeskUser;

// What the screen and the dialog bases share: the context their owner is handed, the picture
// caches and stores it offers, the texts that follow the language, and the remote calls with
// the one way their answers are checked.
class ViewBase
{
public:
    ViewBase(QObject *owner, RemoteCalls::Owner kind);
    // Outcomes that come after the owner are dropped.
    ~ViewBase() { m_calls.disown(); }
    ViewBase(const ViewBase &) = delete;
    ViewBase &operator=(const ViewBase &) = delete;

    void setContext(AppContext *context);
    const QPointer<AppContext> &context() const { return m_context; }
    // None without a context.
    PictureCaches *pictures() const;
    TeskDB *database() const;
    TeskUser *user() const;

    LocalizationRegistry &registry() { return m_registry; }
    RemoteCalls &calls() { return m_calls; }
    const RemoteCalls &calls() const { return m_calls; }

    // The outcome goes to callback as it came (the default hooks hear a call without one).
    AMFLoaderRequestPtr call(const QString &method, const QVariantList &args, RemoteCalls::Callback callback);
    // The answer goes to reply once checked (RemoteCalls::request).
    AMFLoaderRequestPtr request(const QString &method, const QVariantList &args, RemoteCalls::Reply reply);
    bool check(const AMFLoaderEvent &event) const { return m_calls.check(event); }

private:
    QPointer<AppContext> m_context;
    LocalizationRegistry m_registry;
    RemoteCalls m_calls;
};
