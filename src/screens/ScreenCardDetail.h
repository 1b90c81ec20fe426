#pragma once

#include "screens/TeskScreen.h"
#include "ui/base/LocalizedText.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>
#include <QStringList>

class CardPriceHistoryPanel;
class ModalVariantDetail;
class QAbstractAnimation;
class TeskCard;
class TeskCardVariant;

// Lengths of the card detail screen, from the stage (W × H, top inset T), the proportional
// height SHP and the header height M. Tops are measured from the stage's top edge.
struct CardDetailMetrics
{
    double pagerTop = 0;
    double pagerHeight = 0;
    double drawerHeight = 0;
    // The open drawer's offset from its closed place: its bottom edge on the stage's bottom.
    double drawerOpenOffset = 0;

    static CardDetailMetrics forStage(double width, double height, double topInset, double shp, double menubarHeight);
};

// One card large, paging sideways through the list it was opened from (a set's cards, what the
// set's filters left, or search results), with a bottom drawer of three pages (card
// information, prices with their history, variants) that slides up over the card when touched.
// One instance lives for the whole run.
class ScreenCardDetail : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("objects/TeskCard.h")
    Q_MOC_INCLUDE("ui/CardPriceHistoryPanel.h")
    Q_PROPERTY(TeskCard *card READ card NOTIFY cardChanged)
    Q_PROPERTY(RowListModel *pagerModel READ pagerModel CONSTANT)
    Q_PROPERTY(RowListModel *priceModel READ priceModel CONSTANT)
    Q_PROPERTY(RowListModel *variantModel READ variantModel CONSTANT)
    Q_PROPERTY(qreal pagerTop READ pagerTop NOTIFY metricsChanged)
    Q_PROPERTY(qreal pagerHeight READ pagerHeight NOTIFY metricsChanged)
    Q_PROPERTY(qreal drawerHeight READ drawerHeight NOTIFY metricsChanged)
    // The drawer's top offset from its closed place (0 closed, negative open).
    Q_PROPERTY(qreal drawerOffset READ drawerOffset WRITE setDrawerOffset NOTIFY drawerOffsetChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY selectedTabChanged)
    // The three tabs' labels (LocalizedText), in order.
    Q_PROPERTY(QVariantList tabLabels READ tabLabelList CONSTANT)
    Q_PROPERTY(LocalizedText *fetchingText READ fetchingText CONSTANT)
    Q_PROPERTY(LocalizedText *noPricingText READ noPricingText CONSTANT)
    Q_PROPERTY(LocalizedText *noVariantsText READ noVariantsText CONSTANT)
    Q_PROPERTY(QString nameText READ nameText NOTIFY renderedChanged)
    Q_PROPERTY(QString rarityText READ rarityText NOTIFY renderedChanged)
    Q_PROPERTY(QString rarityFace READ rarityFace NOTIFY renderedChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY renderedChanged)
    Q_PROPERTY(bool cardOwned READ cardOwned NOTIFY ownedChanged)
    Q_PROPERTY(bool priceLoading READ priceLoading NOTIFY pricingChanged)
    Q_PROPERTY(bool noPricing READ noPricing NOTIFY pricingChanged)
    Q_PROPERTY(bool noVariants READ noVariants NOTIFY renderedChanged)
    Q_PROPERTY(bool swipeGuideVisible READ swipeGuideVisible NOTIFY swipeGuideChanged)
    Q_PROPERTY(CardPriceHistoryPanel *priceHistoryPanel READ priceHistoryPanel WRITE setPriceHistoryPanel NOTIFY priceHistoryPanelChanged)

