/*
 * Shows the owned and total card counts of one language tab and a tree of its series and sets.
 * renderCollection fetches the tab's series, tallies their sets, publishes the figures and hands
 * the tree its roots with a function for their children. Tab taps, language changes and showing
 * the screen call it directly, while store and settings changes go through a zero-length timer
 * that joins several into one rendering. Listeners are held from onScreenShown to onScreenHidden;
 * hiding also saves the scroll position and empties the tree.
 */
#include "screens/ScreenCollection.h"

#include "core/ViewFactory.h"
#include "modals/ModalCollectionSettings.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

ScreenCollection::ScreenCollection(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
    m_renderSoon.setSingleShot(true);
    m_renderSoon.setInterval(0);
    connect(&m_renderSoon, &QTimer::timeout, this, [this] {
        if (isShown)
            renderCollection();
    });
    // The tree's rows show the loads of the store the screen is handed.
    connect(this, &TeskScreen::contextChanged, this, [this] { m_tree.setDatabase(database()); });
}

ScreenCollection::~ScreenCollection()
{
    listen(false);
}

ScreenCollection *ScreenCollection::create(QQuickItem *parent)
{
    return createView<ScreenCollection>(QStringLiteral("ScreenCollectionView"), parent);
}

// A set without an owned card adds nothing, not even to the total. Say series 0 has sets of 3/100
// and 0/50, series 1 a set of 2/80, and the test accepts the first and last: owned is 5, total 180
// and, with uncollected sets hidden, notedSeries is [0, 1]. A missing test leaves all figures at
// zero.
ScreenCollection::Figures ScreenCollection::tallyFigures(const QList<SetTally> &sets,
                                                         const std::function<bool(double)> &hasCardFromSet,
                                                         bool showUncollected)
{
    Figures figures;
    for (const SetTally &set : sets) {
        if (!hasCardFromSet || !hasCardFromSet(set.setID))
            continue;
        figures.owned += set.have;
        figures.total += set.total;
        if (!showUncollected && !figures.notedSeries.contains(set.series))
            figures.notedSeries << set.series;
    }
    return figures;
}

QVariantList ScreenCollection::tabs() const
{
    return {
        QVariantMap{{QStringLiteral("label"), LocaleLang::localize(QStringLiteral("misc.cards_english"))},
                    {QStringLiteral("icon"), QStringLiteral("menu-english")}},
        QVariantMap{{QStringLiteral("label"), LocaleLang::localize(QStringLiteral("misc.cards_japanese"))},
                    {QStringLiteral("icon"), QStringLiteral("menu-japanese")}},
    };
}

void ScreenCollection::setListPosition(qreal position)
{
    // qFuzzyCompare is relative to its arguments and of little use around 0, the top of the list,
    // hence the 1 added to both.
    if (qFuzzyCompare(m_listPosition + 1, position + 1))
        return;
    m_listPosition = position;
    emit listPositionChanged();
}

QString ScreenCollection::menuBarTitle() const
{
    return LocaleLang::localize(QStringLiteral("peekmenu.my_collection"));
}

QString ScreenCollection::menuBarRightButton() const
{
    return QStringLiteral("settings");
}

void ScreenCollection::initialize()
{
    TeskScreenWithMenu::initialize();
    if (menuBar)
        menuBar->events()->addEventListener(TeskMenuBar::TAPPED_SETTINGS, this, [this](const Event &) { showSettings(); });
    // Must precede the call below, which returns at once while this is false. Tab 0 is already
    // selected, so that call renders without emitting selectedTabChanged.
    m_built = true;
    onLanguageToggle(0);
}

void ScreenCollection::showSettings()
{
    if (!application)
        return;
    if (!modalSettings) {
        modalSettings = ModalCollectionSettings::create();
        if (!modalSettings)
            return;
        modalSettings->setParent(this);
    }
    application->showModal(modalSettings);
}

void ScreenCollection::onLanguageToggle(int index)
{
    if (!m_built)
        return;
    if (index != m_selectedTab) {
        m_selectedTab = qBound(0, index, 1);
        emit selectedTabChanged();
    }
    emit positionRequested(0, true);
    renderCollection();
}

