#pragma once

#include "screens/TeskScreenWithMenu.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <cmath>
#include <functional>

class TeskCard;
class TeskSeries;

// The series of one card language, and the card search of that language through the header
// bar: one list that shows series rows, or the cards found as search rows while the search is
// open. Two instances live for the whole run, English (1) and Japanese (2).
class ScreenSeries : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("objects/TeskCard.h")
    Q_MOC_INCLUDE("objects/TeskSeries.h")
    Q_PROPERTY(int languageID READ getLanguageID NOTIFY languageIDChanged)
    Q_PROPERTY(RowListModel *listModel READ listModel CONSTANT)
    Q_PROPERTY(bool searchMode READ searchMode NOTIFY displayChanged)
    Q_PROPERTY(bool listShown READ listShown NOTIFY displayChanged)
    Q_PROPERTY(bool promptShown READ promptShown NOTIFY displayChanged)
    // The list's current vertical position, kept up to date by the view.
    Q_PROPERTY(qreal listPosition READ listPosition WRITE setListPosition NOTIFY listPositionChanged)
    // The prompt's title and description, registered for the language when the screen is built.
    Q_PROPERTY(LocalizedText *txtSearchTitle READ txtSearchTitle CONSTANT)
    Q_PROPERTY(LocalizedText *txtSearchDescription READ txtSearchDescription CONSTANT)

public:
    explicit ScreenSeries(QQuickItem *parent = nullptr);
    ~ScreenSeries() override;

    // A screen from its view for a card language (1 English, 2 Japanese).
    static ScreenSeries *create(int language = 1, QQuickItem *parent = nullptr);

    LocalizedText *txtSearchTitle() const { return m_txtSearchTitle; }
    LocalizedText *txtSearchDescription() const { return m_txtSearchDescription; }

    int getLanguageID() const { return languageID; }
    void setLanguageID(int language);
    RowListModel *listModel() { return &m_model; }
    bool searchMode() const { return m_searchMode; }
    bool listShown() const { return m_listShown; }
    bool promptShown() const { return m_promptShown; }
    qreal listPosition() const { return m_listPosition; }
    void setListPosition(qreal position);
    double rememberedPosition() const { return scrollPosition; }
    const QList<TeskCard *> &renderedResults() const { return _renderedResults; }

    // The header title's key for a card language.
    static QString menuBarTitleKey(int language);

    // What the store offers a pass over the search entries.
    struct CatalogueLookup
    {
        std::function<TeskCard *(double cardID)> fetchCard;
        std::function<void(double setID)> fetchCardsForSet;
        std::function<bool(double setID)> isSetLoading;
    };
    struct Pass
    {
        QList<TeskCard *> cards;  // in answer order
        QList<double> askedSets;  // sets asked for in this pass, once each
        bool overlayOn = false;   // no card found while an asked set is still loading
    };
    // Cards for the entries: variants skipped, a missing card's set asked once per pass.
    static Pass resolveEntries(const QVariantList &entries, const CatalogueLookup &lookup);

    // A tap on a row of the list, with the row's item.
    Q_INVOKABLE void onTapRow(const QVariant &item);
    // Search rows (true) or series rows.
    void toggleContentListRenderer(bool searchRows);

signals:
    void languageIDChanged();
    void displayChanged();
    void listPositionChanged();
    // The view puts the list at a position, at once or scrolled in 0.5 s.
    void positionRequested(qreal position, bool animated);

protected:
    void initialize() override;
    void onLanguageChanged() override;
    void onTapHeader() override;
    QString menuBarTitle() const override;
    void onScreenShown() override;
    void onScreenHidden() override;

    virtual void showSeries(TeskSeries *series);
    virtual void showCard(TeskCard *card, const QList<TeskCard *> &list);

    void onSeriesUpdated();
    void onTappedSearch();
    void onSearchClosed();
    void submitSearch();
    void onSearchResult(const AMFLoaderEventPtr &e);
    void renderSearchResults();

    int languageID = 1;
    double scrollPosition = std::nan("");
    QList<TeskSeries *> _series;
    QVariantList _searchResults;
    QList<TeskCard *> _renderedResults;

private:
    QList<TeskSeries *> &series();
    void setDisplay(bool searchRows, bool list, bool prompt);
    void setLoading(bool on);
    void requestPosition(double position, bool animated = false);

    // Takes the overlay down once none of the sets asked for is loading.
    void watchAskedSets();

    RowListModel m_model;
    // While the overlay waits for asked sets: a set the store lets go without an event (an
    // answer that did not cover it) must end the wait too.
    QList<double> m_askedSets;
    QObject m_whileShown; // context of the listeners that live while the screen is shown
    LocalizedText *m_txtSearchTitle;
    LocalizedText *m_txtSearchDescription;
    qreal m_listPosition = 0;
    bool m_searchMode = false;
    bool m_listShown = true;
    bool m_promptShown = false;
    bool m_seriesRead = false;
    // Results are shown after a successful answer, or on a showing with the search open; an
    // opened search shows its prompt until then, whatever catalogue events arrive.
    bool m_resultsActive = false;
};
