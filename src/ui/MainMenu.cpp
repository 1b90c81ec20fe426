/*
 * Keeps the state behind the drawer menu: its rows, the highlighted row, and the user header with
 * its localized texts. A tap on a row goes through selectIndex(), which dispatches a change event
 * only if the selection really moved; the header and the buttons clear the selection and dispatch
 * directly. followScreen() moves the highlight without an event. The header is rebuilt when the
 * context, the user's data or the language changes.
 */
#include "ui/MainMenu.h"

#include "core/ViewFactory.h"
#include "objects/TeskUser.h"
#include "resources/TeskFont.h"
#include "ui/base/AppContext.h"
#include "ui/base/ScreenIds.h"
#include "utils/LocaleLang.h"

namespace {
// The name is a localization key, not display text, so the rows need no rebuilding when the
// language changes.
QVariantMap row(const char *name, const char *icon, const QString &screenID)
{
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("screenID"), screenID}};
}
} // namespace

MainMenu::MainMenu(QQuickItem *parent)
    : QQuickItem(parent)
{
    createUserInfo();
    createlistMenu();
    createBottomButtons();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLangChange(); });
    // There is no context yet, so this fills in the guest header.
    onUserUpdated();
}

MainMenu *MainMenu::create(QQuickItem *parent, AppContext *context)
{
    MainMenu *menu = createView<MainMenu>(QStringLiteral("MainMenuView"), parent);
    if (menu)
        menu->setContext(context);
    return menu;
}

void MainMenu::setContext(AppContext *context)
{
    // The old context's user is let go before the pointer changes; afterwards it could no longer
    // be reached from here, and its updates would go on refreshing this menu.
    if (m_context && m_context->user())
        m_context->user()->removeEventListener(TeskUser::EVENT_USER_DATA_UPDATED, this);
    m_context = context;
    if (m_context && m_context->user())
        m_context->user()->addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, this, [this](const Event &) { onUserUpdated(); });
    // The new user may already hold data, so the header is refreshed without waiting for an event.
    onUserUpdated();
}

void MainMenu::createUserInfo()
{
    m_nameFace = TeskFont::PrimaryFont();
    m_subtextFace = TeskFont::PrimaryFontLight();
}

void MainMenu::createlistMenu()
{
    m_rows = {row("peekmenu.sets_english", "menu-english", ScreenIds::SCREEN_SERIES_ENGLISH),
              row("peekmenu.sets_japanese", "menu-japanese", ScreenIds::SCREEN_SERIES_JAPANESE),
              row("peekmenu.code_scanner", "menu-scanner", ScreenIds::SCREEN_QR_SCANNER),
              row("peekmenu.my_collection", "menu-collection", ScreenIds::SCREEN_COLLECTION)};
    // Raised before anyone listens, so it has no effect.
    selectIndex(0);
}

void MainMenu::createBottomButtons()
{
    m_buttonFace = TeskFont::PrimaryFont();
    m_settingsLabel = LocaleLang::localize(QStringLiteral("peekmenu.settings"));
    m_aboutLabel = LocaleLang::localize(QStringLiteral("peekmenu.about"));
    emit labelsChanged();
}

void MainMenu::setSelectedIndex(int index)
{
    // Anything outside the rows means no selection: with four rows 0 to 3 are kept, while 4 or -7
    // becomes -1.
    if (index < -1 || index >= m_rows.size())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectionChanged();
}

void MainMenu::selectIndex(int index)
{
    // The stored index is compared rather than the argument, because it may have been corrected to
    // -1. With nothing selected, selectIndex(9) stays at -1 and raises nothing; nor does a second
    // tap on the selected row.
    const int before = m_selectedIndex;
    setSelectedIndex(index);
    if (m_selectedIndex != before)
        onMenuChange();
}

void MainMenu::onMenuChange()
{
    // The selection can also change to none, which is not a choice of screen.
    if (m_selectedIndex < 0)
        return;
    const QVariant screenID = m_rows.at(m_selectedIndex).toMap().value(QStringLiteral("screenID"));
    if (screenID.toString().isEmpty())
        return;
    dispatchChange(screenID);
}

void MainMenu::dispatchChange(const QVariant &screenID)
{
    m_events.dispatchEvent(CHANGE, QVariantMap{{QStringLiteral("screenID"), screenID}});
}

void MainMenu::onTapUser()
{
    // Clearing the highlight first means that a later tap on the row selected before counts as a
    // change again.
    setSelectedIndex(-1);
    TeskUser *user = m_context ? m_context->user() : nullptr;
    if (user && user->loggedIn()) {
        dispatchChange(ScreenIds::SCREEN_ACCOUNT);
        return;
    }
    if (m_context)
        m_context->showLoginDialog();
    // The null id follows the login dialog, and is sent even when there is no context to show one.
    dispatchChange(QVariant());
}

void MainMenu::onTapSettings()
{
    setSelectedIndex(-1);
    dispatchChange(ScreenIds::SCREEN_SETTINGS);
}

void MainMenu::onTapAbout()
{
    setSelectedIndex(-1);
    dispatchChange(ScreenIds::SCREEN_ABOUT);
}

void MainMenu::followScreen(const QString &screenID)
{
    // A screen without a row leaves -1, which clears the highlight. The loop runs to the end, so
    // the last match would win if two rows shared an id.
    int index = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).toMap().value(QStringLiteral("screenID")).toString() == screenID)
            index = i;
    }
    setSelectedIndex(index);
}

void MainMenu::onLangChange()
{
    // The faces are asked for again along with the texts, since both are announced by
    // labelsChanged.
    m_nameFace = TeskFont::PrimaryFont();
    m_subtextFace = TeskFont::PrimaryFontLight();
    m_buttonFace = TeskFont::PrimaryFont();
    m_aboutLabel = LocaleLang::localize(QStringLiteral("peekmenu.about"));
    m_settingsLabel = LocaleLang::localize(QStringLiteral("peekmenu.settings"));
    emit labelsChanged();
    // The header's texts are localized as well, but have their own signal.
    onUserUpdated();
}

void MainMenu::onUserUpdated()
{
    const TeskUser *user = m_context ? m_context->user() : nullptr;
    if (user && user->loggedIn()) {
        m_username = user->username;
        m_subtext = LocaleLang::localize(QStringLiteral("peekmenu.manage_account")).toUpper();
        m_avatarSource = user->avatar_url;
    } else {
        // The guest branch sets all three fields, so nothing of a user who has logged out stays in
        // the header.
        m_username = LocaleLang::localize(QStringLiteral("peekmenu.guest"));
        m_subtext = LocaleLang::localize(QStringLiteral("peekmenu.register_login"));
        m_avatarSource.clear();
    }
    emit headerChanged();
}
