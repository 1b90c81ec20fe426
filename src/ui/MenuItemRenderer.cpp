/*
 * Draws one menu row from its data map and turns a left click or tap into a selection on the
 * owning MainMenu. A press is remembered until it is released or the mouse grab is lost, and only
 * a release inside the row selects it.
 */
#include "ui/MenuItemRenderer.h"

#include "resources/TeskFont.h"
#include "ui/MainMenu.h"
#include "utils/LocaleLang.h"

#include <QMouseEvent>

MenuItemRenderer::MenuItemRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

void MenuItemRenderer::initialize()
{
    _canBeTriggered = false;
    ListItemRenderer::initialize();
    setAcceptedMouseButtons(Qt::LeftButton);
    if (LocaleLang *locale = LocaleLang::getInstance())
        locale->addEventListener(LocaleLang::EVENT_LANG_CHANGED, this, [this](const Event &) { renderData(); });
}

void MenuItemRenderer::renderData()
{
    // Cleared first, so a row whose data is empty or not a map shows neither its earlier content
    // nor the initial dots.
    m_icon.clear();
    m_label.clear();
    const QVariantMap item = _data.toMap();
    if (!item.isEmpty()) {
        m_labelFace = TeskFont::PrimaryFont();
        // Localized at each rendering, which is why a language change only has to render again.
        m_label = LocaleLang::localize(item.value(QStringLiteral("name")).toString());
        m_icon = item.value(QStringLiteral("icon")).toString();
    }
    emit renderedChanged();
}

void MenuItemRenderer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // Accepting the press makes this item the mouse grabber, so the release is delivered here.
    event->accept();
}

void MenuItemRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // Dragging off the row before letting go cancels the tap.
    if (!wasPressed || !contains(event->position()))
        return;
    if (auto *menu = qobject_cast<MainMenu *>(_owner.data()))
        menu->selectIndex(_index);
}

void MenuItemRenderer::mouseUngrabEvent()
{
    // When another item takes over the mouse, the press no longer counts as a tap.
    m_pressed = false;
}
