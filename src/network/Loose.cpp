/*
 * Reads loosely typed values as truth, number or text by one set of rules, whether they come as
 * QVariant, JSON view or AMF tree. The JSON and AMF versions decide simple types directly and hand
 * the rest to the QVariant versions, so a rule changed in one must be changed in all three. Text
 * becomes a number through textToNumber() for each of them.
 */
#include "network/Loose.h"

#include "utils/Numbers.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Blank text is 0, " 0x1F " is 31, "1e3" is 1000, and text that is no number gives NaN. Hex digits
// that are missing or exceed 64 bits give NaN too.
double textToNumber(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qulonglong hex = text.mid(2).toULongLong(&ok, 16);
        return ok ? double(hex) : kNaN;
    }
    if (text == QLatin1String("Infinity") || text == QLatin1String("+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    // QString::toDouble also takes "inf" and "nan", which are no numbers here.
    for (const QChar c : text) {
        if (c.isLetter() && c != u'e' && c != u'E')
            return kNaN;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number : kNaN;
}
} // namespace

namespace Loose {

// False for invalid, null, false, 0, NaN and the empty string. The text "0" is true because only
// its length counts, and so is an empty list, which falls to the default case.
bool truthy(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case QMetaType::QString:
        return !value.toString().isEmpty();
    default:
        return true;
    }
}

// Missing and null differ: an invalid value is NaN, a null one is 0. Lists, maps and other types
// give NaN.
double toNumber(const QVariant &value)
{
    if (!value.isValid())
        return kNaN;
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return textToNumber(value.toString());
    default:
        return value.isNull() ? 0 : kNaN;
    }
}

// True for 1, true, "1" and " 1.0 " alike, since the value is compared after conversion.
bool equalsOne(const QVariant &value)
{
    return toNumber(value) == 1;
}

// Whole and fractional types both go through double, so an int 5 and a double 5.0 give the same
// text. Invalid and null values give an empty string that isn't null.
QString toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return Numbers::toText(value.toDouble());
    default:
        return value.toString();
    }
}

// Must agree with the QVariant version; only types without a case of their own pay for a
// conversion.
bool truthy(const JsonText::View &value)
{
    using Type = JsonText::View::Type;
    switch (value.type()) {
    case Type::Missing:
    case Type::Null:
        return false;
    case Type::Bool:
        return value.boolean();
    case Type::Number: {
        const double d = value.number();
        return d != 0 && !std::isnan(d);
    }
    case Type::String:
        return !value.utf8().isEmpty();
    default:
        return Loose::truthy(value.toVariant());
    }
}

// Missing is NaN and Null is 0, the same split as for an invalid and a null QVariant.
double toNumber(const JsonText::View &value)
{
    using Type = JsonText::View::Type;
    switch (value.type()) {
    case Type::Missing:
        return kNaN;
    case Type::Null:
        return 0;
    case Type::Bool:
        return value.boolean() ? 1 : 0;
    case Type::Number:
        return value.number();
    case Type::String:
        return textToNumber(value.text());
    default:
        return Loose::toNumber(value.toVariant());
    }
}

QString toText(const JsonText::View &value)
{
    using Type = JsonText::View::Type;
    switch (value.type()) {
    case Type::Missing:
    case Type::Null:
        return QStringLiteral("");
    case Type::Bool:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Number:
        return Numbers::toText(value.number());
    case Type::String:
        return value.text();
    default:
        return Loose::toText(value.toVariant());
    }
}

// Undefined and Null are both false here, though toNumber() tells them apart.
bool tree::truthy(const AmfValue &value)
{
    using Type = AmfValue::Type;
    switch (value.type()) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Bool:
        return value.toBool();
    case Type::Integer:
        return value.toInteger() != 0;
    case Type::Double: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case Type::String:
        return !value.toString().isEmpty();
    default:
        return Loose::truthy(value.toVariant());
    }
}

double tree::toNumber(const AmfValue &value)
{
    using Type = AmfValue::Type;
    switch (value.type()) {
    case Type::Undefined:
        return kNaN;
    case Type::Null:
        return 0;
    case Type::Bool:
        return value.toBool() ? 1 : 0;
    case Type::Integer:
    // Integers and doubles share one reading as double.
    case Type::Double:
        return value.toDouble();
    case Type::String:
        return textToNumber(value.toString());
    default:
        return Loose::toNumber(value.toVariant());
    }
}

QString tree::toText(const AmfValue &value)
{
    using Type = AmfValue::Type;
    switch (value.type()) {
    case Type::Undefined:
    case Type::Null:
        return QStringLiteral("");
    case Type::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
    case Type::Double:
        return Numbers::toText(value.toDouble());
    case Type::String:
        return value.toString();
    default:
        return Loose::toText(value.toVariant());
    }
}

// Drops the fraction and wraps modulo 2^32: -1 becomes 4294967295 and 4294967297.5 becomes 1. NaN
// and the infinities give 0.
uint32_t toUint32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double truncated = std::trunc(value);
    double wrapped = std::fmod(truncated, 4294967296.0);
    // fmod() keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined, so the value is moved into range first.
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return uint32_t(wrapped);
}

// Turns an id into an integer key, dropping any fraction (3.7 gives 3). When it returns false,
// *key is left untouched.
bool idKey(double id, qint64 *key)
{
    // The limit is 2^53, up to which a double holds every whole number exactly; beyond it two
    // different ids could end up as the same key. The finite check also keeps NaN away from the
    // conversion.
    if (!std::isfinite(id) || std::abs(id) > 9007199254740992.0)
        return false;
    *key = qint64(id);
    return true;
}

} // namespace Loose
