#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <variant>
#include <vector>

// One value of the AMF data model as a plain tree: what the wire carried, never an instance of
// a class named on the wire. Lists and maps are immutable and shared, so a value read once and
// referenced many times costs one copy of a pointer.
class AmfValue
{
public:
    enum class Type { Undefined, Null, Bool, Integer, Double, String, Date, ByteArray, List, Map };

    struct Member;
    using List = std::vector<AmfValue>;
    using Members = std::vector<Member>;

    AmfValue() = default;
    AmfValue(bool value);
    AmfValue(int value);
    AmfValue(qint64 value);
    AmfValue(double value);
    AmfValue(const QString &value);
    AmfValue(const char *utf8);
    AmfValue(List list);

    static AmfValue null();
    // Milliseconds since the Unix epoch, UTC.
    static AmfValue date(double msecsSinceEpoch);
    static AmfValue bytes(const QByteArray &data);
    // An anonymous object when className is empty, else a typed object; members keep their order.
    static AmfValue map(Members members, const QString &className = {});

    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Double; }
    bool isString() const { return m_type == Type::String; }
    bool isList() const { return m_type == Type::List; }
    bool isMap() const { return m_type == Type::Map; }

    bool toBool() const;
    qint64 toInteger() const;
    // Integers and doubles as a double; the milliseconds of a date.
    double toDouble() const;
    QString toString() const;
    QByteArray toByteArray() const;
    // Empty for anything that is not a list.
    const List &toList() const;
    // Empty for anything that is not a map.
    const Members &members() const;
    QString className() const;
    // The member of that name (the first one), or undefined.
    AmfValue value(QStringView name) const;
    bool contains(QStringView name) const;

    // Undefined gives an invalid QVariant, null a nullptr, dates a UTC QDateTime, lists a
    // QVariantList and maps a QVariantMap (a typed object's class name is not carried over).
    // A list or map referenced from many places is converted once and shared.
    QVariant toVariant() const;
    // The reverse; an AmfValue held in a QVariant is taken as it is (typed objects, byte
    // arrays). Types without an AMF form become undefined, so a list keeps its length.
    static AmfValue fromVariant(const QVariant &value);

    // Deep comparison; doubles compare by value (NaN equals NaN).
    bool operator==(const AmfValue &other) const;
    bool operator!=(const AmfValue &other) const { return !(*this == other); }

    // The identity of a shared list or map, for reference tables; null for other values.
    const void *identity() const;

private:
    struct MapData;
    using Storage = std::variant<std::monostate, bool, qint64, double, QString, QByteArray,
                                 std::shared_ptr<const List>, std::shared_ptr<const MapData>>;

    AmfValue(Type type, Storage storage);

    Type m_type = Type::Undefined;
    Storage m_storage;
};

struct AmfValue::Member
{
    QString name;
    AmfValue value;
};

struct AmfValue::MapData
{
    QString className;
    Members members;
};

Q_DECLARE_METATYPE(AmfValue)
