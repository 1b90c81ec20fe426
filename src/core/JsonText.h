#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

// JSON text in and out. Reading is fast (the catalogue's set files are read in bulk) and takes
// any top-level value, a lone string included; writing takes what the reader gives back.
// Objects become QVariantMap, arrays QVariantList, whole numbers qint64 (or double beyond that),
// other numbers double, null a null QVariant of type nullptr.
class JsonText
{
public:
    struct Parsed
    {
        QVariant value;
        // Empty when the text parsed.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Parsed parse(QByteArrayView utf8);
    // Compact JSON text of a value; NaN and infinities are written as null.
    static QByteArray serialize(const QVariant &value);
};
