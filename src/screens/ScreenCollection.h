#pragma once

#include "screens/TeskScreenWithMenu.h"
#include "ui/renderers/CollectionTreeModel.h"

#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <functional>

class ModalCollectionSettings;
class TeskSeries;
class TeskSet;

// The collection overview of one card language at a time: owned over total cards of the sets
// that hold an owned card, and the tree of series and their sets with their percentages.
class ScreenCollection : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectionTreeModel *treeModel READ treeModel CONSTANT)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool totalShown READ totalShown NOTIFY figuresChanged)
    Q_PROPERTY(QString haveText READ haveText NOTIFY figuresChanged)
    Q_PROPERTY(QString needText READ needText NOTIFY figuresChanged)
    // The tree's current vertical position, kept up to date by the view.
    Q_PROPERTY(qreal listPosition READ listPosition WRITE setListPosition NOTIFY listPositionChanged)

public:
    static inline const QString SHOW_UNCOLLECTED = QStringLiteral("collection_show_uncollected");
    static inline const QString SHOW_VARIANTS = QStringLiteral("collection_include_variants");
    static inline const QString SHOW_SECRETS = QStringLiteral("collection_include_secrets");
    static inline const QString SHOWN_COLLECTION_LOGIN = QStringLiteral("shown_collection_login");
    static inline const QString FULL_LOAD_TOAST = QStringLiteral(
        "The application is now loading all cards from the database. This may take some time and during this time "
        "your collection totals may not be accurate.");

    explicit ScreenCollection(QQuickItem *parent = nullptr);
    ~ScreenCollection() override;

    static ScreenCollection *create(QQuickItem *parent = nullptr);

    // One set of the walk: the index of its series in the tab's list, and its figures.
    struct SetTally
    {
        int series = 0;
        double setID = 0;
        double have = 0;
        double total = 0;
    };
    struct Figures
    {
        double owned = 0;
        double total = 0;
        // The series with a counted set, once each in list order (noted only when uncollected
        // sets are not shown).
        QList<int> notedSeries;
    };
    // The bar's figures: only sets that hold an owned card count.
    static Figures tallyFigures(const QList<SetTally> &sets, const std::function<bool(double)> &hasCardFromSet,
                                bool showUncollected);

    CollectionTreeModel *treeModel() { return &m_tree; }
    QVariantList tabs() const;
    int selectedTab() const { return m_selectedTab; }
    bool totalShown() const { return m_totalShown; }
    QString haveText() const { return m_haveText; }
    QString needText() const { return m_needText; }
    qreal listPosition() const { return m_listPosition; }
    void setListPosition(qreal position);
    const QList<TeskSeries *> &shownSeries() const { return _series; }

    // The view's tab taps (0 English, 1 Japanese).
    Q_INVOKABLE void onLanguageToggle(int index);
    // A set row's tap; a series row's tap only opens or closes its branch.
    Q_INVOKABLE void onTapRow(const QVariant &item);

signals:
    void tabsChanged();
    void selectedTabChanged();
    void figuresChanged();
    void listPositionChanged();
    // The view puts the tree at a position, at once or scrolled in 0.5 s.
    void positionRequested(qreal position, bool animated);

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    void onLanguageChanged() override;
    void onTapHeader() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override;
    uint backgroundColor() const override { return 0xF8F8F8; }

    void renderCollection();
    // A change renders on the next turn of the event loop, once: a tick reaches the store
    // before its set has recounted, and a full load brings many changes at once. A settings
    // change keeps the open branches open, so their set rows show the new counts at once.
    void onSettingsChange()
    {
        m_keepOpen = true;
        m_renderSoon.start();
    }
    void onCollectionUpdated() { m_renderSoon.start(); }
    void onFullLoadStart();
    // The collection settings dialog.
    virtual void showSettings();
    virtual void showSet(TeskSet *set);

    // The tab's series as the store holds them at the last rendering.
    QList<TeskSeries *> _series;
    double lastScrollPosition = 0;
    // Made at the first tap of the settings button, with the sets switch, and reused.
    QPointer<ModalCollectionSettings> modalSettings;

private:
    void listen(bool on);

    CollectionTreeModel m_tree;
    QTimer m_renderSoon;
    int m_selectedTab = 0;
    bool m_built = false;
    bool m_keepOpen = false; // the next rendering keeps the tree's open branches
    bool m_totalShown = false;
    QString m_haveText = QStringLiteral("0");
    QString m_needText = QStringLiteral("0");
    qreal m_listPosition = 0;
};
