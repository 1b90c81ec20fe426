/*
 * Holds the state of a header bar and turns the view's calls into events on its own dispatcher.
 * Taps are forwarded as named events, with the right button's tap routed by the button's name
 * through overridable handlers. The search panel's text passes through one method, which announces
 * each change and detects line breaks. Font faces and localized labels share one change signal,
 * fired on a language change.
 */
#include "ui/TeskMenuBar.h"

#include "core/ViewFactory.h"
#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"

TeskMenuBar::TeskMenuBar(QQuickItem *parent)
    : QQuickItem(parent)
{
    const bool japanese = LocaleLang::language() == LocaleLang::Japanese;
    // These stored faces hold until the first language change; onLanguageChanged then sets all
    // three to the primary font, whatever the language.
    m_searchFace = japanese ? TeskFont::Irohamaru : TeskFont::Lato;
    m_promptFace = TeskFont::Lato;
    m_cancelFace = TeskFont::PrimaryFont();
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { onLanguageChanged(); });
}

TeskMenuBar::~TeskMenuBar() = default;

TeskMenuBar *TeskMenuBar::create(const QString &menuTitle, const QString &rightButton, QQuickItem *parent)
{
    auto *bar = createView<TeskMenuBar>(QStringLiteral("TeskMenuBarView"), parent);
    if (!bar)
        return nullptr;
    // An empty title leaves the bar's default title in place.
    if (!menuTitle.isEmpty())
        bar->setTitle(menuTitle);
    bar->setRightMenuButton(rightButton);
    return bar;
}

void TeskMenuBar::setTitle(const QString &title)
{
    // A null string is ignored, but an empty non-null one does clear the title.
    if (title.isNull() || m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void TeskMenuBar::setRightMenuButton(const QString &name)
{
    static const QStringList known = {MENU_BUTTON_SEARCH, MENU_BUTTON_CAMERA, MENU_BUTTON_SETTINGS, MENU_BUTTON_LOGOUT};
    // An unknown name becomes a null string, which matches no branch in onTapRightButton, so a tap
    // then dispatches nothing.
    const QString button = known.contains(name) ? name : QString();
    if (m_rightButton == button)
        return;
    m_rightButton = button;
    emit rightMenuButtonChanged();
}

QString TeskMenuBar::titleFace() const
{
    // Worked out on each read, unlike the stored faces, so languageChanged alone is enough to
    // refresh it.
    return LocaleLang::language() == LocaleLang::Japanese ? TeskFont::Irohamaru : TeskFont::DosisMedium;
}

QString TeskMenuBar::prompt() const
{
    return LocaleLang::localize(QStringLiteral("search.prompt"));
}

QString TeskMenuBar::cancelLabel() const
{
    return LocaleLang::localize(QStringLiteral("misc.cancel"));
}

void TeskMenuBar::onTapMenu()
{
    m_events.dispatchEvent(TAPPED_MENU);
}

void TeskMenuBar::onTapTitle()
{
    m_events.dispatchEvent(TAPPED_HEADER);
}

void TeskMenuBar::onTapRightButton()
{
    if (m_rightButton == MENU_BUTTON_SEARCH)
        onTapSearch();
    else if (m_rightButton == MENU_BUTTON_CAMERA)
        onTapCamera();
    else if (m_rightButton == MENU_BUTTON_SETTINGS)
        onTapSettings();
    else if (m_rightButton == MENU_BUTTON_LOGOUT)
        onTapLogout();
}

void TeskMenuBar::onTapSearch()
{
    showSearch();
}

void TeskMenuBar::onTapCamera()
{
    m_events.dispatchEvent(TAPPED_CAMERA);
}

void TeskMenuBar::onTapSettings()
{
    m_events.dispatchEvent(TAPPED_SETTINGS);
}

void TeskMenuBar::onTapLogout()
{
    m_events.dispatchEvent(TAPPED_LOGOUT);
}

void TeskMenuBar::showSearch()
{
    if (!m_searchShown) {
        m_searchShown = true;
        emit searchShownChanged();
    }
    // Sent even when the panel is already shown, so a repeated call asks for the focus again and
    // dispatches another TAPPED_SEARCH.
    emit searchFocusRequested(true);
    m_events.dispatchEvent(TAPPED_SEARCH);
}

void TeskMenuBar::hideSearch()
{
    // Clearing comes first, so listeners get SEARCH_CHANGED with the empty text before
    // CLOSED_SEARCH. If the text was already empty, only CLOSED_SEARCH follows.
    onSearchTextChange(QString());
    if (m_searchShown) {
        m_searchShown = false;
        emit searchShownChanged();
    }
    m_events.dispatchEvent(CLOSED_SEARCH);
}

void TeskMenuBar::onSearchTextChange(const QString &text)
{
    if (text == m_searchText)
        return;
    // Stored before anything is announced, so a listener that reads searchText gets the new value,
    // and a view that writes the same text back stops at the check above.
    m_searchText = text;
    emit searchTextChanged();
    m_events.dispatchEvent(SEARCH_CHANGED);
    // The field is one line: a line break (a soft keyboard's return, or pasted text) is removed
    // and starts one search, with the keyboard closed.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return;
    QString single = text;
    single.remove(QLatin1Char('\r'));
    single.remove(QLatin1Char('\n'));
    emit searchFocusRequested(false);
    // The recursion goes one level deep, as the cleaned text has no breaks. For "ab\n" the events
    // are SEARCH_CHANGED with "ab\n", SEARCH_CHANGED with "ab", then one SEARCH_TRIGGERED, by
    // which time searchText is "ab".
    onSearchTextChange(single);
    m_events.dispatchEvent(SEARCH_TRIGGERED);
}

void TeskMenuBar::onSearchAccepted()
{
    m_events.dispatchEvent(SEARCH_TRIGGERED);
}

void TeskMenuBar::onLanguageChanged()
{
    m_searchFace = TeskFont::PrimaryFont();
    m_promptFace = TeskFont::PrimaryFont();
    m_cancelFace = TeskFont::PrimaryFont();
    emit languageChanged();
}
