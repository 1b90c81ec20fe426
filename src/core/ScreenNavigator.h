#pragma once

#include "core/ScreenNavigatorBase.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class OrvendiScreen;
class QParallelAnimationGroup;

// The stack screen navigator. The stack of screen ids lives here and changes at once, in the
// call; the screens are children of this item and every change plays its transition on them.
// A change that comes while a transition plays first ends that one, so the screens always end
// where the stack says, however quickly changes follow each other.
class ScreenNavigator : public ScreenNavigatorBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString activeScreenID READ activeScreenID NOTIFY changed)
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class Transition { Default, None, CoverLeft, RevealRight, CoverUp, RevealDown, FlipUp, FadeIn, FadeOut };
    Q_ENUM(Transition)

    explicit ScreenNavigator(QQuickItem *parent = nullptr);
    ~ScreenNavigator() override;

    // Registers a screen once; it stays a child of the navigator for the whole run.
    void addScreen(const QString &id, OrvendiScreen *screen, Transition pushTransition = Transition::Default,
                   Transition popTransition = Transition::Default);
    // Registers a screen that is made the first time it is asked for (getScreen, a push), so a
    // start makes only what it shows; `make` returns the screen, which is then registered as by
    // addScreen.
    void addScreenOnFirstUse(const QString &id, std::function<OrvendiScreen *()> make,
                             Transition pushTransition = Transition::Default,
                             Transition popTransition = Transition::Default);
    bool hasScreen(const QString &id) const { return m_screens.contains(id); }
    // The screen of that id, made now if it was registered to be made on first use.
    OrvendiScreen *getScreen(const QString &id) const;
    // Whether the screen of that id exists yet.
    bool isScreenMade(const QString &id) const;

    void pushScreen(const QString &id, Transition transition = Transition::Default);
    // With one screen left it does nothing.
    void popScreen(Transition transition = Transition::Default);
    void replaceScreen(const QString &id, Transition transition = Transition::Default);
    // Afterwards the stack holds only that screen.
    void popToRootAndReplace(const QString &id, Transition transition = Transition::Default);

    QString rootScreenID() const { return m_stack.value(0); }
    // Empties the stack and shows that screen at once, without a transition.
    void setRootScreenID(const QString &id);

    QString activeScreenID() const override { return m_stack.isEmpty() ? QString() : m_stack.last(); }
    int depth() const { return int(m_stack.size()); }
    QStringList stack() const { return m_stack; }
    bool busy() const { return m_animation != nullptr; }

    void setDefaultTransitions(Transition push, Transition pop);
    // Length of every transition in seconds; 0 (tests) makes every change instant.
    void setTransitionDuration(double seconds) { m_duration = seconds; }

signals:
    void busyChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Entry
    {
        QPointer<OrvendiScreen> screen;
        Transition push = Transition::Default;
        Transition pop = Transition::Default;
    };

    void adopt(const QString &id, OrvendiScreen *screen);
    OrvendiScreen *makePending(const QString &id);
    // Registered and, if it was to be made on first use, made now.
    bool isKnown(const QString &id);

    void change(QStringList stack, Transition transition);
    void present(OrvendiScreen *from, OrvendiScreen *to, Transition transition);
    void finishAnimation();
    void settle();
    Transition resolvePush(const QString &id, Transition transition) const;
    Transition resolvePop(const QString &id, Transition transition) const;

    QHash<QString, Entry> m_screens;
    QHash<QString, std::function<OrvendiScreen *()>> m_pending; // registered, not made yet
    QStringList m_stack;
    Transition m_defaultPush = Transition::CoverLeft;
    Transition m_defaultPop = Transition::RevealRight;
    double m_duration = 0.25;
    QParallelAnimationGroup *m_animation = nullptr;
};
