#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QtQml/qqmlregistration.h>

// One destination row of the drawer menu: an icon and a label, with a highlight while selected.
// A tap selects the row (through the menu that owns it) instead of triggering it.
class MenuItemRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString labelText READ labelText NOTIFY renderedChanged)
    Q_PROPERTY(QString labelFace READ labelFace NOTIFY renderedChanged)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY renderedChanged)

public:
    explicit MenuItemRenderer(QQuickItem *parent = nullptr);

    QString labelText() const { return m_label; }
    QString labelFace() const { return m_labelFace; }
    QString iconSource() const { return m_icon; }

signals:
    void renderedChanged();

protected:
    void initialize() override;
    void renderData() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    QString m_label = QStringLiteral("...");
    QString m_labelFace;
    QString m_icon;
    bool m_pressed = false;
};
