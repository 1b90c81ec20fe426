/*
 * Shows the cards of one set under an ownership filter and a search text, with a button that ticks
 * or unticks all cards in view and a header that collapses while scrolling. The set's events lead
 * to renderSet, which fills the texts and goes on to renderCards and applyFilter; these keep
 * m_inView and the list model on the same cards. Scrolling takes its own path through
 * onContentScroll, which divides the scroll between the header's place, m_containerY, and the
 * list. ignoreScroll shuts that path while the screen itself moves the list or the header.
 */
#include "screens/ScreenSetDetail.h"

#include "core/ViewFactory.h"
#include "modals/ModalCollectionSettings.h"
#include "modals/ModalSetValuation.h"
#include "objects/TeskCard.h"
#include "objects/TeskSet.h"
#include "screens/HeaderCollapse.h"
#include "ui/base/AppContext.h"
#include "ui/renderers/CardListRenderer.h"
#include "utils/Numbers.h"

#include <QDateTime>

#include <cmath>

ScreenSetDetail::ScreenSetDetail(QQuickItem *parent)
    : TeskScreen(parent)
{
}

ScreenSetDetail::~ScreenSetDetail()
{
    stopListeningToSet();
}

ScreenSetDetail *ScreenSetDetail::create(QQuickItem *parent)
{
    return createView<ScreenSetDetail>(QStringLiteral("ScreenSetDetailView"), parent);
}

TeskSet *ScreenSetDetail::set() const
{
    return _set;
}

QString ScreenSetDetail::logoCacheDirectory() const
{
    return application ? application->logoCacheDirectory() : QString();
}

// Month, day and year without leading zeros, in local time: 5 March 2019 gives "3/5/2019". A NaN
// or infinite time has no date and gets the fixed text.
QString ScreenSetDetail::releaseDateText(double dateReleased)
{
    if (!std::isfinite(dateReleased))
        return QStringLiteral("NaN/NaN/NaN");
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(std::floor(dateReleased))).date();
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

void ScreenSetDetail::setSet(TeskSet *set)
{
    if (_set == set)
        return;
    // Has to run while _set still points to the old set; afterwards its listeners could no longer
    // be reached and its events would go on changing this screen.
    stopListeningToSet();
    _set = set;
    if (_set) {
        listenToSet();
        setFilterIndex(SetCardFilter::All);
    }
    m_lastScrollPosition = 0;
    emit setChanged();
    renderSet();
}

void ScreenSetDetail::listenToSet()
{
    if (!_set)
        return;
    // Both setSet and onScreenShown come here, so earlier listeners are removed first. Otherwise
    // each event would be handled twice.
    _set->removeEventListeners(this);
    _set->addEventListener(TeskSet::CARDS_LOADING, this, [this](const Event &) { setLoading(true); });
    _set->addEventListener(TeskSet::CARDS_UPDATED, this, [this](const Event &) {
        renderSet();
        setLoading(false);
    });
    _set->addEventListener(TeskSet::COLLECTION_UPDATED, this, [this](const Event &) { updateCollectionPercentage(); });
}

void ScreenSetDetail::stopListeningToSet()
{
    if (_set)
        _set->removeEventListeners(this);
}

uint ScreenSetDetail::backgroundColor() const
{
    return _set ? _set->accent_color : 0xFFFFFF;
}

void ScreenSetDetail::initialize()
{
    TeskScreen::initialize();
    m_built = true;
    renderSet();
}

void ScreenSetDetail::clearRender()
{
    m_logoSource.clear();
    m_dateText.clear();
    m_cardCountText.clear();
    m_secretCountText.clear();
    m_collectionText.clear();
    m_inView.clear();
    m_hasListData = false;
    m_model.clear();
}

void ScreenSetDetail::renderSet()
{
    // Also drops m_hasListData, so the filter does nothing until renderCards turns it on again.
    clearRender();
    if (!_set || !m_built) {
        emit renderedChanged();
        emit collectionTextChanged();
        return;
    }
    emit backgroundColorChanged();
    update();
    m_logoSource = _set->logo_url_local();
    m_dateText = releaseDateText(_set->date_released);
    m_cardCountText = Numbers::toText(_set->card_count) + QLatin1Char(' ') + localize(QStringLiteral("misc.cards")).toUpper();
    m_secretCountText =
        Numbers::toText(_set->secret_count) + QLatin1Char(' ') + localize(QStringLiteral("misc.secret")).toUpper();
    // A starting value that updateCollectionPercentage replaces at the end of renderCards. It
    // sends a second signal only if the real figure differs from "0%".
    m_collectionText = QStringLiteral("0%");
    m_description = _set->description;
    emit renderedChanged();
    emit collectionTextChanged();
    renderCards();
}

