#pragma once

#include "core/EventDispatcher.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class TeskModalContainer;

// The application's alert: an optional title, a grey message, a row of buttons (the last grey,
// the others red) and a close cross that counts as a tap on the last button. It lies in the
// pop-up layer over its own backdrop, which is no "scrim": a tap beside it does nothing.
class TeskAlert : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY contentChanged)

public:
    static inline const QString CLOSE = QStringLiteral("close");

    explicit TeskAlert(QQuickItem *parent = nullptr);

    // Builds the alert and adds it to the pop-up layer. Buttons are items with a "label"
    // (plain texts are taken as labels); none gives one "OK".
    // Shown on the pop-up layer it is handed, which it leaves again when a button is chosen.
    static TeskAlert *show(TeskModalContainer *layer, const QString &message, const QString &title = {},
                           const QVariantList &buttons = {});

    EventDispatcher *events() { return &m_events; }

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QVariantList buttons() const { return m_buttons; }
    QStringList labels() const;

    // Closes with the button's item; the cross chooses the last one.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void chooseLast() { choose(int(m_buttons.size()) - 1); }

signals:
    void contentChanged();
    // The close notice with the chosen item.
    void closed(const QVariant &item);

private:
    EventDispatcher m_events;
    QString m_title;
    QString m_message;
    QVariantList m_buttons;
    bool m_closed = false;
    QPointer<TeskModalContainer> m_layer;
};
