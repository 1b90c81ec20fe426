/*
 * Fills one list with either the series of a card language or the cards that a server search
 * returned. A search runs from the header bar's events through submitSearch and onSearchResult to
 * renderSearchResults, which turns the raw answer entries into card records. Cards the database
 * doesn't hold yet make it load their sets, and the database listeners attached in onScreenShown
 * render the same answer again as sets arrive. scrollPosition carries the list's place from one
 * showing to the next, and NaN in it means there is nothing to restore.
 */
#include "screens/ScreenSeries.h"

#include "core/ViewFactory.h"
#include "network/AMFLoaderEvent.h"
#include "network/Loose.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "ui/base/AppContext.h"

#include <QSet>

ScreenSeries::ScreenSeries(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
    , m_txtSearchTitle(new LocalizedText(this))
    , m_txtSearchDescription(new LocalizedText(this))
{
}

ScreenSeries::~ScreenSeries()
{
    // The listener added in initialize captures this screen, so it has to go with it. Those
    // attached under m_whileShown are taken off in onScreenHidden.
    if (database())
        database()->removeEventListeners(this);
}

ScreenSeries *ScreenSeries::create(int language, QQuickItem *parent)
{
    auto *screen = createView<ScreenSeries>(QStringLiteral("ScreenSeriesView"), parent);
    if (screen)
        screen->setLanguageID(language);
    return screen;
}

void ScreenSeries::setLanguageID(int language)
{
    if (languageID == language)
        return;
    languageID = language;
    emit languageIDChanged();
}

void ScreenSeries::setListPosition(qreal position)
{
    // qFuzzyCompare measures relative to the smaller value, so against 0 nothing but 0 would count
    // as equal. Adding 1 to both sides makes 0 and 1e-13 compare as equal.
    if (qFuzzyCompare(m_listPosition + 1, position + 1))
        return;
    m_listPosition = position;
    emit listPositionChanged();
}

QString ScreenSeries::menuBarTitleKey(int language)
{
    return language == TeskDB::LANGUAGE_JAPANESE ? QStringLiteral("peekmenu.sets_japanese")
                                                 : QStringLiteral("peekmenu.sets_english");
}

QString ScreenSeries::menuBarTitle() const
{
    return localize(menuBarTitleKey(languageID));
}

// Works through the three functions in lookup alone and keeps nothing between calls, so the same
// answer can be resolved again after each load. Entries whose card is still missing are left out
// and get another chance in the next pass.
ScreenSeries::Pass ScreenSeries::resolveEntries(const QVariantList &entries, const CatalogueLookup &lookup)
{
    Pass pass;
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        // Only a nonzero number marks a variant to skip: 3 is skipped, while 0 and NaN go on to
        // the card lookup.
        const double variant = Loose::toNumber(entry.value(QStringLiteral("variantid")));
        if (variant != 0 && !std::isnan(variant))
            continue;
        const double id = Loose::toNumber(entry.value(QStringLiteral("id")));
        TeskCard *card = lookup.fetchCard(id);
        if (!card) {
            const double setID = Loose::toNumber(entry.value(QStringLiteral("setid")));
            // NaN never equals itself, so contains() can't find it and needs the separate test.
            // With two missing cards of set 12, the first entry asks for the set and the second is
            // dropped here.
            if (pass.askedSets.contains(setID) || std::isnan(setID))
                continue;
            pass.askedSets << setID;
            lookup.fetchCardsForSet(setID);
            // The second lookup catches a card that became available during the request itself.
            card = lookup.fetchCard(id);
            if (!card)
                continue;
        }
        pass.cards << card;
    }
    // Loading sets count only when there is nothing to show: one card found among five entries
    // leaves overlayOn false, even if the other four wait for their sets.
    if (pass.cards.isEmpty()) {
        for (const double setID : std::as_const(pass.askedSets))
            pass.overlayOn = pass.overlayOn || lookup.isSetLoading(setID);
    }
    return pass;
}

