/*
 * Keeps a stack of screen ids and shows the screen of the top one. The navigation methods each
 * build the next stack and hand it to change, which ends a running animation, swaps the stack, has
 * present animate or settle the screens, and then emits changed, from which the screens learn
 * whether they are shown. An id has to be registered before it can be navigated to, either with
 * its screen or with a function in m_pending that makes it on first use. settle places the screens
 * from the stack alone, so it does not matter how far an animation had got.
 */
#include "core/ScreenNavigator.h"

#include "core/OrvendiScreen.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

ScreenNavigator::ScreenNavigator(QQuickItem *parent)
    : ScreenNavigatorBase(parent)
{
    // Sliding screens start or end outside the item; clipping hides the part beyond its edges.
    setClip(true);
}

ScreenNavigator::~ScreenNavigator()
{
    // Ends a running transition while the stack and the entries that settle reads still exist.
    finishAnimation();
}

void ScreenNavigator::addScreen(const QString &id, OrvendiScreen *screen, Transition pushTransition,
                                Transition popTransition)
{
    // The first registration of an id wins. A second screen passed for it is not parented here and
    // stays with the caller.
    if (!screen || m_screens.contains(id))
        return;
    m_screens.insert(id, Entry{nullptr, pushTransition, popTransition});
    adopt(id, screen);
}

void ScreenNavigator::addScreenOnFirstUse(const QString &id, std::function<OrvendiScreen *()> make,
                                          Transition pushTransition, Transition popTransition)
{
    if (!make || m_screens.contains(id))
        return;
    m_screens.insert(id, Entry{nullptr, pushTransition, popTransition});
    m_pending.insert(id, std::move(make));
}

void ScreenNavigator::adopt(const QString &id, OrvendiScreen *screen)
{
    m_screens[id].screen = screen;
    // Parent, size and hidden state come before setOwner, because its first call runs the screen's
    // initialize(). The screen then stays hidden until present or settle shows it.
    screen->setParentItem(this);
    screen->setSize(size());
    screen->setVisible(false);
    screen->setOwner(this, id);
}

// The id already has an entry with a null screen. If making fails, that entry goes too, so the id
// is unknown from then on and may be registered again.
OrvendiScreen *ScreenNavigator::makePending(const QString &id)
{
    // Taken out first: a screen whose making asks for itself gets nothing, not a second copy.
    const std::function<OrvendiScreen *()> make = m_pending.take(id);
    OrvendiScreen *screen = make();
    if (screen)
        adopt(id, screen);
    else
        m_screens.remove(id); // as a screen that failed to load at start: never shown
    return screen;
}

bool ScreenNavigator::isKnown(const QString &id)
{
    // Asking can make the screen: a pending id counts as known only if its function returns one.
    return m_screens.contains(id) && (!m_pending.contains(id) || makePending(id));
}

OrvendiScreen *ScreenNavigator::getScreen(const QString &id) const
{
    const auto it = m_screens.constFind(id);
    if (it == m_screens.constEnd())
        return nullptr;
    // Returned directly, because making the screen can change m_screens and leave the iterator
    // invalid.
    if (!it->screen && m_pending.contains(id))
        return const_cast<ScreenNavigator *>(this)->makePending(id); // made on first use
    // Null when the screen was destroyed elsewhere or is still being made further up the call
    // stack.
    return it->screen.data();
}

bool ScreenNavigator::isScreenMade(const QString &id) const
{
    const auto it = m_screens.constFind(id);
    return it != m_screens.constEnd() && it->screen;
}

void ScreenNavigator::setDefaultTransitions(Transition push, Transition pop)
{
    m_defaultPush = push;
    m_defaultPop = pop;
}

ScreenNavigator::Transition ScreenNavigator::resolvePush(const QString &id, Transition transition) const
{
    if (transition != Transition::Default)
        return transition;
    // The transition given in the call wins, then the screen's own, then the navigator's default.
    // A screen registered with FadeIn fades in on a plain push; one registered without a
    // transition gets m_defaultPush.
    const Transition own = m_screens.value(id).push;
    return own != Transition::Default ? own : m_defaultPush;
}

ScreenNavigator::Transition ScreenNavigator::resolvePop(const QString &id, Transition transition) const
{
    if (transition != Transition::Default)
        return transition;
    const Transition own = m_screens.value(id).pop;
    return own != Transition::Default ? own : m_defaultPop;
}

void ScreenNavigator::pushScreen(const QString &id, Transition transition)
{
    if (!isKnown(id))
        return;
    // Copied only after isKnown, since the function that makes a screen may itself navigate and
    // change the stack.
    QStringList next = m_stack;
    next << id;
    change(next, resolvePush(id, transition));
}

void ScreenNavigator::popScreen(Transition transition)
{
    if (m_stack.size() <= 1)
        return;
    // The leaving screen chooses the transition: popping B from A, B uses the pop transition of B,
    // not of A.
    const QString leaving = m_stack.last();
    QStringList next = m_stack;
    next.removeLast();
    change(next, resolvePop(leaving, transition));
}

