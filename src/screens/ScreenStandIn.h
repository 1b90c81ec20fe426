#pragma once

#include "screens/TeskScreenWithMenu.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A screen that holds a place in the registry until its own screen is built: the header bar
// with the screen's title and, for a detail screen, the name of what it was given. Its menu
// button raises backEvent when one is given ("BACK", "close"), else asks for the drawer.
class ScreenStandIn : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString subjectName READ subjectName NOTIFY subjectChanged)

public:
    explicit ScreenStandIn(QQuickItem *parent = nullptr);

    // titleKey is a translation key; backEvent empty for a screen of the drawer.
    static ScreenStandIn *create(const QString &titleKey, const QString &backEvent = {}, QQuickItem *parent = nullptr);

    QString titleKey() const { return m_titleKey; }
    QString backEvent() const { return m_backEvent; }

    // What a detail screen was handed (a series, a set, a card) and its name.
    void setSubject(QObject *record, const QString &name, int pageCount = 0);
    QObject *subject() const { return m_subject; }
    QString subjectName() const { return m_subjectName; }
    // The cards a card detail screen pages through; 0 when none were given.
    int pageCount() const { return m_pageCount; }

signals:
    void subjectChanged();

protected:
    void initialize() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override { return {}; }

private:
    QString m_titleKey;
    QString m_backEvent;
    QPointer<QObject> m_subject;
    QString m_subjectName;
    int m_pageCount = 0;
};
