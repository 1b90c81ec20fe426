/*
 * Puts an alert on the layer it is given and reports one choice. show() brings the buttons into
 * one form before the view is told of them; choose() takes the alert off the layer, then notifies
 * the dispatcher's listeners and the signal, and schedules the deletion.
 */
#include "modals/TeskAlert.h"

#include "core/ViewFactory.h"
#include "modals/TeskModalContainer.h"

TeskAlert::TeskAlert(QQuickItem *parent)
    : QQuickItem(parent)
{
}

QStringList TeskAlert::labels() const
{
    QStringList list;
    for (const QVariant &item : m_buttons)
        list << item.toMap().value(QStringLiteral("label")).toString();
    return list;
}

TeskAlert *TeskAlert::show(TeskModalContainer *layer, const QString &message, const QString &title,
                           const QVariantList &buttons)
{
    if (!layer)
        return nullptr;
    auto *alert = createView<TeskAlert>(QStringLiteral("TeskAlertView"));
    if (!alert)
        return nullptr;
    alert->m_layer = layer;
    alert->m_title = title;
    alert->m_message = message;
    // A map passes through whole, so its other keys come back with the choice; a plain "Yes"
    // becomes a map whose label is "Yes".
    for (const QVariant &button : buttons) {
        alert->m_buttons << (button.typeId() == QMetaType::QVariantMap
                                 ? button
                                 : QVariant(QVariantMap{{QStringLiteral("label"), button.toString()}}));
    }
    if (alert->m_buttons.isEmpty())
        alert->m_buttons << QVariantMap{{QStringLiteral("label"), QStringLiteral("OK")}};
    emit alert->contentChanged();
    QQuickItem *backdrop = createView<QQuickItem>(QStringLiteral("TeskAlertBackdrop"));
    layer->addPopUp(alert, true, true, backdrop);
    return alert;
}

void TeskAlert::choose(int index)
{
    // The object lives on until deleteLater() takes effect, so m_closed stops a second tap from
    // reporting again.
    if (m_closed || index < 0 || index >= m_buttons.size())
        return;
    m_closed = true;
    const QVariant item = m_buttons.at(index);
    if (m_layer)
        m_layer->removePopUp(this);
    m_events.dispatchEvent(CLOSE, item);
    emit closed(item);
    deleteLater();
}
