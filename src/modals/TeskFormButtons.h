#pragma once

#include "modals/FormButtonModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A run of the full-width rounded buttons of a form dialog: its view shows one button per
// entry of the model, and a tap on one comes back through tap().
class TeskFormButtons : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormButtonModel *model READ model CONSTANT)
    Q_PROPERTY(qreal buttonWidth READ buttonWidth NOTIFY metricsChanged)
    Q_PROPERTY(qreal buttonHeight READ buttonHeight NOTIFY metricsChanged)
    Q_PROPERTY(qreal gap READ gap NOTIFY metricsChanged)

public:
    explicit TeskFormButtons(QQuickItem *parent = nullptr);

    FormButtonModel *model() const { return m_model; }
    qreal buttonWidth() const { return m_buttonWidth; }
    qreal buttonHeight() const { return m_buttonHeight; }
    qreal gap() const { return m_gap; }
    void setMetrics(qreal buttonWidth, qreal buttonHeight, qreal gap);

    // Appends a button; returns the item the view made for it.
    QQuickItem *append(const QString &label, const QColor &color, std::function<void()> callBack);
    QQuickItem *buttonAt(int row) const { return m_buttons.value(row); }

    Q_INVOKABLE void tap(int row);
    // The view hands over each button it makes.
    Q_INVOKABLE void buttonMade(int row, QQuickItem *button);

signals:
    void metricsChanged();

private:
    FormButtonModel *m_model;
    QList<QPointer<QQuickItem>> m_buttons;
    qreal m_buttonWidth = 0;
    qreal m_buttonHeight = 0;
    qreal m_gap = 0;
};
