#include "objects/SetFetchQueue.h"

#include "network/Loose.h"
#include "network/AMFLoader.h"
#include "objects/CatalogueFiles.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {
bool failed(const AMFLoaderEventPtr &event)
{
    return !event || event->hasErrored || event->hasExpired;
}

// The results of a set answer: its "sets", else its one "set". A list in the answer's tree stays
// a tree; anything else reads as its Qt form always has.
std::vector<AnswerValue> setResults(const AnswerValue &params)
{
    std::vector<AnswerValue> results;
    const AmfValue *tree = params.tree();
    if (tree && !tree->contains(u"sets")) {
        results.emplace_back(tree->value(u"set"));
        return results;
    }
    if (tree && tree->value(u"sets").isList()) {
        const AmfValue sets = tree->value(u"sets");
        results.reserve(sets.toList().size());
        for (const AmfValue &result : sets.toList())
            results.emplace_back(result);
        return results;
    }
    const QVariantMap map = params.toMap();
    const QVariantList list = map.contains(QStringLiteral("sets")) ? map.value(QStringLiteral("sets")).toList()
                                                                   : QVariantList{map.value(QStringLiteral("set"))};
    results.reserve(size_t(list.size()));
    for (const QVariant &result : list)
        results.emplace_back(result);
    return results;
}
} // namespace

SetFetchQueue::SetFetchQueue(TeskDB &store)
    : m_store(store)
{
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setInterval(0);
    QObject::connect(&m_sendTimer, &QTimer::timeout, &m_store, [this] { send(); });
}

void SetFetchQueue::ask(qint64 setID)
{
    if (setID == m_announcing)
        return;
    if (!m_waiting.contains(setID) && !m_inFlight.contains(setID))
        m_waiting.append(setID);
    // Sent on the next turn, so that the ids asked for in one turn share batches.
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void SetFetchQueue::send()
{
    if (m_waiting.isEmpty() || m_busy)
        return;
    if (!m_store.clientReady([this] { send(); }))
        return;
    const qsizetype count = std::min<qsizetype>(m_waiting.size(), TeskDB::SETS_PER_CALL);
    m_inFlight = m_waiting.mid(0, count);
    m_waiting.remove(0, count);
    m_busy = true;
    m_store.dispatchEvent(TeskDB::EVENT_SETS_LOADING);
    QVariantList ids;
    ids.reserve(m_inFlight.size());
    for (const qint64 id : std::as_const(m_inFlight))
        ids.append(id);
    const QPointer<TeskDB> store(&m_store);
    m_store.m_client->makeRequest(QStringLiteral("Mirabind.fetchSets"), {QVariant(ids)},
                                  [store](const AMFLoaderEventPtr &event) {
                                      if (store)
                                          store->onSetsAnswer(event);
                                  });
}

void SetFetchQueue::onAnswer(const AMFLoaderEventPtr &event)
{
    m_busy = false;
    if (failed(event)) {
        for (const qint64 id : std::as_const(m_inFlight)) {
            if (!m_waiting.contains(id))
                m_waiting.append(id);
        }
        m_inFlight.clear();
        m_store.dispatchEvent(TeskDB::EVENT_SET_LOAD_FAILED);
        return;
    }
    for (const AnswerValue &result : setResults(event->params)) {
        TeskSet *set = nullptr;
        qint64 key = 0;
        if (!m_store.applySetResult(result, &set) || !Loose::idKey(set->id, &key)) {
            m_store.dispatchEvent(TeskDB::EVENT_SET_LOAD_FAILED, result.toVariant());
            continue;
        }
        // Listeners hear of the set once it no longer counts as loading.
        m_store.m_writes.queue(CatalogueFiles::setFileName(key), result);
        m_inFlight.removeAll(key);
        m_waiting.removeAll(key);
        const qint64 announcing = std::exchange(m_announcing, key);
        m_store.dispatchEvent(TeskDB::EVENT_SET_LOADED, QVariantMap{{QStringLiteral("id"), set->id}});
        m_announcing = announcing;
    }
    // Ids the answer left without a usable result are released: a later read may ask again.
    // Whoever waits on them hears so.
    QVariantList released;
    for (const qint64 id : std::as_const(m_inFlight)) {
        if (!m_waiting.contains(id))
            released << double(id);
    }
    m_inFlight.clear();
    if (!released.isEmpty())
        m_store.dispatchEvent(TeskDB::EVENT_SETS_RELEASED, released);
    if (!m_waiting.isEmpty())
        send();
}