public:
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString SWIPE_GUIDE_SHOWN = QStringLiteral("swipeGuideShown");
    static constexpr double MOTION_SECONDS = 0.25;

    explicit ScreenCardDetail(QQuickItem *parent = nullptr);
    ~ScreenCardDetail() override;

    static ScreenCardDetail *create(QQuickItem *parent = nullptr);

    TeskCard *card() const;
    // A card with the current card's id changes nothing; another one stops the old card's price
    // events reaching the screen. Nothing is drawn.
    void setCard(TeskCard *card);
    const QList<TeskCard *> &cards() const { return _cards; }
    // Empty: the current card alone. Once built, the pager takes the list, jumps to the current
    // card and the card is drawn.
    void setCards(const QList<TeskCard *> &cards);

    // What the pager pages through: the list, else the card alone, else what it had.
    static QList<TeskCard *> pagerItems(TeskCard *card, const QList<TeskCard *> &cards, const QList<TeskCard *> &current);
    // The page of the card (by object, else by id); -1 when it is not there.
    static int pageOf(const QList<TeskCard *> &items, const TeskCard *card);
    // "prefix+number" when the card has a number prefix, else "number/count rarity".
    static QString rarityLine(TeskCard &card);

    RowListModel *pagerModel() { return &m_pager; }
    RowListModel *priceModel() { return &m_prices; }
    RowListModel *variantModel() { return &m_variants; }
    qreal pagerTop() const { return m_metrics.pagerTop; }
    qreal pagerHeight() const { return m_metrics.pagerHeight; }
    qreal drawerHeight() const { return m_metrics.drawerHeight; }
    qreal drawerOffset() const { return m_drawerOffset; }
    void setDrawerOffset(qreal offset);
    bool isDrawerOpen() const { return m_drawerOpen; }
    int selectedTab() const { return m_selectedTab; }
    Q_INVOKABLE void selectTab(int index);
    QList<LocalizedText *> tabLabels() const { return m_tabLabels; }
    QVariantList tabLabelList() const;
    LocalizedText *fetchingText() const { return m_fetchingText; }
    LocalizedText *noPricingText() const { return m_noPricingText; }
    LocalizedText *noVariantsText() const { return m_noVariantsText; }
    QString nameText() const { return m_nameText; }
    QString rarityText() const { return m_rarityText; }
    QString rarityFace() const { return m_rarityFace; }
    QString descriptionText() const { return m_descriptionText; }
    bool cardOwned() const { return m_owned; }
    bool priceLoading() const { return m_priceLoading; }
    bool noPricing() const { return m_noPricing; }
    bool noVariants() const { return m_noVariants; }
    bool swipeGuideVisible() const { return m_swipeGuideVisible; }
    CardPriceHistoryPanel *priceHistoryPanel() const;
    void setPriceHistoryPanel(CardPriceHistoryPanel *panel);
    ModalVariantDetail *variantModal() const;

    Q_INVOKABLE void onTapClose();
    // A scroll of the pager settled on a page.
    Q_INVOKABLE void onPageChanged(int page);
    // A touch on the drawer ended (a tap or the end of a drag anywhere on it).
    Q_INVOKABLE void onPanelTouched();
    // A tap on a card page.
    Q_INVOKABLE void onPageTriggered();
    // A scroll of the drawer's pages settled on a page.
    Q_INVOKABLE void onPanelChange(int page);
    // The collect check's "user_changed".
    Q_INVOKABLE void onBtnCheckTap(bool checked);
    Q_INVOKABLE void onTapPriceChart(const QVariant &price);
    Q_INVOKABLE void onVariantTapped(const QVariant &variant);
    Q_INVOKABLE void dismissSwipeGuide();

signals:
    void cardChanged();
    void metricsChanged();
    void drawerOffsetChanged();
    void selectedTabChanged();
    void renderedChanged();
    void ownedChanged();
    void pricingChanged();
    void swipeGuideChanged();
    void priceHistoryPanelChanged();
    // The pager shows a page (at once, or with a scroll).
    void pageRequested(int page, bool animated);
    // The drawer's pages container shows a page.
    void subPageRequested(int page, bool animated);

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    void onLanguageChanged() override;

    void createDrawer();
    void createDrawerVariants();
    void showSwipeGuide();
    void renderCard();
    void renderPrices();
    void clearRender();
    void onPricesLoading();
    void onPricesLoaded();
    void onPricesFailed();
    void onPanelTabChange();
    void onTouchOutsidePanel();

    QPointer<TeskCard> _card;
    QList<TeskCard *> _cards;
    bool firstTimeShown = true;
    bool swipeGuideShown = false;

private:
    void setPricing(bool loading, bool none);
    void moveDrawer(qreal offset, std::function<void()> done = {});
    QList<TeskCard *> pagerCards() const;

    CardDetailMetrics m_metrics;
    RowListModel m_pager;
    RowListModel m_prices;
    RowListModel m_variants;
    QPointer<CardPriceHistoryPanel> m_historyPanel;
    QPointer<ModalVariantDetail> m_variantModal;
    QPointer<QAbstractAnimation> m_drawerMotion;
    QPointer<TeskCard> m_listenedCard;
    qreal m_drawerOffset = 0;
    bool m_drawerOpen = false;
    bool m_listeningToPager = false;
    int m_selectedTab = -1;
    bool m_built = false;
    QList<LocalizedText *> m_tabLabels;
    LocalizedText *m_fetchingText;
    LocalizedText *m_noPricingText;
    LocalizedText *m_noVariantsText;
    QString m_nameText;
    QString m_rarityText;
    QString m_rarityFace;
    QString m_descriptionText;
    bool m_owned = false;
    bool m_priceLoading = false;
    bool m_noPricing = false;
    bool m_noVariants = true;
    bool m_swipeGuideVisible = false;
};
