/*
 * Fetches one card's price history from one source and holds the result as ready-made texts and a
 * row model for the view. show() raises the panel in its loading state and sends a numbered
 * request; the answer reaches onPriceData() only if that number is still current and the panel is
 * still up. A good answer fills the properties and the rows, a bad one shows a toast and goes
 * through hide(). The labels are separate from the prices and follow the language.
 */
#include "ui/CardPriceHistoryPanel.h"

#include "network/AMFLoader.h"
#include "network/Loose.h"
#include "resources/TeskFont.h"
#include "ui/base/AppContext.h"
#include "ui/renderers/PriceHistoryRenderer.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

namespace {
const QString kZero = QStringLiteral("$0");
}

CardPriceHistoryPanel::CardPriceHistoryPanel(QQuickItem *parent)
    : QQuickItem(parent)
    , m_highText(kZero)
    , m_lowText(kZero)
    , m_averageText(kZero)
{
}

CardPriceHistoryPanel::~CardPriceHistoryPanel()
{
    // The listener added in componentComplete() captures this panel, so it must not outlive it.
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->removeEventListeners(this);
}

void CardPriceHistoryPanel::setContext(AppContext *context)
{
    m_context = context;
    emit contextChanged();
}

PictureCaches *CardPriceHistoryPanel::pictures() const
{
    return m_context ? m_context->pictures() : nullptr;
}

void CardPriceHistoryPanel::componentComplete()
{
    QQuickItem::componentComplete();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLangChanged(); });
    // The event reports later changes only, so the first labels are filled in here.
    onLangChanged();
}

void CardPriceHistoryPanel::onLangChanged()
{
    m_lblHigh = LocaleLang::localize(QStringLiteral("carddetail.high")).toUpper();
    m_lblLow = LocaleLang::localize(QStringLiteral("carddetail.low")).toUpper();
    m_lblAvg = LocaleLang::localize(QStringLiteral("carddetail.average")).toUpper();
    m_labelFace = TeskFont::PrimaryFont();
    emit labelsChanged();
}

void CardPriceHistoryPanel::setState(bool up, bool loading)
{
    // Both flags share one signal, which is raised once per real change even when the two change
    // together.
    if (m_up == up && m_loading == loading)
        return;
    m_up = up;
    m_loading = loading;
    emit stateChanged();
}

void CardPriceHistoryPanel::show(double cardID, double providerID)
{
    setState(true, true);
    // Each request takes the next number. If card A is request 1 and card B request 2, A's late
    // answer carries 1, no longer matches m_request and is ignored.
    const quint64 request = ++m_request;
    AMFLoader *loader = m_context ? m_context->amfLoader() : nullptr;
    if (!loader)
        return;
    // The callback may run after the panel is destroyed, so it holds a guarded pointer rather than
    // a bare one.
    const QPointer<CardPriceHistoryPanel> self(this);
    loader->makeRequest(METHOD, {cardID, providerID}, [self, request](const AMFLoaderEventPtr &event) {
        // An answer for an earlier card or source, or one that comes after the panel went, is dropped.
        if (self && request == self->m_request && self->m_up)
            self->onPriceData(event);
    });
}

void CardPriceHistoryPanel::hide()
{
    // Moving the number on makes an answer still under way stale, even if the panel is shown again
    // before it arrives.
    ++m_request;
    setState(false, false);
    // Only the rows are emptied; the logo and the three prices keep their last values until the
    // next good answer.
    m_history.clear();
}

void CardPriceHistoryPanel::onPriceData(const AMFLoaderEventPtr &event)
{
    // Ends the loading state for good and bad answers alike, leaving the panel up for now.
    setState(m_up, false);
    const QVariantMap params = event ? event->params.toMap() : QVariantMap();
    const QVariant priceData = params.value(QStringLiteral("price_data"));
    // An answer without errors still counts as failed when price_data is absent or is not a map. A
    // null event gives empty params and ends here too.
    if (!event || event->hasErrored || event->hasExpired || priceData.typeId() != QMetaType::QVariantMap) {
        if (m_context)
            m_context->showToast(FAILURE_TEXT);
        hide();
        return;
    }
    const QVariantMap data = priceData.toMap();
    m_logoSource = Loose::toText(data.value(QStringLiteral("logo")));
    m_highText = Utils::formatCurrency(Loose::toNumber(data.value(QStringLiteral("highest"))), true);
    m_lowText = Utils::formatCurrency(Loose::toNumber(data.value(QStringLiteral("lowest"))), true);
    m_averageText = Utils::formatCurrency(Loose::toNumber(data.value(QStringLiteral("average"))), true);
    // One signal covers the logo and the three prices, so it is raised after all four are set.
    emit priceDataChanged();
    m_history.setItems(PriceHistoryRenderer::rows(data.value(QStringLiteral("history")).toList()));
}
