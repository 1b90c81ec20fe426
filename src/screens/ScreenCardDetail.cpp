/*
 * Shows one card out of a pager's list, with a drawer of three tabs for its details, prices and
 * variants. setCard only stores the card; setCards or onPageChanged then leads to renderCard,
 * which drops the old card's output and listeners, attaches to the new card and fills the texts
 * and lists. Prices may arrive later, and the card's events then update the pricing state. Until
 * initialize has set m_built, cards are only remembered. Pages are changed by asking the view
 * through signals, and the view reports back through onPageChanged and onPanelChange.
 */
#include "screens/ScreenCardDetail.h"

#include "core/BaseApplication.h"
#include "core/Tween.h"
#include "core/ViewFactory.h"
#include "modals/ModalVariantDetail.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "resources/TeskFont.h"
#include "ui/CardPriceHistoryPanel.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/Numbers.h"

#include <QAbstractAnimation>

#include <algorithm>
#include <cmath>

namespace {
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double x)
{
    return std::floor(x + 0.5);
}
} // namespace

// With width 375, height 812, inset 44, shp 812 and menu bar 50: pagerTop is 44 + 4 + 20 = 68,
// pagerHeight min(502, 609) = 502 and drawerHeight 768 * 0.55 = 422.4. drawerOpenOffset is then
// 389.6 - 570 = -180.4. It counts from the pager's lower edge, so a negative value moves the
// drawer up over the pager.
CardDetailMetrics CardDetailMetrics::forStage(double width, double height, double topInset, double shp, double menubarHeight)
{
    CardDetailMetrics m;
    // Half-way up the close button, which stands 0.08 M below the inset and is 0.8 M high.
    m.pagerTop = topInset + 0.08 * menubarHeight + 0.4 * menubarHeight;
    m.pagerHeight = std::min(roundHalfUp(width * 0.95 / 0.71), shp * 0.75);
    m.drawerHeight = (height - topInset) * 0.55;
    m.drawerOpenOffset = (height - m.drawerHeight) - (m.pagerTop + m.pagerHeight);
    return m;
}

ScreenCardDetail::ScreenCardDetail(QQuickItem *parent)
    : TeskScreen(parent)
    , m_tabLabels{new LocalizedText(this), new LocalizedText(this), new LocalizedText(this)}
    , m_fetchingText(new LocalizedText(this))
    , m_noPricingText(new LocalizedText(this))
    , m_noVariantsText(new LocalizedText(this))
{
    m_fetchingText->setUpperCase(true);
}

ScreenCardDetail::~ScreenCardDetail()
{
    // The listeners capture this, so a card that outlives the screen must not keep them.
    if (m_listenedCard)
        m_listenedCard->removeEventListeners(this);
}

ScreenCardDetail *ScreenCardDetail::create(QQuickItem *parent)
{
    return createView<ScreenCardDetail>(QStringLiteral("ScreenCardDetailView"), parent);
}

TeskCard *ScreenCardDetail::card() const
{
    return _card;
}

// A given list wins, then the single card, then what the pager already holds. With card A and an
// empty list the result is {A}.
QList<TeskCard *> ScreenCardDetail::pagerItems(TeskCard *card, const QList<TeskCard *> &cards,
                                               const QList<TeskCard *> &current)
{
    if (!cards.isEmpty())
        return cards;
    if (card)
        return {card};
    return current;
}

// The same object is preferred over an equal id, so with two entries of one id the exact one is
// found. Null or no match gives -1, which callers raise to page 0.
int ScreenCardDetail::pageOf(const QList<TeskCard *> &items, const TeskCard *card)
{
    if (!card)
        return -1;
    const qsizetype same = items.indexOf(const_cast<TeskCard *>(card));
    if (same >= 0)
        return int(same);
    const auto byId = std::find_if(items.begin(), items.end(), [card](const TeskCard *c) { return c && c->id == card->id; });
    return byId == items.end() ? -1 : int(byId - items.begin());
}

// Prefix "AB" and number "12" give "AB12". Without a prefix, a count of 102 and the rarity "Rare"
// give "12/102 Rare"; without a set the count reads "NaN".
QString ScreenCardDetail::rarityLine(TeskCard &card)
{
    if (!card.card_number_prefix.isEmpty())
        return card.card_number_prefix + card.card_number;
    const TeskSet *set = card.set();
    const QString count = set ? Numbers::toText(set->card_count) : QStringLiteral("NaN");
    return card.card_number + QLatin1Char('/') + count + QLatin1Char(' ') + card.rarityName();
}

