/*
 * Shows one QRCode object and lets a tap flip whether it is selected. The row copies text and
 * state from the object in renderData() and runs that again on its change event, while onTapped()
 * writes the new state back to the object.
 */
#include "ui/renderers/QRListRenderer.h"

#include "objects/QRCode.h"

QRListRenderer::QRListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
    connect(this, &ListItemRenderer::triggered, this, &QRListRenderer::onTapped);
}

QRListRenderer::~QRListRenderer()
{
    if (m_code)
        m_code->removeEventListeners(this);
}

void QRListRenderer::componentComplete()
{
    ListItemRenderer::componentComplete();
    invalidateData();
}

void QRListRenderer::setRowData(const QVariant &data)
{
    ListItemRenderer::setRowData(data);
    auto *code = qobject_cast<QRCode *>(data.value<QObject *>());
    if (code == m_code)
        return;
    // The former code is let go first, or the row would go on rendering for changes of a code it
    // no longer shows.
    if (m_code)
        m_code->removeEventListeners(this);
    m_code = code;
    if (m_code)
        m_code->addEventListener(QRCode::EVENT_CHANGE, this, [this](const Event &) { renderData(); });
}

void QRListRenderer::renderData()
{
    m_codeText.clear();
    m_checked = false;
    if (m_code) {
        m_codeText = m_code->code();
        m_checked = m_code->selected();
    }
    setIsSelected(m_checked);
    emit contentChanged();
}

void QRListRenderer::onTapped()
{
    if (!m_code)
        return;
    const bool now = !m_checked;
    m_checked = now;
    setIsSelected(now);
    // The code announces the change, and the row renders the same state again.
    m_code->setSelected(now);
    emit contentChanged();
}
