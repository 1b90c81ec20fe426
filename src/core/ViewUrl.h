#pragma once

#include <QString>
#include <QUrl>

// Where the QML views of the "Mirabind" module live in the resources (the one place that knows).
inline QUrl viewUrl(const QString &viewName)
{
    return QUrl(QStringLiteral("qrc:/Mirabind/%1.qml").arg(viewName));
}
