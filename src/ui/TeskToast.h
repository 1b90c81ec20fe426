#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A short message at the bottom of the screen; the pop-up operations close it after 2.5 s.
class TeskToast : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit TeskToast(QQuickItem *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);

signals:
    void messageChanged();

private:
    QString m_message;
};