void ScreenSetDetail::renderCards()
{
    if (!_set)
        return;
    m_hasListData = true;
    applyFilter();
    toggleSelectAllButton(shouldSelectAll());
    updateCollectionPercentage();
}

void ScreenSetDetail::applyFilter()
{
    if (!m_hasListData || !_set)
        return;
    // Reading the cards may start their load ("cards_loading").
    const QList<TeskCard *> cards = _set->cards();
    QList<TeskCard *> inView;
    inView.reserve(cards.size());
    for (TeskCard *card : cards) {
        if (card && m_filter.passes(*card))
            inView << card;
    }
    // m_inView holds guarded pointers, so a card deleted later reads as null there. That is why
    // the loops over it test each entry.
    m_inView.clear();
    m_inView.reserve(inView.size());
    for (TeskCard *card : std::as_const(inView))
        m_inView << card;
    m_model.setRecords(inView);
}

void ScreenSetDetail::updateCollectionPercentage()
{
    if (!_set)
        return;
    const QString text = Numbers::toText(_set->collectionPercentage()) + QLatin1Char('%');
    if (text == m_collectionText)
        return;
    m_collectionText = text;
    emit collectionTextChanged();
}

// Counts only the cards in view that still exist: ten entries with one deleted and four owned pass
// 9 and 4 to the rule in SetCardFilter.
bool ScreenSetDetail::shouldSelectAll() const
{
    int owned = 0;
    int count = 0;
    for (const QPointer<TeskCard> &card : m_inView) {
        if (!card)
            continue;
        ++count;
        owned += card->in_collection() ? 1 : 0;
    }
    return SetCardFilter::shouldSelectAll(m_hasListData, count, owned);
}

void ScreenSetDetail::toggleSelectAllButton(bool selectAll)
{
    if (m_selectAllForm == selectAll)
        return;
    m_selectAllForm = selectAll;
    emit selectAllFormChanged();
}

QString ScreenSetDetail::selectText() const
{
    return m_selectAllForm ? localize(QStringLiteral("qrcodes.select_all"), QStringLiteral("Select All"))
                           : localize(QStringLiteral("qrcodes.select_none"), QStringLiteral("Deselect All"));
}

QStringList ScreenSetDetail::filterLabels() const
{
    return {localize(QStringLiteral("setdetail.filter_all")), localize(QStringLiteral("setdetail.filter_have")),
            localize(QStringLiteral("setdetail.filter_need"))};
}

QString ScreenSetDetail::toggleViewText() const
{
    return localize(QStringLiteral("misc.toggle_view"));
}

QString ScreenSetDetail::cancelText() const
{
    return localize(QStringLiteral("misc.cancel"));
}

// An index outside All to Need is ignored, and so is the current one, so the refiltering in
// onFilterChange runs only for a real change.
void ScreenSetDetail::setFilterIndex(int index)
{
    if (index < SetCardFilter::All || index > SetCardFilter::Need || index == int(m_filter.owned))
        return;
    m_filter.owned = SetCardFilter::Owned(index);
    emit filterIndexChanged();
    onFilterChange();
}

void ScreenSetDetail::onFilterChange()
{
    applyFilter();
    // Asked for before m_listCanScroll is read below, so that the view can first lay out the newly
    // filtered rows.
    emit layoutRequested();
    toggleSelectAllButton(shouldSelectAll());
    // A short list never stays under a collapsed header.
    if (m_built && !m_listCanScroll && !m_searchShown)
        onTapLogo();
}

void ScreenSetDetail::setSearchText(const QString &text)
{
    if (m_filter.searchText == text)
        return;
    m_filter.searchText = text;
    emit searchTextChanged();
    applyFilter();
    toggleSelectAllButton(shouldSelectAll());
}

void ScreenSetDetail::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

// The same place with another duration still counts as a change. Both values are stored before the
// signal, so its receiver reads the duration that belongs to this move.
void ScreenSetDetail::setContainerY(qreal y, int tweenMs)
{
    if (m_containerY == y && m_containerTweenMs == tweenMs)
        return;
    m_containerTweenMs = tweenMs;
    m_containerY = y;
    emit containerYChanged();
}