// Compares ids, so another object for the same card does not replace the one held. Null clears the
// card. Nothing is drawn here: the caller must render afterwards.
void ScreenCardDetail::setCard(TeskCard *card)
{
    if (_card && card && _card->id == card->id)
        return; // the card already shown stays
    if (_card == card)
        return;
    if (m_listenedCard) {
        m_listenedCard->removeEventListeners(this);
        m_listenedCard = nullptr;
    }
    _card = card;
    emit cardChanged();
}

QList<TeskCard *> ScreenCardDetail::pagerCards() const
{
    QList<TeskCard *> items;
    // An entry that is no TeskCard becomes null but keeps its place, so list positions still match
    // page numbers.
    for (const QVariant &item : m_pager.items())
        items << qobject_cast<TeskCard *>(item.value<QObject *>());
    return items;
}

void ScreenCardDetail::setCards(const QList<TeskCard *> &cards)
{
    _cards = cards;
    if (!m_built)
        return;
    const QList<TeskCard *> items = pagerItems(_card, _cards, pagerCards());
    m_pager.setRecords(items);
    if (_card)
        emit pageRequested(std::max(0, pageOf(items, _card)), false);
    renderCard();
}

void ScreenCardDetail::initialize()
{
    TeskScreen::initialize();
    swipeGuideShown = application && application->getApplicationData(SWIPE_GUIDE_SHOWN).toBool();
    m_metrics = CardDetailMetrics::forStage(BaseApplication::stageWidth, BaseApplication::stageHeight,
                                            BaseApplication::OSMenuHeight,
                                            application ? application->stageHeightProportional() : std::nan(""),
                                            application ? application->menubarHeight() : std::nan(""));
    emit metricsChanged();
    createDrawer();
    // Must come before renderCard, which draws nothing while this is false.
    m_built = true;
    const QList<TeskCard *> items = pagerItems(_card, _cards, {});
    m_pager.setRecords(items);
    if (_card)
        emit pageRequested(std::max(0, pageOf(items, _card)), false);
    renderCard();
}

void ScreenCardDetail::createDrawer()
{
    const QString primary = QStringLiteral("PrimaryFont");
    // The order is that of the tab indexes used by selectTab: 0 info, 1 pricing, 2 variants.
    const char *tabKeys[] = {"carddetail.card_info", "carddetail.pricing", "carddetail.variants"};
    for (int i = 0; i < 3; ++i)
        registerLocalizedButton(m_tabLabels[i], QLatin1String(tabKeys[i]), primary, primary);
    registerLocalizedTextField(m_fetchingText, QStringLiteral("carddetail.fetching_prices"), primary);
    registerLocalizedTextField(m_noPricingText, QStringLiteral("carddetail.nopricing"), primary);
    registerLocalizedTextField(m_noVariantsText, QStringLiteral("carddetail.novariants"), primary);
    localizationRegistry.apply();
    if (m_historyPanel)
        m_historyPanel->setContext(application);
    createDrawerVariants();
}

void ScreenCardDetail::createDrawerVariants()
{
    if (m_variantModal)
        return;
    // Shown in the pop-up layer, but the screen's for as long as the screen lives.
    m_variantModal = ModalVariantDetail::create(nullptr);
    // Sets the owner in Qt's object tree, not the visual parent, so the modal is deleted with the
    // screen wherever it is displayed.
    if (m_variantModal)
        m_variantModal->setParent(this);
}

QVariantList ScreenCardDetail::tabLabelList() const
{
    QVariantList labels;
    for (LocalizedText *label : m_tabLabels)
        labels << QVariant::fromValue(static_cast<QObject *>(label));
    return labels;
}

CardPriceHistoryPanel *ScreenCardDetail::priceHistoryPanel() const
{
    return m_historyPanel;
}

ModalVariantDetail *ScreenCardDetail::variantModal() const
{
    return m_variantModal;
}

// The panel may come before or after initialize. Whichever happens second passes on the context:
// this method once m_built is set, otherwise createDrawer.
void ScreenCardDetail::setPriceHistoryPanel(CardPriceHistoryPanel *panel)
{
    if (m_historyPanel == panel)
        return;
    m_historyPanel = panel;
    if (m_historyPanel && m_built)
        m_historyPanel->setContext(application);
    emit priceHistoryPanelChanged();
}

void ScreenCardDetail::setDrawerOffset(qreal offset)
{
    // qFuzzyCompare is relative and fails against zero, hence the + 1: 0 and 1e-13 count as equal
    // here, but would not without it.
    if (qFuzzyCompare(m_drawerOffset + 1, offset + 1))
        return;
    m_drawerOffset = offset;
    emit drawerOffsetChanged();
}

