#pragma once

#include "screens/SetCardFilter.h"
#include "screens/TeskScreen.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>

class ModalCollectionSettings;
class ModalSetValuation;
class TeskCard;
class TeskSet;

// One set: its logo, description and five information tiles over its cards as a grid or a
// list, filtered by All / Have / Need and a search text, ticked one by one or all at once. The
// card area slides over the header as the cards scroll. One instance is reused for every set.
class ScreenSetDetail : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("objects/TeskSet.h")
    Q_PROPERTY(TeskSet *set READ set WRITE setSet NOTIFY setChanged)
    Q_PROPERTY(RowListModel *cardsModel READ cardsModel CONSTANT)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY renderedChanged)
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory NOTIFY contextChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY renderedChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY renderedChanged)
    Q_PROPERTY(QString cardCountText READ cardCountText NOTIFY renderedChanged)
    Q_PROPERTY(QString secretCountText READ secretCountText NOTIFY renderedChanged)
    Q_PROPERTY(QString collectionText READ collectionText NOTIFY collectionTextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool gridView READ gridView NOTIFY gridViewChanged)
    Q_PROPERTY(int filterIndex READ filterIndex WRITE setFilterIndex NOTIFY filterIndexChanged)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY searchShownChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool selectAllForm READ selectAllForm NOTIFY selectAllFormChanged)
    Q_PROPERTY(QString selectText READ selectText NOTIFY selectAllFormChanged)
    Q_PROPERTY(QStringList filterLabels READ filterLabels NOTIFY textsChanged)
    Q_PROPERTY(QString toggleViewText READ toggleViewText NOTIFY textsChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY textsChanged)
    // The card area's place on the screen, and how long the view takes to get it there.
    Q_PROPERTY(qreal containerY READ containerY NOTIFY containerYChanged)
    Q_PROPERTY(int containerTweenMs READ containerTweenMs NOTIFY containerYChanged)
    // Places the view measures: the card area with the header shown, collapsed to the logo's
    // lower edge, and under the open search panel.
    Q_PROPERTY(qreal startingYPosition READ startingYPosition WRITE setStartingYPosition NOTIFY placesChanged)
    Q_PROPERTY(qreal targetYPosition READ targetYPosition WRITE setTargetYPosition NOTIFY placesChanged)
    Q_PROPERTY(qreal targetSearchPosition READ targetSearchPosition WRITE setTargetSearchPosition NOTIFY placesChanged)
    // Where the card area rests (the header shown, or under the search panel) and the highest it goes.
    Q_PROPERTY(qreal restY READ restY NOTIFY placesChanged)
    Q_PROPERTY(qreal listBase READ listBase NOTIFY placesChanged)
    // Whether the cards in view are more than the list shows (the view keeps it true).
    Q_PROPERTY(bool listCanScroll MEMBER m_listCanScroll NOTIFY listCanScrollChanged)