// Whether the card area is resting has to be worked out from the old m_start. When the header
// grows from 200 to 240, an area at 200 moves along to 240, while one at 120 stays where the user
// scrolled it. A place of 0 also counts as resting, and during a search only the new value is
// stored.
void ScreenSetDetail::setStartingYPosition(qreal y)
{
    if (m_start == y)
        return;
    // A card area resting with the header shown stays with it as the header's height settles.
    const bool resting = m_containerY == m_start || m_containerY == 0;
    m_start = y;
    emit placesChanged();
    if (resting && !m_searchShown)
        setContainerY(m_start);
}

void ScreenSetDetail::setTargetYPosition(qreal y)
{
    if (m_target == y)
        return;
    m_target = y;
    emit placesChanged();
}

void ScreenSetDetail::setTargetSearchPosition(qreal y)
{
    if (m_targetSearch == y)
        return;
    m_targetSearch = y;
    emit placesChanged();
}

void ScreenSetDetail::onContentScroll(qreal scroll)
{
    // Stored even while scrolls are ignored, because onScrollTweenEnded needs the latest value.
    m_scroll = scroll;
    if (ignoreScroll)
        return;
    // The view moves the cards by the whole scroll; the list's own position is what the header
    // has not taken of it.
    const double position = scroll - (restY() - m_containerY);
    // With restY() at 200, the area at 150 and a scroll of 80, the header has taken 50 and the
    // list's own position is 30.
    const HeaderCollapse::Step step =
        HeaderCollapse::step(position, m_lastScrollPosition, m_containerY, m_start, m_target, m_searchShown);
    if (!step.handled)
        return;
    // Moving the card area can make the view report a scroll straight away. The flag keeps that
    // report from starting another step inside this one.
    ignoreScroll = true;
    setContainerY(step.containerY);
    // Worked out again because the header's share has changed: if the area went from 150 to 120 at
    // a scroll of 80, the header now holds all 80 and the list is at 0.
    m_lastScrollPosition = scroll - (restY() - m_containerY);
    ignoreScroll = false;
}

// With a duration above 0, scroll reports stay ignored until onScrollTweenEnded is called, so the
// view has to call it when the movement ends. A duration of 0 or less ends it here at once.
void ScreenSetDetail::scrollListToTop(int durationMs)
{
    ignoreScroll = true;
    emit listScrollRequested(0, durationMs);
    if (durationMs <= 0)
        onScrollTweenEnded();
}

void ScreenSetDetail::onScrollTweenEnded()
{
    ignoreScroll = false;
    // Starts the next step from where the list now stands. The distance covered while reports were
    // ignored would otherwise look like one big scroll.
    m_lastScrollPosition = m_scroll - (restY() - m_containerY);
}

void ScreenSetDetail::onTapBack()
{
    events()->dispatchEvent(GO_BACK);
}

void ScreenSetDetail::onTapLogo()
{
    setContainerY(restY(), 250);
    scrollListToTop(500);
}

void ScreenSetDetail::showSearch()
{
    m_searchShown = true;
    emit searchShownChanged();
    emit placesChanged();
    setContainerY(m_targetSearch, 150);
    scrollListToTop(500);
    emit searchFocusRequested();
}

void ScreenSetDetail::hideSearch()
{
    m_searchShown = false;
    emit searchShownChanged();
    emit placesChanged();
    // Cleared directly and not through setSearchText, which returns early on an unchanged text;
    // the filter and button are thus refreshed even if nothing was typed.
    m_filter.searchText.clear();
    emit searchTextChanged();
    applyFilter();
    toggleSelectAllButton(shouldSelectAll());
    onTapLogo();
}

void ScreenSetDetail::onTapToggle()
{
    m_gridView = !m_gridView;
    emit gridViewChanged();
}

void ScreenSetDetail::onTapSelect()
{
    if (!application)
        return;
    const bool selectAll = shouldSelectAll();
    const QString label = selectAll ? localize(QStringLiteral("qrcodes.select_all"), QStringLiteral("Select All"))
                                    : localize(QStringLiteral("qrcodes.select_none"), QStringLiteral("Deselect All"));
    const QString text = localize(selectAll ? QStringLiteral("setdetail.confirm_select_all")
                                            : QStringLiteral("setdetail.confirm_select_none"));
    // The answer can come after this screen is gone, so the callback tests a guarded pointer. It
    // recognises the button by its text, and the captured label still matches if the language
    // changes meanwhile.
    const QPointer<ScreenSetDetail> self(this);
    application->showAlertWithTitle(label + QLatin1Char('?'), text, {label, localize(QStringLiteral("misc.cancel"))},
                                    [self, label](const QString &pressed) {
                                        if (self && pressed == label)
                                            self->onTapSelectAll();
                                    });
}