void ScreenCardDetail::moveDrawer(qreal offset, std::function<void()> done)
{
    // Two motions at once would both write drawerOffset, so the running one ends first.
    if (m_drawerMotion)
        m_drawerMotion->stop();
    m_drawerMotion = tween(this, MOTION_SECONDS, {{QStringLiteral("drawerOffset"), offset}}, std::move(done));
}

void ScreenCardDetail::showSwipeGuide()
{
    m_swipeGuideVisible = true;
    emit swipeGuideChanged();
}

void ScreenCardDetail::dismissSwipeGuide()
{
    if (!m_swipeGuideVisible)
        return;
    m_swipeGuideVisible = false;
    emit swipeGuideChanged();
}

void ScreenCardDetail::onTapClose()
{
    events()->dispatchEvent(CLOSE);
}

void ScreenCardDetail::onPageChanged(int page)
{
    const QVariantList &items = m_pager.items();
    if (items.isEmpty() || page < 0 || page >= items.size())
        return;
    setCard(qobject_cast<TeskCard *>(items.at(page).value<QObject *>()));
    // Also when the page springs back: the drawer's pages are drawn again.
    renderCard();
}

// Opens only from rest at offset 0. Taps on the pager count from the end of the motion, so a tap
// while the drawer is still rising does not close it. The callback may run after the screen is
// gone, hence the guarded pointer.
void ScreenCardDetail::onPanelTouched()
{
    if (m_drawerOffset != 0 || (m_drawerMotion && m_drawerMotion->state() == QAbstractAnimation::Running))
        return;
    const QPointer<ScreenCardDetail> self(this);
    moveDrawer(m_metrics.drawerOpenOffset, [self] {
        if (!self)
            return;
        self->m_drawerOpen = true;
        self->m_listeningToPager = true;
    });
}

void ScreenCardDetail::onPageTriggered()
{
    if (m_listeningToPager)
        onTouchOutsidePanel();
}

void ScreenCardDetail::onTouchOutsidePanel()
{
    // Cleared before the motion starts, so further taps on the pager during closing are ignored.
    m_listeningToPager = false;
    m_drawerOpen = false;
    moveDrawer(0);
}

// Accepts -1 as "no tab", which onPanelTabChange turns into tab 0: from tab 1, selectTab(-1)
// stores -1, calls selectTab(0) and ends with a request for page 0. An unchanged index stops here,
// which also ends the exchange between tabs and pages.
void ScreenCardDetail::selectTab(int index)
{
    if (index < -1 || index > 2 || index == m_selectedTab)
        return;
    m_selectedTab = index;
    emit selectedTabChanged();
    onPanelTabChange();
}

void ScreenCardDetail::onPanelTabChange()
{
    if (m_selectedTab < 0) {
        selectTab(0);
        return;
    }
    emit subPageRequested(m_selectedTab, true);
}

void ScreenCardDetail::onPanelChange(int page)
{
    if (page >= 0 && page <= 2 && page != m_selectedTab)
        selectTab(page);
    else
        emit subPageRequested(m_selectedTab, true); // the pages rest on whole pages only
}

// Clearing first keeps listeners from piling up when the same card is drawn twice. They are
// attached before renderPrices asks for prices, so an event raised during that call is heard.
void ScreenCardDetail::renderCard()
{
    clearRender();
    if (!_card || !m_built) {
        emit renderedChanged();
        return;
    }
    if (m_selectedTab < 0)
        selectTab(0);
    m_listenedCard = _card;
    _card->addEventListener(TeskDB::EVENT_PRICES_LOADING, this, [this](const Event &) { onPricesLoading(); });
    _card->addEventListener(TeskDB::EVENT_PRICES_LOADED, this, [this](const Event &) { onPricesLoaded(); });
    _card->addEventListener(TeskDB::EVENT_PRICES_LOAD_FAILED, this, [this](const Event &) { onPricesFailed(); });
    m_nameText = _card->name;
    m_rarityFace = TeskFont::PrimaryFont();
    m_rarityText = rarityLine(*_card);
    m_descriptionText = _card->description;
    m_owned = _card->in_collection();
    emit ownedChanged();
    renderPrices();
    m_noVariants = _card->variants().isEmpty();
    if (!m_noVariants)
        m_variants.setRecords(_card->variants());
    emit renderedChanged();
}

