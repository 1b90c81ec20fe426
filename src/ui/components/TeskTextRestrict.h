#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text a restricted field keeps: only characters of the class list ("a-zA-Z0-9_", a
// leading "^" excludes instead), at most maxChars of them (0: no limit).
class TeskTextRestrict : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TeskTextRestrict(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString filter(const QString &text, const QString &restrict, int maxChars = 0);
    static bool allows(const QString &restrict, QChar c);
};
