#pragma once

#include "network/AMFLoaderEvent.h"

#include <QList>
#include <QTimer>

class TeskDB;

// The set ids the store fetches from the server: "Mirabind.fetchSets" with at most
// TeskDB::SETS_PER_CALL ids, one call at a time; the ids asked for in one turn share calls. Each
// result of an answer is applied to the store's records and queued for its file; ids an answer
// left without a usable result are released.
class SetFetchQueue
{
public:
    explicit SetFetchQueue(TeskDB &store);

    // True while the id waits to be sent or is in flight.
    bool isLoading(qint64 setID) const { return m_waiting.contains(setID) || m_inFlight.contains(setID); }
    // Queues the id unless it waits or is in flight already; the call goes out on the next turn.
    void ask(qint64 setID);
    // Sends the next ids, unless a call is in flight.
    void send();
    // What the call's callback does with its outcome.
    void onAnswer(const AMFLoaderEventPtr &event);
    // Forgets the ids still waiting; those in flight stay.
    void clearWaiting() { m_waiting.clear(); }

private:
    TeskDB &m_store;
    QList<qint64> m_waiting;
    QList<qint64> m_inFlight;
    // The set whose "set_loaded" is being announced: a listener reading it meanwhile, before its
    // file is written, does not ask for it again.
    qint64 m_announcing = 0;
    bool m_busy = false;
    QTimer m_sendTimer;
};
