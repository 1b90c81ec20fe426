#pragma once

#include "core/EventDispatcher.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The header bar of the menu screens: the menu button, a tappable title, one right button by
// name and a search panel over the whole bar. It knows no screens; it announces taps and
// search activity as events on itself.
class TeskMenuBar : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString rightMenuButton READ rightMenuButton WRITE setRightMenuButton NOTIFY rightMenuButtonChanged)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY searchShownChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE onSearchTextChange NOTIFY searchTextChanged)
    Q_PROPERTY(QString titleFace READ titleFace NOTIFY languageChanged)
    Q_PROPERTY(QString searchFace READ searchFace NOTIFY languageChanged)
    Q_PROPERTY(QString promptFace READ promptFace NOTIFY languageChanged)
    Q_PROPERTY(QString cancelFace READ cancelFace NOTIFY languageChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY languageChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY languageChanged)

public:
    static inline const QString TAPPED_MENU = QStringLiteral("tapped_menu");
    static inline const QString TAPPED_SEARCH = QStringLiteral("tapped_search");
    static inline const QString TAPPED_CAMERA = QStringLiteral("tapped_camera");
    static inline const QString TAPPED_SETTINGS = QStringLiteral("tapped_settings");
    static inline const QString TAPPED_LOGOUT = QStringLiteral("tapped_logout");
    static inline const QString CLOSED_SEARCH = QStringLiteral("search_closed");
    static inline const QString TAPPED_HEADER = QStringLiteral("tapped");
    static inline const QString SEARCH_CHANGED = QStringLiteral("search_changed");
    static inline const QString SEARCH_TRIGGERED = QStringLiteral("search_triggered");

    static inline const QString MENU_BUTTON_SEARCH = QStringLiteral("search");
    static inline const QString MENU_BUTTON_CAMERA = QStringLiteral("camera");
    static inline const QString MENU_BUTTON_SETTINGS = QStringLiteral("settings");
    static inline const QString MENU_BUTTON_LOGOUT = QStringLiteral("logout");

    explicit TeskMenuBar(QQuickItem *parent = nullptr);
    ~TeskMenuBar() override;

    // A bar from its view, with the title (when given) and the right button.
    static TeskMenuBar *create(const QString &menuTitle = {}, const QString &rightButton = MENU_BUTTON_SEARCH,
                               QQuickItem *parent = nullptr);

    EventDispatcher *events() { return &m_events; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString rightMenuButton() const { return m_rightButton; }
    // Unknown names (and empty) give no right button.
    void setRightMenuButton(const QString &name);
    bool searchShown() const { return m_searchShown; }
    QString searchText() const { return m_searchText; }

    QString titleFace() const;
    QString searchFace() const { return m_searchFace; }
    QString promptFace() const { return m_promptFace; }
    QString cancelFace() const { return m_cancelFace; }
    QString prompt() const;
    QString cancelLabel() const;

    Q_INVOKABLE void onTapMenu();
    Q_INVOKABLE void onTapTitle();
    Q_INVOKABLE void onTapRightButton();
    Q_INVOKABLE void showSearch();
    Q_INVOKABLE void hideSearch();
    // Every change of the field's text (typed, pasted or set here).
    Q_INVOKABLE void onSearchTextChange(const QString &text);
    // The enter key: a search, and the field keeps the focus.
    Q_INVOKABLE void onSearchAccepted();

signals:
    void titleChanged();
    void rightMenuButtonChanged();
    void searchShownChanged();
    void searchTextChanged();
    void languageChanged();
    // The view gives the search field the focus (and the soft keyboard) or takes it away.
    void searchFocusRequested(bool focus);

protected:
    virtual void onTapSearch();
    virtual void onTapCamera();
    virtual void onTapSettings();
    virtual void onTapLogout();
    virtual void onLanguageChanged();

private:
    EventDispatcher m_events;
    QString m_title = QStringLiteral("English Sets");
    QString m_rightButton;
    QString m_searchText;
    QString m_searchFace;
    QString m_promptFace;
    QString m_cancelFace;
    bool m_searchShown = false;
};
