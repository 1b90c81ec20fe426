#pragma once

#include "core/EventDispatcher.h"

// The catalogue store. This first form only makes the first catalogue request and announces
// how it went, so that start-up and the splash can run against a gateway.
class TeskDB : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString SERIES_LOADING = QStringLiteral("series_loading");
    static inline const QString SERIES_LOADED = QStringLiteral("series_loaded");
    static inline const QString SERIES_LOAD_FAIL = QStringLiteral("series_load_fail");

    explicit TeskDB(QObject *parent = nullptr);

    void initialize();
};
