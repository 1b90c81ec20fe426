#pragma once

#include <QStringList>

#include <functional>

class QKeyEvent;
class ScreenNavigator;
class TeskModalContainer;

// The back key: it closes what lies on top (a dialog, then the menu), else goes back a screen,
// and on the last screen asks whether to leave the application.
class BackKey
{
public:
    using AlertCallback = std::function<void(const QString &label)>;
    struct Hooks
    {
        std::function<TeskModalContainer *()> popUpLayer;
        std::function<bool()> isMenuOpen;
        std::function<void()> hideMenu;
        std::function<ScreenNavigator *()> navigator;
        std::function<void(const QString &title, const QString &message, const QStringList &buttons,
                           AlertCallback answer)>
            showAlertWithTitle;
    };

    explicit BackKey(Hooks hooks);

    // Accepts a back key and says so; ignores any other key.
    static bool take(QKeyEvent *event);
    void onBackPressed();

    // What "Exit" of the exit prompt runs (quits the application unless replaced).
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

private:
    Hooks m_hooks;
    std::function<void()> m_exitHandler;
};
