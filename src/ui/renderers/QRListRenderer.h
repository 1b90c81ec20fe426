#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QPointer>

#include "objects/QRCode.h"

// The row of one scanned code: its text and a tick that shows whether the code is chosen. A tap
// anywhere on the row chooses or unchooses the code; the tick itself takes no taps.
class QRListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString codeText READ codeText NOTIFY contentChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY contentChanged)

public:
    explicit QRListRenderer(QQuickItem *parent = nullptr);
    ~QRListRenderer() override;

    QRCode *qrObject() const { return m_code; }
    void setRowData(const QVariant &data) override;

    QString codeText() const { return m_codeText; }
    bool checked() const { return m_checked; }

signals:
    void contentChanged();

protected:
    void componentComplete() override;
    void renderData() override;

private:
    void onTapped();

    QPointer<QRCode> m_code;
    QString m_codeText;
    bool m_checked = false;
};
