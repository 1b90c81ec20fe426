/*
 * Holds a decoded value as a type tag plus a variant storage, and converts it to and from
 * QVariant. Lists and maps sit behind shared pointers to const data, so copying a value copies a
 * pointer, and that address serves as its identity. Accessors look at the storage and fall back to
 * an empty result on a mismatch, while equality and conversion branch on the tag, so the two must
 * agree. Converting to QVariant remembers the shared nodes it has finished; converting from
 * QVariant is a plain recursion bounded by depth.
 */
#include "network/amf/AmfValue.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <limits>

namespace {

// Gives toList() something to refer to when the value is no list. It must be static, since the
// caller gets a reference that outlives the call.
const AmfValue::List &emptyList()
{
    static const AmfValue::List list;
    return list;
}

const AmfValue::Members &emptyMembers()
{
    static const AmfValue::Members members;
    return members;
}

// Shared lists and maps are converted once per call of toVariant, so a tree that references one
// object many times (legal on the wire) never expands into copies.
struct VariantConverter
{
    // Finished lists and maps by identity(). The keys are bare addresses, valid only while the
    // tree being converted stays alive, so a converter must not be reused for another tree.
    QHash<const void *, QVariant> done;

    QVariant convert(const AmfValue &value)
    {
        switch (value.type()) {
        case AmfValue::Type::Undefined:
            return {};
        case AmfValue::Type::Null:
            return QVariant::fromValue(nullptr);
        case AmfValue::Type::Bool:
            return value.toBool();
        case AmfValue::Type::Integer: {
            const qint64 i = value.toInteger();
            // Values that fit become a plain int and others stay 64-bit: 5 gives an int,
            // 3000000000 a qint64.
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return int(i);
            return i;
        }
        case AmfValue::Type::Double:
            return value.toDouble();
        case AmfValue::Type::String:
            return value.toString();
        case AmfValue::Type::Date: {
            // The wire's date range; anything beyond (or NaN) is no valid date.
            const double ms = value.toDouble();
            if (!std::isfinite(ms) || std::abs(ms) > 8.64e15)
                return QDateTime();
            // The bound above also keeps this cast in range. Fractions of a millisecond are cut,
            // so 1500.7 becomes 1500.
            return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
        }
        case AmfValue::Type::ByteArray:
            return value.toByteArray();
        case AmfValue::Type::List:
        case AmfValue::Type::Map:
            break;
        }
        const void *id = value.identity();
        // A list that holds the same map 1000 times converts it once and then takes 999 copies of
        // the stored QVariant. The iterator is not kept beyond this point, because the recursion
        // below inserts into the same hash.
        if (const auto it = done.constFind(id); it != done.constEnd())
            return *it;
        QVariant result;
        if (value.isList()) {
            QVariantList list;
            list.reserve(qsizetype(value.toList().size()));
            for (const AmfValue &item : value.toList())
                list.append(convert(item));
            result = list;
        } else {
            // QVariantMap sorts by key and has no place for a class name, so member order and
            // className() are lost here. A map sent through toVariant() and fromVariant() may
            // therefore compare unequal to the original.
            QVariantMap map;
            for (const AmfValue::Member &member : value.members()) {
                // The first of two equal names wins, as in value().
                if (!map.contains(member.name))
                    map.insert(member.name, convert(member.value));
            }
            result = map;
        }
        // Stored only after the children are done, so a node that contained itself would recurse
        // without end. The constructors here take finished items and keep them const, which rules
        // such loops out.
        done.insert(id, result);
        return result;
    }
};

// Unsupported types and values below the depth limit turn into a default AmfValue without any
// error, so the caller cannot tell them from an invalid QVariant.
AmfValue fromVariantAt(const QVariant &value, int depth)
{
    // QVariant trees cannot loop, but a guard keeps a pathological one off the stack limit.
    if (depth > 256)
        return {};
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::UnknownType:
    case QMetaType::Void:
        return {};
    case QMetaType::Nullptr:
        return AmfValue::null();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return qint64(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned values above the signed maximum would turn negative as qint64, so they go to
        // double and may lose low digits: 9223372036854775807 stays an integer,
        // 9223372036854775808 becomes a double.
        const qulonglong u = value.toULongLong();
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            return qint64(u);
        return double(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QUrl:
        return value.toString();
    case QMetaType::QByteArray:
        return AmfValue::bytes(value.toByteArray());
    case QMetaType::QDateTime:
        return AmfValue::date(double(value.toDateTime().toMSecsSinceEpoch()));
    case QMetaType::QDate:
        // A bare date is taken as midnight UTC, whatever the local zone: 1970-01-02 gives
        // 86400000.
        return AmfValue::date(double(value.toDate().startOfDay(Qt::UTC).toMSecsSinceEpoch()));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        AmfValue::List list;
        const QVariantList items = value.toList();
        list.reserve(std::size_t(items.size()));
        for (const QVariant &item : items)
            list.push_back(fromVariantAt(item, depth + 1));
        return AmfValue(std::move(list));
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        AmfValue::Members members;
        // A QVariantHash passes through a QVariantMap too, so members come out in key order and
        // not in hash order. This matters because operator== compares members by position.
        const QVariantMap map = value.toMap();
        members.reserve(std::size_t(map.size()));
        for (auto it = map.begin(); it != map.end(); ++it)
            members.push_back({it.key(), fromVariantAt(it.value(), depth + 1)});
        return AmfValue::map(std::move(members));
    }
    default:
        break;
    }
    // The id of a custom type is assigned at run time, so it cannot be a case label in the switch
    // above.
    if (id == qMetaTypeId<AmfValue>())
        return value.value<AmfValue>();
    // Other containers (JSON values, hashes of other kinds) through their variant forms.
    if (QMetaType::canConvert(value.metaType(), QMetaType::fromType<QVariantMap>()))
        return fromVariantAt(QVariant(value.toMap()), depth + 1);
    // Like the map form above, this re-enters the function with a type the switch handles. The
    // detour costs one extra depth level, so nested containers of this kind use up two levels
    // each.
    if (QMetaType::canConvert(value.metaType(), QMetaType::fromType<QVariantList>()))
        return fromVariantAt(QVariant(value.toList()), depth + 1);
    return {};
}

} // namespace