void ScreenSeries::initialize()
{
    TeskScreenWithMenu::initialize();
    registerLocalizedTextField(m_txtSearchTitle, QStringLiteral("search.search_title"), QStringLiteral("PrimaryFont"));
    registerLocalizedTextField(m_txtSearchDescription, QStringLiteral("search.search_desc"),
                               QStringLiteral("PrimaryFontLight"));
    localizationRegistry.apply();
    if (menuBar) {
        EventDispatcher *bar = menuBar->events();
        bar->addEventListener(TeskMenuBar::TAPPED_SEARCH, this, [this](const Event &) { onTappedSearch(); });
        bar->addEventListener(TeskMenuBar::CLOSED_SEARCH, this, [this](const Event &) { onSearchClosed(); });
        bar->addEventListener(TeskMenuBar::SEARCH_TRIGGERED, this, [this](const Event &) { submitSearch(); });
    }
    // For the whole run, so that it runs before the passes attached while shown.
    if (database())
        database()->addEventListener(TeskDB::EVENT_SERIES_LOADED, this, [this](const Event &) { onSeriesUpdated(); });
}

// Reads the list at the first use and keeps it until m_seriesRead is cleared. Without a database
// the flag stays false, so a later call tries again.
QList<TeskSeries *> &ScreenSeries::series()
{
    if (!m_seriesRead && database()) {
        m_seriesRead = true;
        _series = database()->getSeries(languageID);
    }
    return _series;
}

// The three flags share one signal, so all are stored before it goes out and a binding never reads
// a half-changed state.
void ScreenSeries::setDisplay(bool searchRows, bool list, bool prompt)
{
    if (m_searchMode == searchRows && m_listShown == list && m_promptShown == prompt)
        return;
    m_searchMode = searchRows;
    m_listShown = list;
    m_promptShown = prompt;
    emit displayChanged();
}

void ScreenSeries::toggleContentListRenderer(bool searchRows)
{
    setDisplay(searchRows, m_listShown, m_promptShown);
}

void ScreenSeries::setLoading(bool on)
{
    if (application)
        application->setShowLoading(on);
}

void ScreenSeries::requestPosition(double position, bool animated)
{
    emit positionRequested(position, animated);
}

void ScreenSeries::onSeriesUpdated()
{
    // Without clearing the flag, series() would hand back the records it read earlier.
    m_seriesRead = false;
    m_model.setRecords(series());
}

void ScreenSeries::onLanguageChanged()
{
    TeskScreenWithMenu::onLanguageChanged();
    onSeriesUpdated();
}

void ScreenSeries::onTapHeader()
{
    requestPosition(0, true);
}

// The row kind stays as it was, since only the list and the prompt change places here. Clearing
// m_resultsActive keeps the previous answer from being rendered by a database event.
void ScreenSeries::onTappedSearch()
{
    scrollPosition = 0;
    m_resultsActive = false;
    setDisplay(m_searchMode, false, true);
}

// The row kind changes first, then the records, and the list is turned on last, so a list hidden
// by the prompt reappears only when it holds series again.
void ScreenSeries::onSearchClosed()
{
    scrollPosition = 0;
    setDisplay(false, m_listShown, false);
    onSeriesUpdated();
    setDisplay(false, true, false);
}

void ScreenSeries::submitSearch()
{
    const QString text = menuBar ? menuBar->searchText() : QString();
    if (text.isEmpty())
        return;
    setLoading(true);
    // The screen's calls take the overlay down before the answer is read.
    callAMFMethod(QStringLiteral("Mirabind.searchCards"), {text, languageID},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onSearchResult(e); },
                   .refused = [this](const AMFLoaderEvent &) {
                       if (application)
                           application->showAlert(localize(QStringLiteral("search.error_searching")));
                   }});
}

void ScreenSeries::onSearchResult(const AMFLoaderEventPtr &e)
{
    _searchResults = e->params.toMap().value(QStringLiteral("cards")).toList();
    if (_searchResults.isEmpty() && application)
        application->showAlertWithTitle(localize(QStringLiteral("search.no_results_title")),
                                        localize(QStringLiteral("search.no_results_desc")));
    // Goes before the rendering, which takes over the view's current position when scrollPosition
    // is 0.
    scrollPosition = 0;
    requestPosition(0);
    m_resultsActive = true;
    renderSearchResults();
}

