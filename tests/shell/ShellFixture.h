#pragma once

#include "UiFixture.h"

#include "core/ScreenNavigator.h"
#include "screens/TeskScreen.h"
#include "ui/MainMenu.h"
#include "ui/ScreenDrawers.h"

#include <QStringList>
#include <QVariantMap>

class TeskAlert;

// The started application on its splash, transitions instant, "Exit" recorded instead of
// quitting, and the shell's notes (the hooks of dialogs still to come) collected.
class ShellFixture : public UiFixture
{
public:
    void SetUp() override;
    void TearDown() override;

    ScreenNavigator *nav() const { return app->navigator(); }
    // The end of the first catalogue load, as the store announces it.
    void finishFirstLoad();
    // The screens the navigator shows (should be exactly the active one once settled).
    QStringList visibleScreens() const;
    // The alert on top of the pop-up layer, or null.
    TeskAlert *topAlert() const;
    int popUpCount() const;
    // The "app" header as it travels with the next call.
    QVariantMap appHeaderOnWire();
    bool noted(const QString &text) const;
    // Closes the sign-in dialog on top of the pop-up layer; false when none is there.
    bool closeLoginDialog();
    void signIn(double userid = 7, const QString &name = QStringLiteral("ash"), const QString &session = QStringLiteral("S1"));

    int exits = 0;
    QStringList notes;
};
