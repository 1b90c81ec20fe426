#pragma once

#include "core/EventDispatcher.h"
#include "ui/base/AppContext.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


// The drawer's content: the user header, the rows to the main screens and the Settings and
// About buttons. It never navigates: every choice ends in a "change" event whose data holds
// screenID (a screen id, or null when the shell only has to close the drawer).
class MainMenu : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString username READ username NOTIFY headerChanged)
    Q_PROPERTY(QString subtext READ subtext NOTIFY headerChanged)
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY headerChanged)
    Q_PROPERTY(QString settingsLabel READ settingsLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString aboutLabel READ aboutLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString nameFace READ nameFace NOTIFY labelsChanged)
    Q_PROPERTY(QString subtextFace READ subtextFace NOTIFY labelsChanged)
    Q_PROPERTY(QString buttonFace READ buttonFace NOTIFY labelsChanged)

public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit MainMenu(QQuickItem *parent = nullptr);

    // The menu from its view, handed the application's context (whose user it shows).
    static MainMenu *create(QQuickItem *parent = nullptr, AppContext *context = nullptr);
    void setContext(AppContext *context);

    EventDispatcher *events() { return &m_events; }

    QVariantList rows() const { return m_rows; }
    int selectedIndex() const { return m_selectedIndex; }
    QString username() const { return m_username; }
    QString subtext() const { return m_subtext; }
    QString avatarSource() const { return m_avatarSource; }
    QString settingsLabel() const { return m_settingsLabel; }
    QString aboutLabel() const { return m_aboutLabel; }
    QString nameFace() const { return m_nameFace; }
    QString subtextFace() const { return m_subtextFace; }
    QString buttonFace() const { return m_buttonFace; }

    // A tap on a row selects it; a change of selection is a choice.
    Q_INVOKABLE void selectIndex(int index);
    Q_INVOKABLE void onTapUser();
    Q_INVOKABLE void onTapSettings();
    Q_INVOKABLE void onTapAbout();

    // The highlight follows the screen shown, however it was reached, and raises nothing:
    // a stale highlight would make its row untappable.
    void followScreen(const QString &screenID);

signals:
    void selectionChanged();
    void headerChanged();
    void labelsChanged();

protected:
    virtual void onMenuChange();
    virtual void onLangChange();
    virtual void onUserUpdated();
    void createUserInfo();
    void createlistMenu();
    void createBottomButtons();

private:
    void setSelectedIndex(int index);
    void dispatchChange(const QVariant &screenID);

    EventDispatcher m_events;
    QPointer<AppContext> m_context;
    QVariantList m_rows;
    int m_selectedIndex = -1;
    QString m_username;
    QString m_subtext;
    QString m_avatarSource;
    QString m_settingsLabel;
    QString m_aboutLabel;
    QString m_nameFace;
    QString m_subtextFace;
    QString m_buttonFace;
};
