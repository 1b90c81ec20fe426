/*
 * Keeps the button items that the view makes for the model's rows, so that callers can get the
 * item of a button they append.
 */
#include "modals/TeskFormButtons.h"

TeskFormButtons::TeskFormButtons(QQuickItem *parent)
    : QQuickItem(parent)
    , m_model(new FormButtonModel(this))
{
}

void TeskFormButtons::setMetrics(qreal buttonWidth, qreal buttonHeight, qreal gap)
{
    m_buttonWidth = buttonWidth;
    m_buttonHeight = buttonHeight;
    m_gap = gap;
    setWidth(buttonWidth);
    emit metricsChanged();
}

QQuickItem *TeskFormButtons::append(const QString &label, const QColor &color, std::function<void()> callBack)
{
    // The count before appending is the new button's row. The result is null unless the view calls
    // buttonMade during the append.
    const int row = m_model->rowCount();
    m_model->append(label, color, std::move(callBack));
    return buttonAt(row);
}

void TeskFormButtons::tap(int row)
{
    m_model->trigger(row);
}

void TeskFormButtons::buttonMade(int row, QQuickItem *button)
{
    if (row < 0)
        return;
    // Buttons may be reported in any order; skipped rows hold null until theirs arrives.
    if (m_buttons.size() <= row)
        m_buttons.resize(row + 1);
    m_buttons[row] = button;
}
