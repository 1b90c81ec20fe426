#include "modals/TeskModalWithForm.h"

#include "core/ViewFactory.h"
#include "modals/TeskFormButtons.h"
#include "modals/TeskFormText.h"
#include "ui/TeskColumnLayout.h"

#include <QColor>

#include <cmath>

TeskModalWithForm::TeskModalWithForm(QQuickItem *parent)
    : TeskModal(parent)
{
}

void TeskModalWithForm::initialize()
{
    TeskModal::initialize();
    buttonHeight = std::floor(0.07 * (application ? application->stageHeightProportional() : std::nan("")) + 0.5);
    formContainer = new TeskColumnLayout;
    formContainer->setGap(_container->gap());
    formContainer->setWidth(contentWidth);
    addChild(formContainer);
    // Texts set before the build are made now.
    if (m_hasTitle)
        setTitle(m_pendingTitle);
    if (m_hasDescription)
        setDescription(m_pendingDescription);
    reorderFormElements();
    emit builtChanged();
}

TeskFormText *TeskModalWithForm::makeText(const QString &view)
{
    auto *text = createView<TeskFormText>(view, nullptr, qmlEngine(this));
    if (!text)
        return nullptr;
    text->setWidth(contentWidth);
    addChild(text);
    return text;
}

QString TeskModalWithForm::title() const
{
    return txtTitle ? txtTitle->text() : m_pendingTitle;
}

void TeskModalWithForm::setTitle(const QString &title)
{
    m_hasTitle = true;
    m_pendingTitle = title;
    if (!isBuilt()) {
        emit titleChanged();
        return;
    }
    if (!txtTitle) {
        txtTitle = makeText(QStringLiteral("TeskFormTitle"));
        reorderFormElements();
    }
    if (txtTitle)
        txtTitle->setText(title);
    emit titleChanged();
}

QString TeskModalWithForm::description() const
{
    if (txtDescription)
        return txtDescription->text();
    return m_hasDescription ? m_pendingDescription : QString();
}

void TeskModalWithForm::setDescription(const QString &description)
{
    m_hasDescription = true;
    m_pendingDescription = description;
    if (!isBuilt()) {
        emit descriptionChanged();
        return;
    }
    if (!txtDescription) {
        txtDescription = makeText(QStringLiteral("TeskFormDescription"));
        reorderFormElements();
    }
    if (txtDescription)
        txtDescription->setText(description);
    emit descriptionChanged();
}

QQuickItem *TeskModalWithForm::titleField() const
{
    return txtTitle.data();
}

QQuickItem *TeskModalWithForm::descriptionField() const
{
    return txtDescription.data();
}

QQuickItem *TeskModalWithForm::form() const
{
    return formContainer.data();
}

QQuickItem *TeskModalWithForm::buttons() const
{
    return buttonContainer.data();
}

QQuickItem *TeskModalWithForm::addFormElement(QQuickItem *object)
{
    if (!formContainer || !object)
        return object;
    formContainer->addItem(object);
    formContainer->layoutNow();
    _container->layoutNow();
    return object;
}

QQuickItem *TeskModalWithForm::createAndAddButton(const QString &label, uint color, std::function<void()> callBack)
{
    if (!isBuilt())
        return nullptr;
    // Buttons made one after another share one run; a button added in between starts a new one,
    // so the column keeps the order they came in.
    const QList<QQuickItem *> added = buttonContainer ? buttonContainer->childItems() : QList<QQuickItem *>();
    auto *run = added.isEmpty() ? nullptr : qobject_cast<TeskFormButtons *>(added.constLast());
    if (!run) {
        run = createView<TeskFormButtons>(QStringLiteral("TeskFormButtonsView"), nullptr, qmlEngine(this));
        if (!run)
            return nullptr;
        run->setMetrics(contentWidth, buttonHeight, _container->gap() / 2);
        addButton(run);
    }
    QQuickItem *button = run->append(label, QColor::fromRgb(color), std::move(callBack));
    buttonContainer->layoutNow();
    _container->layoutNow();
    return button;
}

QQuickItem *TeskModalWithForm::addButton(QQuickItem *btn)
{
    if (!btn || !isBuilt())
        return btn;
    if (!buttonContainer) {
        buttonContainer = new TeskColumnLayout;
        buttonContainer->setGap(_container->gap() / 2);
        buttonContainer->setWidth(contentWidth);
        addChild(buttonContainer);
        reorderFormElements();
    }
    buttonContainer->addItem(btn);
    buttonContainer->layoutNow();
    _container->layoutNow();
    return btn;
}

void TeskModalWithForm::reorderFormElements()
{
    if (!_container)
        return;
    auto first = [this] { const auto c = _container->childItems(); return c.isEmpty() ? nullptr : c.constFirst(); };
    auto last = [this] { const auto c = _container->childItems(); return c.isEmpty() ? nullptr : c.constLast(); };
    if (txtDescription && first() && first() != txtDescription)
        txtDescription->stackBefore(first());
    if (txtTitle && first() && first() != txtTitle)
        txtTitle->stackBefore(first());
    if (formContainer && last() && last() != formContainer)
        formContainer->stackAfter(last());
    if (buttonContainer && last() && last() != buttonContainer)
        buttonContainer->stackAfter(last());
    _container->layoutNow();
}
