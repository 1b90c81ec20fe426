#pragma once

#include "modals/TeskModal.h"

#include <functional>

// A dialog that reads title, description, any other content, the form fields, then a column
// of full-width buttons, whatever order they were made in.
class TeskFormText;

class TeskModalWithForm : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(qreal buttonHeight READ getButtonHeight NOTIFY builtChanged)

public:
    explicit TeskModalWithForm(QQuickItem *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QString description() const;
    void setDescription(const QString &description);
    qreal getButtonHeight() const { return buttonHeight; }

    Q_INVOKABLE QQuickItem *addFormElement(QQuickItem *object);
    // A rounded button of contentWidth by buttonHeight showing the label as given.
    QQuickItem *createAndAddButton(const QString &label, uint color = 0x00B5FF, std::function<void()> callBack = {});
    Q_INVOKABLE QQuickItem *addButton(QQuickItem *btn);
    void reorderFormElements();

    QQuickItem *titleField() const;
    QQuickItem *descriptionField() const;
    QQuickItem *form() const;
    QQuickItem *buttons() const;

signals:
    void titleChanged();
    void descriptionChanged();

protected:
    void initialize() override;

    QPointer<TeskFormText> txtTitle;
    QPointer<TeskFormText> txtDescription;
    QPointer<TeskColumnLayout> formContainer;
    QPointer<TeskColumnLayout> buttonContainer;
    qreal buttonHeight = 0;

private:
    TeskFormText *makeText(const QString &view);
    QString m_pendingTitle;
    QString m_pendingDescription;
    bool m_hasTitle = false;
    bool m_hasDescription = false;
};