// Ends the loading state but leaves the "no pricing" flag as it was. It does not emit
// renderedChanged; callers do so once they are finished.
void ScreenCardDetail::clearRender()
{
    m_prices.clear();
    m_nameText.clear();
    m_rarityText.clear();
    m_variants.clear();
    m_noVariants = false;
    setPricing(false, m_noPricing);
    if (m_listenedCard) {
        m_listenedCard->removeEventListener(TeskDB::EVENT_PRICES_LOADING, this);
        m_listenedCard->removeEventListener(TeskDB::EVENT_PRICES_LOADED, this);
        m_listenedCard->removeEventListener(TeskDB::EVENT_PRICES_LOAD_FAILED, this);
        m_listenedCard = nullptr;
    }
}

void ScreenCardDetail::setPricing(bool loading, bool none)
{
    if (m_priceLoading == loading && m_noPricing == none)
        return;
    m_priceLoading = loading;
    m_noPricing = none;
    emit pricingChanged();
}

// No value means the prices are not known yet and shows loading; an empty list means there are
// none and shows the notice; otherwise the rows are shown. The history panel is hidden first, as
// it may belong to an earlier price.
void ScreenCardDetail::renderPrices()
{
    setPricing(m_priceLoading, false);
    if (m_historyPanel)
        m_historyPanel->hide();
    if (!_card)
        return;
    const std::optional<QList<CardPrice>> prices = _card->prices();
    if (!prices) {
        setPricing(true, false);
        return;
    }
    QVariantList rows;
    for (const CardPrice &price : *prices)
        rows << price.row();
    m_prices.setItems(rows);
    setPricing(false, rows.isEmpty());
}

void ScreenCardDetail::onPricesLoading()
{
    setPricing(true, m_noPricing);
}

void ScreenCardDetail::onPricesLoaded()
{
    setPricing(false, m_noPricing);
    renderPrices();
}

// Rows already in m_prices stay; only the flags change.
void ScreenCardDetail::onPricesFailed()
{
    setPricing(false, true);
}

void ScreenCardDetail::onBtnCheckTap(bool checked)
{
    if (_card)
        _card->setInCollection(checked);
    m_owned = _card && _card->in_collection();
    // Told even without a change: the check follows the card, not the tap.
    emit ownedChanged();
}

// Takes a row as made by renderPrices and turns it back into a CardPrice to get its id. An empty
// or non-map value is ignored.
void ScreenCardDetail::onTapPriceChart(const QVariant &price)
{
    if (!_card || !m_historyPanel || price.toMap().isEmpty())
        return;
    m_historyPanel->show(_card->id, CardPrice(price.toMap()).id());
}

void ScreenCardDetail::onVariantTapped(const QVariant &variant)
{
    auto *teskVariant = qobject_cast<TeskCardVariant *>(variant.value<QObject *>());
    if (!teskVariant || !m_variantModal)
        return;
    // The variant is set before the modal is shown, so it opens with its card in place.
    m_variantModal->setCard(teskVariant);
    if (application)
        application->showModal(m_variantModal);
}

void ScreenCardDetail::onScreenShown()
{
    TeskScreen::onScreenShown();
    if (firstTimeShown) {
        firstTimeShown = false;
        // Asks for the selected tab's page again on the first showing, or selects tab 0 if none is
        // selected yet.
        onPanelTabChange();
    }
    if (application)
        application->disableMenu();
    if (!swipeGuideShown) {
        // Written before the guide comes up, so a kill while it is up never shows it again.
        if (application)
            application->setApplicationData(SWIPE_GUIDE_SHOWN, true);
        swipeGuideShown = true;
        showSwipeGuide();
    }
}

// Puts drawer, tab and pager back to their starting state and detaches from the card, so price
// events do not reach a hidden screen. _card and _cards stay; a later setCards fills the pager and
// draws again.
void ScreenCardDetail::onScreenHidden()
{
    TeskScreen::onScreenHidden();
    if (application)
        application->enableMenu();
    // Stop before resetting the offset, or the running motion would move the drawer away from 0
    // again.
    if (m_drawerMotion)
        m_drawerMotion->stop();
    setDrawerOffset(0);
    m_drawerOpen = false;
    m_listeningToPager = false;
    m_pager.clear();
    // Set directly, not through selectTab, which would return early on tab 0 and otherwise request
    // the page with true instead of false.
    m_selectedTab = 0;
    emit selectedTabChanged();
    emit subPageRequested(0, false);
    clearRender();
    emit renderedChanged();
}

void ScreenCardDetail::onLanguageChanged()
{
    // The registry gives the tabs and notices their new texts and faces.
    TeskScreen::onLanguageChanged();
}