// Runs after an answer, on database events and at a showing, so it has to cope with being repeated
// for the same _searchResults.
void ScreenSeries::renderSearchResults()
{
    if (!menuBar || !menuBar->searchShown() || !m_resultsActive)
        return;
    TeskDB *db = database();
    CatalogueLookup lookup;
    lookup.fetchCard = [db](double id) { return db ? db->fetchCard(id) : nullptr; };
    lookup.fetchCardsForSet = [db](double id) {
        if (db)
            db->fetchCardsForSet(id);
    };
    lookup.isSetLoading = [db](double id) { return db && db->isSetLoading(id); };
    const Pass pass = resolveEntries(_searchResults, lookup);
    _renderedResults = pass.cards;
    const bool found = !pass.cards.isEmpty();
    toggleContentListRenderer(found);
    // Entries without any resolved card still take this branch: the list is shown empty, and the
    // overlay covers the wait if one of their sets is loading. Only an answer without entries
    // brings the prompt back.
    if (found || !_searchResults.isEmpty()) {
        setDisplay(m_searchMode, m_listShown, false);
        // 0 and NaN both count as nothing remembered. The live position, say 340, is then taken
        // before the records are replaced and requested again afterwards.
        if (scrollPosition == 0 || std::isnan(scrollPosition))
            scrollPosition = m_listPosition;
        m_model.setRecords(_renderedResults);
        requestPosition(scrollPosition);
        setDisplay(m_searchMode, true, false);
        setLoading(pass.overlayOn);
        // The sets are remembered only while the overlay is up, so an empty list tells the release
        // listener that nothing is awaited.
        m_askedSets = pass.overlayOn ? pass.askedSets : QList<double>();
    } else {
        setDisplay(m_searchMode, false, true);
    }
}

// With sets 12 and 15 asked for, the release of 12 changes nothing while 15 is loading; the
// overlay goes when neither is. Without a database nothing counts as loading.
void ScreenSeries::watchAskedSets()
{
    TeskDB *db = database();
    const bool waiting = db && std::any_of(m_askedSets.cbegin(), m_askedSets.cend(),
                                           [db](double id) { return db->isSetLoading(id); });
    if (waiting)
        return;
    m_askedSets.clear();
    setLoading(false);
}

void ScreenSeries::onScreenShown()
{
    TeskScreenWithMenu::onScreenShown();
    const bool searching = menuBar && menuBar->searchShown();
    if (searching) {
        // The raw entries stand in the model only until renderSearchResults, at the end of this
        // method, puts the card records in their place.
        m_resultsActive = true;
        m_model.setItems(_searchResults);
    } else {
        m_model.setRecords(series());
    }
    if (!std::isnan(scrollPosition))
        requestPosition(scrollPosition);
    // Used up once requested, so the same offset isn't applied again later.
    scrollPosition = std::nan("");
    // A context of their own lets onScreenHidden remove these listeners and leave the one from
    // initialize in place.
    if (TeskDB *db = database()) {
        db->addEventListener(TeskDB::EVENT_SERIES_LOADED, &m_whileShown, [this](const Event &) { renderSearchResults(); });
        db->addEventListener(TeskDB::EVENT_SET_LOADED, &m_whileShown, [this](const Event &) { renderSearchResults(); });
        db->addEventListener(TeskDB::EVENT_SET_LOAD_FAILED, &m_whileShown, [this](const Event &) {
            m_askedSets.clear();
            setLoading(false);
        });
        // The cards of a set the answer didn't bring never arrive: the overlay goes once none of
        // the sets asked for is loading any more.
        db->addEventListener(TeskDB::EVENT_SETS_RELEASED, &m_whileShown, [this](const Event &) {
            if (!m_askedSets.isEmpty())
                watchAskedSets();
        });
    }
    // Comes after the listeners are attached, so that events from loads started by this pass reach
    // the screen.
    if (searching)
        renderSearchResults();
}

void ScreenSeries::onScreenHidden()
{
    TeskScreenWithMenu::onScreenHidden();
    // Saved before the model is emptied, because a list without rows can report a new position.
    scrollPosition = m_listPosition;
    m_model.clear();
    m_askedSets.clear();
    if (database())
        database()->removeEventListeners(&m_whileShown);
}

// The record's type has to fit the current row kind: cards react only during a search and series
// only outside it. Any other item is ignored.
void ScreenSeries::onTapRow(const QVariant &item)
{
    QObject *record = item.value<QObject *>();
    if (auto *card = qobject_cast<TeskCard *>(record)) {
        if (m_searchMode)
            showCard(card, _renderedResults);
        return;
    }
    if (auto *tapped = qobject_cast<TeskSeries *>(record)) {
        if (m_searchMode)
            return;
        scrollPosition = m_listPosition;
        showSeries(tapped);
    }
}

void ScreenSeries::showSeries(TeskSeries *series)
{
    if (application)
        application->showSeries(series);
}

void ScreenSeries::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    if (application)
        application->showCard(card, list);
}