void ScreenNavigator::replaceScreen(const QString &id, Transition transition)
{
    if (!isKnown(id))
        return;
    QStringList next = m_stack;
    // An empty stack has no top to replace, so the screen becomes the root. Otherwise the depth
    // stays: replacing with C turns A, B into A, C.
    if (next.isEmpty())
        next << id;
    else
        next.last() = id;
    change(next, resolvePush(id, transition));
}

void ScreenNavigator::popToRootAndReplace(const QString &id, Transition transition)
{
    if (!isKnown(id))
        return;
    change({id}, resolvePush(id, transition));
}

void ScreenNavigator::setRootScreenID(const QString &id)
{
    if (!isKnown(id))
        return;
    change({id}, Transition::None);
}

void ScreenNavigator::change(QStringList stack, Transition transition)
{
    // Must come before the swap: m_stack still names the screen the old animation was heading for,
    // and settle puts that one in place. For the same reason `from` is looked up before the new
    // stack is stored and `to` after it. Either can be null.
    finishAnimation();
    OrvendiScreen *from = getScreen(activeScreenID());
    m_stack = std::move(stack);
    OrvendiScreen *to = getScreen(activeScreenID());
    // Pushing the screen that is already on top changes the stack but plays nothing, as one item
    // cannot enter and leave at once.
    present(from, to, from == to ? Transition::None : transition);
    // Emitted last, so handlers read the new stack. One that navigates again simply cuts the new
    // transition short.
    emit changed();
}

void ScreenNavigator::present(OrvendiScreen *from, OrvendiScreen *to, Transition transition)
{
    // Without a width, as before the first layout, a sideways slide would have no distance to
    // cover.
    const bool animated = m_duration > 0 && transition != Transition::None && from && to && width() > 0;
    if (!animated) {
        settle();
        return;
    }
    // Both screens are seen during a transition. Starting from rest keeps the properties that it
    // does not animate at their final values.
    for (OrvendiScreen *screen : {from, to}) {
        screen->setVisible(true);
        screen->setPosition({0, 0});
        screen->setOpacity(1);
    }
    // Covering screens come in on top; revealing ones leave from the top.
    const bool leavingOnTop = transition == Transition::RevealRight || transition == Transition::RevealDown
                              || transition == Transition::FadeOut;
    from->setZ(leavingOnTop ? 1 : 0);
    to->setZ(leavingOnTop ? 0 : 1);

    m_animation = new QParallelAnimationGroup(this);
    auto animate = [this](QObject *target, const char *property, const QVariant &start, const QVariant &end) {
        auto *a = new QPropertyAnimation(target, property, m_animation);
        // Seconds to milliseconds: the default 0.25 gives 250.
        a->setDuration(int(m_duration * 1000));
        a->setEasingCurve(QEasingCurve::OutCubic);
        a->setStartValue(start);
        a->setEndValue(end);
    };
    // One screen moves while the other lies still beneath it. At a width of 800, CoverLeft takes
    // the new screen's x from 800 to 0, and RevealRight takes the old one's from 0 to 800. FlipUp
    // rises a short way while fading in: at a height of 600 it starts at y 90.
    switch (transition) {
    case Transition::CoverLeft: animate(to, "x", width(), 0.0); break;
    case Transition::RevealRight: animate(from, "x", 0.0, width()); break;
    case Transition::CoverUp: animate(to, "y", height(), 0.0); break;
    case Transition::RevealDown: animate(from, "y", 0.0, height()); break;
    case Transition::FadeIn: animate(to, "opacity", 0.0, 1.0); break;
    case Transition::FadeOut: animate(from, "opacity", 1.0, 0.0); break;
    case Transition::FlipUp:
        animate(to, "y", height() * 0.15, 0.0);
        animate(to, "opacity", 0.0, 1.0);
        break;
    default: break;
    }
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { finishAnimation(); });
    m_animation->start();
    emit busyChanged();
}

void ScreenNavigator::finishAnimation()
{
    if (!m_animation)
        return;
    QParallelAnimationGroup *animation = m_animation;
    // Cleared first, so that a nested call returns at the top and busy() is already false when
    // busyChanged is emitted.
    m_animation = nullptr;
    // Disconnected before stopping, so nothing this animation still emits leads back here.
    // Deletion is deferred because this may be running inside its own finished signal.
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    // Stopping leaves positions and opacity wherever they were midway, so the screens have to be
    // put in place here.
    settle();
    emit busyChanged();
}

void ScreenNavigator::settle()
{
    // Only the active screen is visible, in place.
    const QString active = activeScreenID();
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it) {
        // Read from the entry rather than through getScreen, which would make every pending
        // screen.
        OrvendiScreen *screen = it->screen;
        if (!screen)
            continue;
        const bool isActiveScreen = it.key() == active;
        screen->setPosition({0, 0});
        screen->setOpacity(1);
        screen->setZ(isActiveScreen ? 1 : 0);
        screen->setVisible(isActiveScreen);
    }
}

void ScreenNavigator::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ScreenNavigatorBase::geometryChange(newGeometry, oldGeometry);
    for (const Entry &entry : std::as_const(m_screens)) {
        // Hidden screens are resized too, so they have the right size when next shown. Pending
        // ones take the current size in adopt.
        if (entry.screen)
            entry.screen->setSize(newGeometry.size());
    }
}
