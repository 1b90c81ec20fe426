#include "objects/TeskDB.h"

#include "Mirabind.h"
#include "network/AMFLoader.h"

TeskDB::TeskDB(QObject *parent)
    : EventDispatcher(parent)
{
    Mirabind::database = this;
}

void TeskDB::initialize()
{
    dispatchEvent(SERIES_LOADING);
    if (!Mirabind::amfLoader) {
        dispatchEvent(SERIES_LOAD_FAIL);
        return;
    }
    Mirabind::amfLoader->makeRequest(QStringLiteral("Mirabind.fetchSeries"), {},
                                     [self = QPointer<TeskDB>(this)](const AMFLoaderEventPtr &event) {
                                         if (!self)
                                             return;
                                         const bool ok = event && event->success && !event->hasErrored
                                                         && !event->hasExpired;
                                         self->dispatchEvent(ok ? SERIES_LOADED : SERIES_LOAD_FAIL);
                                     });
}
