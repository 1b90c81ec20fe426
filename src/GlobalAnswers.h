#pragma once

#include "core/ScreenNavigator.h"

#include <QPointer>
#include <QStringList>

class AppNavigation;
class AppStores;
class PopUps;
struct Event;

// The handling every remote-call outcome gets before any screen or dialog sees it: the server's
// clock, the sign-in outcome and its alerts, the user record and session the answer brings, the
// server's collection, and a sign-out the server asks for.
class GlobalAnswers
{
public:
    // The device time offset (deviceTimeDelta) an answer's server time corrects.
    class Clock
    {
    public:
        virtual double timeOffset() const = 0;
        virtual void setTimeOffset(double offset) = 0;

    protected:
        ~Clock() = default;
    };

    // The stores and client as they are at the moment of asking, the pop-ups an answer shows,
    // the navigation it may run, and the clock it sets: all the application's.
    GlobalAnswers(AppStores &stores, PopUps &popUps, AppNavigation &navigation, Clock &clock);
    // Where a sign-in answer looks whether the account screen may follow; handed in once made.
    void setNavigator(ScreenNavigator *navigator) { m_navigator = navigator; }

    void onData(const Event &event);
    void onError(const Event &event);
    void onTimeout(const Event &event);

    // Device clock minus server clock in whole seconds, 0 under a minute either way; without a
    // positive server time the previous offset stays.
    static double serverTimeOffset(double now, double serverTime, double previous);
    // The methods after which the upload prompt and the account screen may follow.
    static bool isSignInMethod(const QString &method);

private:
    void showAlert(const QString &message);
    void showUploadPrompt();

    AppStores &m_stores;
    PopUps &m_popUps;
    AppNavigation &m_navigation;
    Clock &m_clock;
    QPointer<ScreenNavigator> m_navigator;
};
