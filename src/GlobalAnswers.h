#pragma once

#include <QStringList>
#include <QVariantMap>

#include <functional>

class AMFLoader;
class ScreenNavigator;
class TeskDB;
class TeskUser;
struct Event;

// The handling every remote-call outcome gets before any screen or dialog sees it: the server's
// clock, the sign-in outcome and its alerts, the user record and session the answer brings, the
// server's collection, and a sign-out the server asks for.
class GlobalAnswers
{
public:
    using AlertCallback = std::function<void(const QString &label)>;

    // What the application hands in: its stores and client as they are at the moment of asking,
    // the device time offset (deviceTimeDelta) to read and write, and the operations an answer
    // may run.
    struct Shell
    {
        std::function<TeskUser *()> user;
        std::function<TeskDB *()> database;
        std::function<AMFLoader *()> amfLoader;
        std::function<ScreenNavigator *()> navigator;
        std::function<double()> timeOffset;
        std::function<void(double)> setTimeOffset;
        // The "app" call header naming a session.
        std::function<QVariantMap(const QString &sessionID)> appHeader;
        std::function<void(bool)> setShowLoading;
        std::function<void(const QString &title, const QString &message, const QStringList &buttons,
                           AlertCallback callBack)>
            showAlertWithTitle;
        std::function<void()> showAccount;
    };

    explicit GlobalAnswers(Shell shell);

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

    Shell m_shell;
};