void ScreenCollection::renderCollection()
{
    // This rendering covers what a pending timer was to show, so the same state is not drawn
    // twice.
    m_renderSoon.stop();
    // Taken anew each time: the screen is built before the catalogue arrives, and a refreshed
    // catalogue replaces its records.
    _series = database() ? database()->getSeries(m_selectedTab + 1) : QList<TeskSeries *>();
    TeskCollection *collection = database() ? database()->collection() : nullptr;
    const bool showUncollected = PlatformServices::nativeDefaults().getBoolean(SHOW_UNCOLLECTED);
    QList<SetTally> tallies;
    // Walking the series in order keeps notedSeries in list order, and i stays a valid index into
    // _series for the roots below.
    for (int i = 0; i < _series.size(); ++i) {
        for (TeskSet *set : _series.at(i)->sets())
            tallies.append({i, set->id, set->cards_have(), set->cards_total()});
    }
    const Figures figures = tallyFigures(
        tallies, [collection](double id) { return collection && collection->hasCardFromSet(id); }, showUncollected);

    m_totalShown = figures.owned > 0;
    if (m_totalShown) {
        m_haveText = Utils::formatCommas(figures.owned);
        m_needText = Utils::formatCommas(figures.total);
    }
    emit figuresChanged();

    QVariantList roots;
    if (showUncollected) {
        for (TeskSeries *series : std::as_const(_series))
            roots << QVariant::fromValue(static_cast<QObject *>(series));
    } else {
        for (int i : figures.notedSeries)
            roots << QVariant::fromValue(static_cast<QObject *>(_series.at(i)));
    }
    // Rows below a series follow the same switch as the roots. It is captured by value, so the
    // function stays usable after this method returns.
    const auto children = [showUncollected](const QVariant &item) {
        QVariantList list;
        if (auto *series = qobject_cast<TeskSeries *>(item.value<QObject *>())) {
            for (TeskSet *set : showUncollected ? series->sets() : series->sets_collected())
                list << QVariant::fromValue(static_cast<QObject *>(set));
        }
        return list;
    };
    const auto isBranch = [](const QVariant &item) { return qobject_cast<TeskSeries *>(item.value<QObject *>()) != nullptr; };
    m_tree.setHierarchy(roots, children, isBranch,
                        m_keepOpen ? CollectionTreeModel::OpenState::Keep : CollectionTreeModel::OpenState::Close);
    // Keep holds for one rendering; without the reset, later tab changes would keep branches open
    // too.
    m_keepOpen = false;

    // The position saved on hiding is requested after the rows are back, and used once: later
    // renderings ask for the top.
    emit positionRequested(lastScrollPosition, false);
    lastScrollPosition = 0;
}

void ScreenCollection::listen(bool on)
{
    // Removing first means that listen(true) twice in a row still leaves one listener per event.
    TeskDB *db = database();
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    if (db) {
        db->removeEventListener(TeskDB::EVENT_COLLECTION_UPDATED, this);
        db->removeEventListener(TeskDB::EVENT_FULL_LOAD_START, this);
    }
    defaults.removeEventListener(NativeDefaults::CHANGED, this);
    if (!on)
        return;
    if (db) {
        db->addEventListener(TeskDB::EVENT_COLLECTION_UPDATED, this, [this](const Event &) { onCollectionUpdated(); });
        db->addEventListener(TeskDB::EVENT_FULL_LOAD_START, this, [this](const Event &) { onFullLoadStart(); });
    }
    defaults.addEventListener(NativeDefaults::CHANGED, this, [this](const Event &) { onSettingsChange(); });
}

void ScreenCollection::onScreenShown()
{
    TeskScreenWithMenu::onScreenShown();
    // Listening starts before loadAllSets, so a load start announced during that call still
    // reaches onFullLoadStart.
    listen(true);
    if (database() && !database()->hasDoneFullLoad)
        database()->loadAllSets();
    renderCollection();

    if (user() && !user()->loggedIn() && application
        && application->getApplicationData(SHOWN_COLLECTION_LOGIN).isNull()) {
        // Stored before the alert opens, so the notice counts as shown whichever button is chosen.
        application->setApplicationData(SHOWN_COLLECTION_LOGIN, true);
        const QString signIn = LocaleLang::localize(QStringLiteral("account.signin"));
        // The answer may come after the screen is gone, so the callback holds a guarded
        // application pointer instead of this. It compares with the same string the button got,
        // which still matches if the language changes meanwhile.
        const QPointer<AppContext> app = application;
        application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("carddetail.collection_local_warning_title")),
                                        LocaleLang::localize(QStringLiteral("carddetail.collection_local_warning_desc")),
                                        {signIn, LocaleLang::localize(QStringLiteral("carddetail.collection_local_affirmative"))},
                                        [app, signIn](const QString &label) {
                                            if (label == signIn && app)
                                                app->showAccount();
                                        });
    }
}

void ScreenCollection::onScreenHidden()
{
    TeskScreenWithMenu::onScreenHidden();
    listen(false);
    m_renderSoon.stop();
    // Read before the tree is cleared, since emptying the list can move the view, which writes its
    // position back.
    lastScrollPosition = m_listPosition;
    m_tree.clear();
}

void ScreenCollection::onFullLoadStart()
{
    // Dropping the listener limits the toast to one per showing; listen(true) adds it again.
    if (database())
        database()->removeEventListener(TeskDB::EVENT_FULL_LOAD_START, this);
    if (application)
        application->showToast(FULL_LOAD_TOAST);
}

void ScreenCollection::onLanguageChanged()
{
    TeskScreenWithMenu::onLanguageChanged();
    emit tabsChanged();
    renderCollection();
}

void ScreenCollection::onTapHeader()
{
    emit positionRequested(0, true);
}

void ScreenCollection::onTapRow(const QVariant &item)
{
    // An item without a QObject gives null, fails both casts and is ignored.
    QObject *object = item.value<QObject *>();
    if (qobject_cast<TeskSeries *>(object))
        return;
    if (auto *set = qobject_cast<TeskSet *>(object))
        showSet(set);
}

void ScreenCollection::showSet(TeskSet *set)
{
    if (application)
        application->showSet(set);
}