// Does not check that the storage suits the type; each caller must pass a matching pair.
AmfValue::AmfValue(Type type, Storage storage)
    : m_type(type)
    , m_storage(std::move(storage))
{
}

AmfValue::AmfValue(bool value)
    : AmfValue(Type::Bool, value)
{
}

AmfValue::AmfValue(int value)
    : AmfValue(Type::Integer, qint64(value))
{
}

AmfValue::AmfValue(qint64 value)
    : AmfValue(Type::Integer, value)
{
}

AmfValue::AmfValue(double value)
    : AmfValue(Type::Double, value)
{
}

AmfValue::AmfValue(const QString &value)
    : AmfValue(Type::String, value)
{
}

// Without this overload a string literal would pick the bool constructor, as pointer to bool is a
// built-in conversion and beats the one to QString.
AmfValue::AmfValue(const char *utf8)
    : AmfValue(Type::String, QString::fromUtf8(utf8))
{
}

AmfValue::AmfValue(List list)
    : AmfValue(Type::List, std::make_shared<const List>(std::move(list)))
{
}

AmfValue AmfValue::null()
{
    return AmfValue(Type::Null, std::monostate{});
}

AmfValue AmfValue::date(double msecsSinceEpoch)
{
    return AmfValue(Type::Date, msecsSinceEpoch);
}

AmfValue AmfValue::bytes(const QByteArray &data)
{
    return AmfValue(Type::ByteArray, data);
}

AmfValue AmfValue::map(Members members, const QString &className)
{
    return AmfValue(Type::Map, std::make_shared<const MapData>(MapData{className, std::move(members)}));
}

