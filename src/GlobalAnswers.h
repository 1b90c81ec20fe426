#pragma once

class Mirabind;
struct Event;

// The handling every remote-call outcome gets before any screen or dialog sees it: the server's
// clock, the sign-in outcome and its alerts, the user record and session the answer brings, the
// server's collection, and a sign-out the server asks for.
class GlobalAnswers
{
public:
    explicit GlobalAnswers(Mirabind &app);

    void onData(const Event &event);
    void onError(const Event &event);
    void onTimeout(const Event &event);

private:
    void showUploadPrompt();

    Mirabind &m_app;
};
