/*
 * Shows a header bar titled by a translated key or by the name of the subject last set, and turns
 * a tap on its menu button into the screen's back event. The keys are filled in after the view is
 * made, so initialize has to run after create.
 */
#include "screens/ScreenStandIn.h"

#include "ui/ViewFactory.h"

ScreenStandIn::ScreenStandIn(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
}

ScreenStandIn *ScreenStandIn::create(const QString &titleKey, const QString &backEvent, QQuickItem *parent)
{
    auto *screen = createView<ScreenStandIn>(QStringLiteral("ScreenStandInView"), parent);
    if (screen) {
        screen->m_titleKey = titleKey;
        screen->m_backEvent = backEvent;
    }
    return screen;
}

void ScreenStandIn::initialize()
{
    TeskScreenWithMenu::initialize();
    if (menuBar && !m_backEvent.isEmpty()) {
        menuBar->events()->addEventListener(TeskMenuBar::TAPPED_MENU, this,
                                            [this](const Event &) { events()->dispatchEvent(m_backEvent); });
    }
}

QString ScreenStandIn::menuBarTitle() const
{
    return m_subjectName.isEmpty() ? localize(m_titleKey, m_titleKey) : m_subjectName;
}

void ScreenStandIn::setSubject(QObject *record, const QString &name, int pageCount)
{
    // Held by a guarded pointer: the record isn't owned here and subject() gives null once it is
    // deleted.
    m_subject = record;
    m_subjectName = name;
    m_pageCount = pageCount;
    if (menuBar)
        menuBar->setTitle(menuBarTitle());
    emit subjectChanged();
}
