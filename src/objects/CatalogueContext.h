#pragma once

#include "objects/ImageCachePath.h"

#include <QtGlobal>

class TeskDB;

// What the catalogue's records read beside their own rows: the store that loads a set's cards
// and a card's prices, the two disk picture caches with their switch, and the two switches that
// decide what a set's counts include. The store owns one and every record it builds points at
// it, so a switch reaches all of them at once for the price of one pointer per record. A record
// built without one loads nothing, caches nothing and counts regular cards only.
struct CatalogueContext
{
    TeskDB *database = nullptr;
    ImageCacheFolder logos;
    ImageCacheFolder cards;
    // COLLECTION_INCLUDE_VARIANTS and COLLECTION_INCLUDE_SECRETS.
    bool includeVariants = false;
    bool includeSecrets = false;
    // Moves on with every change of a counting switch: a series' kept percentage counted under
    // another round is stale.
    quint32 countingRound = 0;

    void setCounting(bool variants, bool secrets)
    {
        if (variants != includeVariants || secrets != includeSecrets)
            ++countingRound;
        includeVariants = variants;
        includeSecrets = secrets;
    }
    void setCacheEnabled(bool enabled) { logos.enabled = cards.enabled = enabled; }
    // "clear_cache": every record forgets the cached picture paths it remembered.
    void forgetCachedPaths()
    {
        ++logos.round;
        ++cards.round;
    }

    static const CatalogueContext &none()
    {
        static const CatalogueContext nothing;
        return nothing;
    }
};