public:
    static inline const QString NO_CARDS_TITLE = QStringLiteral("No Cards in Collection");
    static inline const QString NO_CARDS_TEXT =
        QStringLiteral("You do not have any cards in your collection to fetch values for");

    explicit ScreenSetDetail(QQuickItem *parent = nullptr);
    ~ScreenSetDetail() override;

    static ScreenSetDetail *create(QQuickItem *parent = nullptr);

    TeskSet *set() const;
    // The set already shown does nothing; another one selects All and starts at the top.
    void setSet(TeskSet *set);
    RowListModel *cardsModel() { return &m_model; }
    QString logoCacheDirectory() const;
    QString logoSource() const { return m_logoSource; }
    QString descriptionText() const { return m_description; }
    QString dateText() const { return m_dateText; }
    QString cardCountText() const { return m_cardCountText; }
    QString secretCountText() const { return m_secretCountText; }
    QString collectionText() const { return m_collectionText; }
    bool loading() const { return m_loading; }
    bool gridView() const { return m_gridView; }
    int filterIndex() const { return int(m_filter.owned); }
    void setFilterIndex(int index);
    bool searchShown() const { return m_searchShown; }
    QString searchText() const { return m_filter.searchText; }
    void setSearchText(const QString &text);
    bool selectAllForm() const { return m_selectAllForm; }
    QString selectText() const;
    QStringList filterLabels() const;
    QString toggleViewText() const;
    QString cancelText() const;
    qreal containerY() const { return m_containerY; }
    int containerTweenMs() const { return m_containerTweenMs; }
    qreal startingYPosition() const { return m_start; }
    void setStartingYPosition(qreal y);
    qreal targetYPosition() const { return m_target; }
    void setTargetYPosition(qreal y);
    qreal targetSearchPosition() const { return m_targetSearch; }
    void setTargetSearchPosition(qreal y);
    qreal restY() const { return m_searchShown ? m_targetSearch : m_start; }
    qreal listBase() const { return std::min(m_target, m_targetSearch); }

    // The cards in view, in set order, as the rule left them when last applied.
    const QList<QPointer<TeskCard>> &cardsInView() const { return m_inView; }
    bool filterList(const TeskCard &card) const { return m_filter.passes(card); }
    bool shouldSelectAll() const;
    double lastScrollPosition() const { return m_lastScrollPosition; }

    // The release date as month/day/year of the device's local time, without leading zeros.
    static QString releaseDateText(double dateReleased);

    Q_INVOKABLE void onTapBack();
    Q_INVOKABLE void onTapLogo();
    Q_INVOKABLE void showSearch();
    Q_INVOKABLE void hideSearch();
    Q_INVOKABLE void onTapToggle();
    Q_INVOKABLE void onTapSelect();
    Q_INVOKABLE void onTapSelectAll();
    Q_INVOKABLE void onTapCard(const QVariant &item);
    Q_INVOKABLE void onTapCollectionTile();
    Q_INVOKABLE void onTapValueTile();
    // The view reports the list's scroll: 0 at its top, growing as the cards move up.
    Q_INVOKABLE void onContentScroll(qreal scroll);
    // The view's scroll to the top has ended.
    Q_INVOKABLE void onScrollTweenEnded();

signals:
    void setChanged();
    void renderedChanged();
    void collectionTextChanged();
    void loadingChanged();
    void gridViewChanged();
    void filterIndexChanged();
    void searchShownChanged();
    void searchTextChanged();
    void selectAllFormChanged();
    void textsChanged();
    void containerYChanged();
    void placesChanged();
    void listCanScrollChanged();
    // The list goes to a scroll position, at once or in the given time.
    void listScrollRequested(qreal scroll, int durationMs);
    // The list lays its rows out now, so that its size is known.
    void layoutRequested();
    // The search field takes the keyboard focus.
    void searchFocusRequested();

protected:
    void initialize() override;
    uint backgroundColor() const override;
    void onLanguageChanged() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    virtual void showCard(TeskCard *card, const QList<TeskCard *> &list);

private:
    void listenToSet();
    void stopListeningToSet();
    // A new series list replaced every record: the screen goes on with the set of its id.
    void onSeriesLoaded();
    void renderSet();
    void clearRender();
    void renderCards();
    void applyFilter();
    void updateCollectionPercentage();
    void toggleSelectAllButton(bool selectAll);
    void onFilterChange();
    void setLoading(bool loading);
    void setContainerY(qreal y, int tweenMs = 0);
    void scrollListToTop(int durationMs);
    qreal listScrollFor(qreal position) const { return (m_start - m_containerY) + position; }

    QPointer<TeskSet> _set;
    RowListModel m_model;
    QList<QPointer<TeskCard>> m_inView;
    SetCardFilter m_filter;
    QPointer<ModalCollectionSettings> modalSettings;
    QPointer<ModalSetValuation> modalValuation;
    QString m_logoSource;
    QString m_description;
    QString m_dateText;
    QString m_cardCountText;
    QString m_secretCountText;
    QString m_collectionText;
    bool m_built = false;
    bool m_hasListData = false;
    bool m_loading = false;
    bool m_gridView = true;
    bool m_searchShown = false;
    bool m_selectAllForm = false;
    bool m_listCanScroll = false;
    bool ignoreScroll = false;
    double m_lastScrollPosition = 0;
    qreal m_scroll = 0;
    qreal m_containerY = 0;
    int m_containerTweenMs = 0;
    qreal m_start = 0;
    qreal m_target = 0;
    qreal m_targetSearch = 0;
};
