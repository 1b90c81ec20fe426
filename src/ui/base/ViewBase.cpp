/*
 * Gives screens and dialogs one access point to the context's services and to their remote calls,
 * which it forwards to its RemoteCalls.
 */
#include "ui/base/ViewBase.h"

#include "ui/base/AppContext.h"

ViewBase::ViewBase(QObject *owner, RemoteCalls::Owner kind)
    : m_calls(owner, kind)
{
}

void ViewBase::setContext(AppContext *context)
{
    // The calls keep a pointer of their own, so both are set together; otherwise requests would go
    // through another context than the stores.
    m_context = context;
    m_calls.setContext(context);
}

PictureCaches *ViewBase::pictures() const
{
    return m_context ? m_context->pictures() : nullptr;
}

TeskDB *ViewBase::database() const
{
    return m_context ? m_context->database() : nullptr;
}

TeskUser *ViewBase::user() const
{
    return m_context ? m_context->user() : nullptr;
}

AMFLoaderRequestPtr ViewBase::call(const QString &method, const QVariantList &args, RemoteCalls::Callback callback)
{
    return m_calls.call(method, args, std::move(callback));
}

AMFLoaderRequestPtr ViewBase::request(const QString &method, const QVariantList &args, RemoteCalls::Reply reply)
{
    return m_calls.request(method, args, std::move(reply));
}
