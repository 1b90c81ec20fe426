#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The labelled, coloured buttons of a form dialog, in the order they were made, each with what
// a tap on it runs.
class FormButtonModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form dialog")

public:
    enum Role { LabelRole = Qt::UserRole + 1, ColorRole };

    explicit FormButtonModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const QString &label, const QColor &color, std::function<void()> callBack);
    // Runs the callback of the button at row; nothing for a row that isn't there.
    void trigger(int row) const;

private:
    struct Entry
    {
        QString label;
        QColor color;
        std::function<void()> callBack;
    };
    QList<Entry> m_entries;
};