// No coercion: an integer 1 gives false.
bool AmfValue::toBool() const
{
    if (const bool *b = std::get_if<bool>(&m_storage))
        return *b;
    return false;
}

qint64 AmfValue::toInteger() const
{
    if (const qint64 *i = std::get_if<qint64>(&m_storage))
        return *i;
    if (const double *d = std::get_if<double>(&m_storage)) {
        // The bound lies just under 2^63 (about 9.223e18), beyond which the cast is undefined.
        // Accepted values are cut toward zero, so -2.7 gives -2; NaN, infinity and larger values
        // give 0. A date holds a double as well and yields its milliseconds.
        if (std::isfinite(*d) && std::abs(*d) < 9.2e18)
            return qint64(*d);
    }
    return 0;
}

double AmfValue::toDouble() const
{
    if (const double *d = std::get_if<double>(&m_storage))
        return *d;
    if (const qint64 *i = std::get_if<qint64>(&m_storage))
        return double(*i);
    return 0;
}

QString AmfValue::toString() const
{
    if (const QString *s = std::get_if<QString>(&m_storage))
        return *s;
    return {};
}

QByteArray AmfValue::toByteArray() const
{
    if (const QByteArray *b = std::get_if<QByteArray>(&m_storage))
        return *b;
    return {};
}

// The reference stays valid only while this value or a copy of it still holds the list.
const AmfValue::List &AmfValue::toList() const
{
    if (const auto *list = std::get_if<std::shared_ptr<const List>>(&m_storage))
        return **list;
    return emptyList();
}

const AmfValue::Members &AmfValue::members() const
{
    if (const auto *map = std::get_if<std::shared_ptr<const MapData>>(&m_storage))
        return (*map)->members;
    return emptyMembers();
}

QString AmfValue::className() const
{
    if (const auto *map = std::get_if<std::shared_ptr<const MapData>>(&m_storage))
        return (*map)->className;
    return {};
}

// Scans from the front, so the first of several equal names wins. A missing name gives a default
// value; use contains() to tell that from a member that holds one.
AmfValue AmfValue::value(QStringView name) const
{
    for (const Member &member : members()) {
        if (member.name == name)
            return member.value;
    }
    return {};
}

bool AmfValue::contains(QStringView name) const
{
    for (const Member &member : members()) {
        if (member.name == name)
            return true;
    }
    return false;
}

// Copies of a list or map share one address, while separately built equal ones differ. Scalars
// give null.
const void *AmfValue::identity() const
{
    if (const auto *list = std::get_if<std::shared_ptr<const List>>(&m_storage))
        return list->get();
    if (const auto *map = std::get_if<std::shared_ptr<const MapData>>(&m_storage))
        return map->get();
    return nullptr;
}

QVariant AmfValue::toVariant() const
{
    VariantConverter converter;
    return converter.convert(*this);
}

AmfValue AmfValue::fromVariant(const QVariant &value)
{
    return fromVariantAt(value, 0);
}

// Types must match first, so integer 1 and double 1.0 are unequal.
bool AmfValue::operator==(const AmfValue &other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Bool:
        return toBool() == other.toBool();
    case Type::Integer:
        return toInteger() == other.toInteger();
    case Type::Double:
    case Type::Date: {
        const double a = toDouble();
        const double b = other.toDouble();
        // NaN counts as equal to NaN, which keeps the result in line with the identity shortcut
        // below: a list holding NaN equals itself and also a separately built twin.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Type::String:
        return toString() == other.toString();
    case Type::ByteArray:
        return toByteArray() == other.toByteArray();
    case Type::List: {
        if (identity() == other.identity())
            return true;
        const List &a = toList();
        const List &b = other.toList();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    case Type::Map: {
        if (identity() == other.identity())
            return true;
        if (className() != other.className())
            return false;
        const Members &a = members();
        const Members &b = other.members();
        if (a.size() != b.size())
            return false;
        // Order counts: members a, b do not equal b, a, even with the same values.
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].name != b[i].name || a[i].value != b[i].value)
                return false;
        }
        return true;
    }
    }
    return false;
}
