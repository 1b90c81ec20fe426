/*
 * Keeps the texts and the button model of a form dialog and passes taps on to the model.
 */
#include "modals/TeskModalWithForm.h"

#include <QColor>

#include <cmath>

TeskModalWithForm::TeskModalWithForm(QQuickItem *parent)
    : TeskModal(parent)
    , m_buttons(new FormButtonModel(this))
{
}

void TeskModalWithForm::initialize()
{
    // Worked out before the base call, whose builtChanged makes the view read it. A proportional
    // height of 1000 gives 70; without a context the result is NaN.
    buttonHeight = std::floor(0.07 * (application ? application->stageHeightProportional() : std::nan("")) + 0.5);
    TeskModal::initialize();
}

void TeskModalWithForm::setTitle(const QString &title)
{
    // The flag is tested too, so a first title that is empty still counts as given and is
    // announced.
    if (m_hasTitle && m_title == title)
        return;
    m_hasTitle = true;
    m_title = title;
    emit titleChanged();
}

void TeskModalWithForm::setDescription(const QString &description)
{
    if (m_hasDescription && m_description == description)
        return;
    m_hasDescription = true;
    m_description = description;
    emit descriptionChanged();
}

void TeskModalWithForm::createAndAddButton(const QString &label, uint color, std::function<void()> callBack)
{
    // A button given before the build is dropped, not queued.
    if (!isBuilt())
        return;
    m_buttons->append(label, QColor::fromRgb(color), std::move(callBack));
}

void TeskModalWithForm::tapButton(int row)
{
    m_buttons->trigger(row);
}
