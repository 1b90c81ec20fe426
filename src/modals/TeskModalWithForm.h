#pragma once

#include "modals/FormButtonModel.h"
#include "modals/TeskModal.h"

#include <functional>

// A dialog that reads title, description, any other content, the form fields, then a column
// of full-width buttons, whatever order they were given in. Its view puts them in a
// TeskFormFrame, which shows the texts and the buttons of the model.
class TeskModalWithForm : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY descriptionChanged)
    Q_PROPERTY(qreal buttonHeight READ getButtonHeight NOTIFY builtChanged)
    Q_PROPERTY(FormButtonModel *buttonModel READ buttonModel CONSTANT)

public:
    explicit TeskModalWithForm(QQuickItem *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool hasTitle() const { return m_hasTitle; }
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    bool hasDescription() const { return m_hasDescription; }
    qreal getButtonHeight() const { return buttonHeight; }
    FormButtonModel *buttonModel() const { return m_buttons; }

    // A rounded button of contentWidth by buttonHeight showing the label as given, under the
    // buttons made before it.
    void createAndAddButton(const QString &label, uint color = 0x00B5FF, std::function<void()> callBack = {});
    // A tap on the button at that row of the model.
    Q_INVOKABLE void tapButton(int row);

signals:
    void titleChanged();
    void descriptionChanged();

protected:
    void initialize() override;

    qreal buttonHeight = 0;

private:
    FormButtonModel *m_buttons;
    QString m_title;
    QString m_description;
    bool m_hasTitle = false;
    bool m_hasDescription = false;
};
