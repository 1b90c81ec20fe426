#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The title or description of a form dialog: its view wraps the text to the item's width and
// takes the height the text needs.
class TeskFormText : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TeskFormText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void textChanged();

private:
    QString m_text;
};
