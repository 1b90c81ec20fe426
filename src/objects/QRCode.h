#pragma once

#include "core/EventDispatcher.h"

#include <QString>

#include <limits>

// One scanned code: its text in upper case, its scan time (Unix seconds) and whether it is
// chosen in the code list. Announces "change" when the date or the choice changes.
class QRCode : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(QString code READ code CONSTANT)
    Q_PROPERTY(double date READ date WRITE setDate NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)

public:
    static inline const QString EVENT_CHANGE = QStringLiteral("change");

    // A date that is not a number means now.
    explicit QRCode(const QString &code, double dateScanned = std::numeric_limits<double>::quiet_NaN(),
                    bool isSelected = false, QObject *parent = nullptr);

    QString code() const { return m_code; }
    double date() const { return m_date; }
    void setDate(double date);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    void changed();

private:
    void announceChange();

    QString m_code;
    double m_date = 0;
    bool m_selected = false;
};