void ScreenSetDetail::onTapSelectAll()
{
    if (m_inView.isEmpty())
        return;
    // Decided once for the whole run, since each ticked card changes the counts that the rule
    // looks at.
    const bool value = shouldSelectAll();
    // The rule is not applied again: ticked or unticked cards stay in view until it is.
    const QList<QPointer<TeskCard>> cards = m_inView;
    // Walks a copy, so the loop stays valid even if a handler of the change rebuilds m_inView.
    for (const QPointer<TeskCard> &card : cards) {
        if (card)
            card->setInCollection(value);
    }
    // After ticking everything the button offers to untick, and the other way round.
    toggleSelectAllButton(!value);
}

void ScreenSetDetail::onTapCard(const QVariant &item)
{
    TeskCard *card = CardListRenderer::cardOf(item);
    if (!card || !_set)
        return;
    QList<TeskCard *> list;
    const QList<TeskCard *> cards = _set->cards();
    // The tapped card joins the list even if it fails the filter. With Need chosen, a card ticked
    // a moment ago can still be in view though it no longer passes, and the card screen has to
    // find it in its list. The list follows the order of the set's cards.
    for (TeskCard *c : cards) {
        if (!c)
            continue;
        if (!m_hasListData || m_filter.passes(*c) || c->id == card->id)
            list << c;
    }
    showCard(card, list);
}

void ScreenSetDetail::showCard(TeskCard *card, const QList<TeskCard *> &list)
{
    if (application)
        application->showCard(card, list);
}

void ScreenSetDetail::onTapCollectionTile()
{
    if (!application)
        return;
    // Created at the first tap and then reused, so the close listener is attached only once. If
    // creation fails, the next tap tries again. Closing renders the set anew, as the settings can
    // alter what is shown.
    if (!modalSettings) {
        modalSettings = ModalCollectionSettings::create(false);
        if (!modalSettings)
            return;
        modalSettings->setParent(this);
        modalSettings->events()->addEventListener(TeskModal::CLOSE, this, [this](const Event &) { renderSet(); });
    }
    application->showModal(modalSettings);
}

void ScreenSetDetail::onTapValueTile()
{
    if (!application || !_set)
        return;
    // Without an owned card there is nothing to value, so a message takes the modal's place.
    if (_set->cards_have() <= 0) {
        application->showAlertWithTitle(NO_CARDS_TITLE, NO_CARDS_TEXT);
        return;
    }
    if (!modalValuation) {
        modalValuation = ModalSetValuation::create();
        if (!modalValuation)
            return;
        modalValuation->setParent(this);
    }
    // Given at each tap, because the reused modal may still hold the set shown before.
    modalValuation->setSet(_set);
    application->showModal(modalValuation);
}

void ScreenSetDetail::onLanguageChanged()
{
    TeskScreen::onLanguageChanged();
    emit textsChanged();
    // The button's form hasn't changed, so toggleSelectAllButton would stay silent; its text has
    // to be read again in the new language.
    emit selectAllFormChanged();
    renderSet();
}

void ScreenSetDetail::onScreenShown()
{
    renderSet();
    setContainerY(m_start);
    // The rows must be laid out before the list can go to a remembered offset. The flag keeps this
    // jump from being taken for a scroll by the user, and an offset of 0 needs no jump.
    if (m_lastScrollPosition != 0) {
        emit layoutRequested();
        ignoreScroll = true;
        emit listScrollRequested(listScrollFor(m_lastScrollPosition), 0);
        ignoreScroll = false;
    }
    listenToSet();
    updateCollectionPercentage();
    TeskScreen::onScreenShown();
}

void ScreenSetDetail::onScreenHidden()
{
    // Emptying the list and moving the header below can bring in scroll reports that overwrite
    // m_lastScrollPosition, so the value is set aside first.
    const double kept = m_lastScrollPosition;
    clearRender();
    emit renderedChanged();
    emit collectionTextChanged();
    setLoading(false);
    // A list movement cut short by hiding may never report its end, which would leave scrolling
    // ignored at the next showing.
    ignoreScroll = false;
    setContainerY(restY(), 500);
    stopListeningToSet();
    // The list's position as last seen by the scroll handler comes back at the next showing.
    m_lastScrollPosition = kept;
    TeskScreen::onScreenHidden();
}
