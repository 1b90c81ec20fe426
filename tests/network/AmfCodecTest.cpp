/*
 * Checks the AMF0 and AMF3 codec against hand-written hex dumps. Values are written with
 * AmfWriter, compared with the expected bytes as text, then read back with AmfReader and compared
 * as values; other tables start from bytes and go one way. Whole packets get the same treatment,
 * followed by cut, oversized and self-referencing input that must come back as an error. The tests
 * share helpers and sample builders but no mutable state.
 */
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSize>

#include <cmath>
#include <optional>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

AmfValue obj(AmfValue::Members members, const QString &className = {})
{
    return AmfValue::map(std::move(members), className);
}

std::string show(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

// A new writer per call starts with empty reference tables, so indexes in the expected bytes count
// from 0. With references off, repeated values are written in full.
QByteArray amf3(const AmfValue &value, AmfWriter::References refs = AmfWriter::References::Off)
{
    AmfWriter w(refs);
    w.writeAmf3(value);
    return w.data();
}

QByteArray amf0(const AmfValue &value)
{
    AmfWriter w;
    w.writeAmf0(value);
    return w.data();
}

struct EncodeCase
{
    const char *name;
    AmfValue value;
    const char *bytes;
    AmfWriter::References refs = AmfWriter::References::Off;
    // What the reader gives back, when it differs from the value written.
    std::optional<AmfValue> readsAs = std::nullopt;
};

TEST(AmfCodec, Amf3EncodingsAreByteExactAndReadBack)
{
    // Put into a list twice. The outer list is object 0 and this one object 1, so its second place
    // is written 09 02, index 1 shifted left by one.
    const AmfValue shared(AmfValue::List{1});
    // Integers and lengths use U29: seven bits a byte, the high bit meaning more follow, and eight
    // bits in a fourth byte. So 0x80 is 81 00. Integers are signed 29-bit, which is why 2^28
    // becomes a double. Lengths are shifted left by one with the low bit set for inline data, so
    // "abc" starts with 07. Object header 0B means inline dynamic traits without sealed names; 13
    // means one sealed name, and the next object of that shape starts with 01, traits index 0.
    const std::vector<EncodeCase> cases = {
        {"zero", 0, "04 00"},
        {"one byte max 0x7F", 0x7F, "04 7F"},
        {"two bytes min 0x80", 0x80, "04 81 00"},
        {"two bytes max 0x3FFF", 0x3FFF, "04 FF 7F"},
        {"three bytes min 0x4000", 0x4000, "04 81 80 00"},
        {"three bytes max 0x1FFFFF", 0x1FFFFF, "04 FF FF 7F"},
        {"four bytes min 0x200000", 0x200000, "04 80 C0 80 00"},
        {"largest int 2^28-1", 0x0FFFFFFF, "04 BF FF FF FF"},
        {"minus one", -1, "04 FF FF FF FF"},
        {"smallest int -2^28", -0x10000000, "04 C0 80 80 00"},
        {"2^28 becomes a double", 0x10000000, "05 41 B0 00 00 00 00 00 00", AmfWriter::References::Off, 268435456.0},
        {"-2^28-1 becomes a double", qint64(-0x10000001), "05 C1 B0 00 00 01 00 00 00", AmfWriter::References::Off,
         -268435457.0},
        {"double", 1.5, "05 3F F8 00 00 00 00 00 00"},
        {"undefined", AmfValue(), "00"},
        {"null", AmfValue::null(), "01"},
        {"false", false, "02"},
        {"true", true, "03"},
        {"empty string", "", "06 01"},
        {"string", "abc", "06 07 61 62 63"},
        {"utf-8 string", QString::fromUtf8("\xC3\xA9"), "06 05 C3 A9"},
        {"dense array", AmfValue::List{1, "a"}, "09 05 01 04 01 06 03 61"},
        {"anonymous object, dynamic", obj({{"a", 1}}), "0A 0B 01 03 61 04 01 01"},
        {"typed object, dynamic", obj({{"id", 7}}, "Card"), "0A 0B 09 43 61 72 64 05 69 64 04 07 01"},
        {"byte array", AmfValue::bytes(hex("01 02 03")), "0C 07 01 02 03"},
        {"date", AmfValue::date(1000), "08 01 40 8F 40 00 00 00 00 00"},
        {"repeated string by reference", AmfValue::List{"ab", "ab"}, "09 05 01 06 05 61 62 06 00",
         AmfWriter::References::On},
        {"repeated string without references", AmfValue::List{"ab", "ab"}, "09 05 01 06 05 61 62 06 05 61 62"},
        {"anonymous objects share traits", AmfValue::List{obj({{"a", 1}}), obj({{"a", 2}})},
         "09 05 01 0A 13 01 03 61 04 01 0A 01 04 02", AmfWriter::References::On},
        {"typed objects share traits", AmfValue::List{obj({{"id", 1}}, "Card"), obj({{"id", 2}}, "Card")},
         "09 05 01 0A 13 09 43 61 72 64 05 69 64 04 01 0A 01 04 02", AmfWriter::References::On},
        {"shared list by object reference", AmfValue::List{shared, shared}, "09 05 01 09 03 01 04 01 09 02",
         AmfWriter::References::On},
        {"dates count in the object table", AmfValue::List{AmfValue::date(0), shared, shared},
         "09 07 01 08 01 00 00 00 00 00 00 00 00 09 03 01 04 01 09 04", AmfWriter::References::On},
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = amf3(c.value, c.refs);
        EXPECT_EQ(show(written), show(hex(c.bytes)));
        const auto read = AmfReader::readAmf3(written);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        // Bytes left over would mean that reader and writer disagree on where the value ends, even
        // if the value compares equal.
        EXPECT_EQ(read.offset, written.size());
        EXPECT_TRUE(read.value == c.readsAs.value_or(c.value));
    }
}

TEST(AmfCodec, Amf0EncodingsAreByteExactAndReadBack)
{
    // AMF0 lengths are big-endian: two bytes for names and short strings, four for array counts.
    // An object ends with an empty name and 09, hence 00 00 09, and a date has two zone bytes
    // after its double. AMF0 has no byte array, so marker 11 switches to AMF3 for that value.
    const std::vector<EncodeCase> cases = {
        {"number", 1.0, "00 3F F0 00 00 00 00 00 00"},
        {"boolean", true, "01 01"},
        {"string", "a", "02 00 01 61"},
        {"null", AmfValue::null(), "05"},
        {"undefined", AmfValue(), "06"},
        {"object", obj({{"a", 1.0}}), "03 00 01 61 00 3F F0 00 00 00 00 00 00 00 00 09"},
        {"typed object", obj({{"a", true}}, "Card"), "10 00 04 43 61 72 64 00 01 61 01 01 00 00 09"},
        {"strict array", AmfValue::List{AmfValue::null(), AmfValue()}, "0A 00 00 00 02 05 06"},
        {"date", AmfValue::date(1000), "0B 40 8F 40 00 00 00 00 00 00 00"},
        {"byte array switches to AMF3", AmfValue::bytes(hex("FF")), "11 0C 03 FF"},
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = amf0(c.value);
        EXPECT_EQ(show(written), show(hex(c.bytes)));
        const auto read = AmfReader::readAmf0(written);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_TRUE(read.value == c.value);
    }
}

TEST(AmfCodec, LongStringsUseTheLongForms)
{
    // 70000 is above 65535, the most a two-byte length can hold, so the string needs marker 0C and
    // a four-byte length, 0x00011170.
    const QString text(70000, QLatin1Char('x'));
    const QByteArray written = amf0(text);
    EXPECT_EQ(show(written.left(5)), show(hex("0C 00 01 11 70")));
    EXPECT_EQ(written.size(), 5 + 70000);
    EXPECT_EQ(AmfReader::readAmf0(written).value.toString(), text);

    const QByteArray three = amf3(text);
    // 70000 << 1 | 1 = 140001 needs three U29 bytes.
    EXPECT_EQ(show(three.left(4)), show(hex("06 88 C5 61")));
    EXPECT_EQ(AmfReader::readAmf3(three).value.toString(), text);
}

struct DecodeCase
{
    const char *name;
    const char *bytes;
    AmfValue expected;
    bool amf0 = false;
};

TEST(AmfCodec, ReadsEveryMarker)
{
    const AmfValue emptyObject = obj({});
    const AmfValue aNull = obj({{"a", AmfValue::null()}});
    // The ECMA array count is a hint: the row claiming nine members reads as an empty map because
    // the end mark decides. An AMF3 array with named members becomes a map with its dense elements
    // keyed by index, so the 2 lands under "0". Traits 1B, binary 11011, mean one sealed name plus
    // dynamic members, read into the same map. The enclosing list is object 0, so 0A 02 refers to
    // index 1. Vectors have a fixed-length flag after the count, which leaves no trace in the
    // list.
    const std::vector<DecodeCase> cases = {
        {"AMF0 ECMA array", "08 00 00 00 01 00 01 61 00 3F F0 00 00 00 00 00 00 00 00 09", obj({{"a", 1.0}}), true},
        {"AMF0 ECMA array with a wrong count", "08 00 00 00 09 00 00 09", emptyObject, true},
        {"AMF0 reference", "0A 00 00 00 02 03 00 01 61 05 00 00 09 07 00 01", AmfValue::List{aNull, aNull}, true},
        {"AMF0 long string", "0C 00 00 00 02 61 62", "ab", true},
        {"AMF0 XML document", "0F 00 00 00 01 61", "a", true},
        {"AMF0 unsupported", "0D", AmfValue(), true},
        {"AMF0 switch to AMF3", "11 04 05", 5, true},
        {"AMF3 associative array", "09 03 03 61 04 01 01 04 02", obj({{"a", 1}, {"0", 2}})},
        {"AMF3 sealed and dynamic members", "0A 1B 01 03 61 04 01 03 62 04 02 01", obj({{"a", 1}, {"b", 2}})},
        {"AMF3 traits reference", "09 05 01 0A 13 01 03 61 04 01 0A 01 04 02",
         AmfValue::List{obj({{"a", 1}}), obj({{"a", 2}})}},
        {"AMF3 string reference", "09 05 01 06 03 61 06 00", AmfValue::List{"a", "a"}},
        {"AMF3 object reference", "09 05 01 0A 0B 01 01 0A 02", AmfValue::List{emptyObject, emptyObject}},
        {"AMF3 date reference", "09 05 01 08 01 00 00 00 00 00 00 00 00 08 02",
         AmfValue::List{AmfValue::date(0), AmfValue::date(0)}},
        {"AMF3 byte array reference", "09 05 01 0C 03 07 0C 02",
         AmfValue::List{AmfValue::bytes(hex("07")), AmfValue::bytes(hex("07"))}},
        {"AMF3 XML", "0B 03 61", "a"},
        {"AMF3 XML document", "07 03 61", "a"},
        {"AMF3 vector of int", "0D 05 00 FF FF FF FF 00 00 00 02", AmfValue::List{-1, 2}},
        {"AMF3 vector of uint", "0E 03 01 FF FF FF FF", AmfValue::List{qint64(0xFFFFFFFF)}},
        {"AMF3 vector of double", "0F 03 00 3F F8 00 00 00 00 00 00", AmfValue::List{1.5}},
        {"AMF3 vector of objects", "10 03 00 01 04 05", AmfValue::List{5}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        const auto read = c.amf0 ? AmfReader::readAmf0(bytes) : AmfReader::readAmf3(bytes);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.offset, bytes.size());
        EXPECT_TRUE(read.value == c.expected);
    }
}

// The class name sits beside the members, not among them: className() returns it, while the Qt map
// holds id alone.
TEST(AmfCodec, TypedObjectKeepsItsClassNameAsData)
{
    const auto read = AmfReader::readAmf3(hex("0A 0B 09 43 61 72 64 05 69 64 04 07 01"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value.className(), "Card");
    EXPECT_EQ(read.value.value(u"id").toInteger(), 7);
    // As a QVariant it is a plain map.
    EXPECT_EQ(read.value.toVariant().toMap(), (QVariantMap{{"id", 7}}));
}

QByteArray sampleRequest()
{
    return AmfWriter::requestPacket({{"request", false, obj({{"id", "X"}})}}, "Mirabind.fetchSets", "/1",
                                    AmfValue::List{1});
}

TEST(AmfCodec, RequestPacketIsByteExact)
{
    // The header value is 0B, eleven, bytes long and starts with 11, the switch to AMF3. The
    // target has length 0x12, eighteen characters. The body takes eight bytes: an AMF0 strict
    // array whose one element switches to AMF3 for the integer 1.
    EXPECT_EQ(show(sampleRequest()),
              show(hex("00 03 00 01 00 07 72 65 71 75 65 73 74 00 00 00 00 0B 11 0A 0B 01 05 69 64 06 03 58 01"
                       "00 01 00 12 4D 69 72 61 62 69 6E 64 2E 66 65 74 63 68 53 65 74 73 00 02 2F 31"
                       "00 00 00 08 0A 00 00 00 01 11 04 01")));
    const auto read = AmfReader::readPacket(sampleRequest());
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.value.headers.size(), 1u);
    EXPECT_EQ(read.value.headers[0].name, "request");
    EXPECT_FALSE(read.value.headers[0].mustUnderstand);
    ASSERT_EQ(read.value.messages.size(), 1u);
    EXPECT_EQ(read.value.messages[0].targetUri, "Mirabind.fetchSets");
    EXPECT_EQ(read.value.messages[0].responseUri, "/1");
    EXPECT_TRUE(read.value.messages[0].body == AmfValue(AmfValue::List{1}));
}

AmfValue sampleEnvelope()
{
    AmfValue::List cards;
    for (int i = 0; i < 3; ++i)
        cards.push_back(obj({{"id", i}, {"name", QStringLiteral("Card %1").arg(i)}, {"price", 1.25 * i}}));
    return obj({{"requestID", "abc"},
                {"status", true},
                {"curtime", 1700000000.0},
                {"params", obj({{"cards", AmfValue(cards)}, {"stamp", AmfValue::date(1.7e12)}})},
                {"method", "fetchSets"},
                {"service", "Mirabind"},
                {"errors", AmfValue::List{}}});
}

QByteArray sampleAnswer()
{
    return AmfWriter::answerPacket({{AmfWriter::resultTarget("/1"), "null", sampleEnvelope()}});
}

TEST(AmfCodec, AnswerPacketRoundTrips)
{
    const auto read = AmfReader::readPacket(sampleAnswer());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.version, 3);
    ASSERT_EQ(read.value.messages.size(), 1u);
    EXPECT_EQ(read.value.messages[0].targetUri, "/1/onResult");
    EXPECT_EQ(read.value.messages[0].responseUri, "null");
    // sampleEnvelope() builds the same contents afresh on each call, so this compares by value
    // with a second copy, not with the tree that was written.
    EXPECT_TRUE(read.value.messages[0].body == sampleEnvelope());
}

TEST(AmfCodec, ReadsVersionZeroAndTheUnknownLength)
{
    // A stock gateway's answer: version 0, body length "unknown", an AMF0 object.
    const QByteArray packet = hex("00 00 00 00 00 01 00 0B 2F 31 2F 6F 6E 52 65 73 75 6C 74 00 04 6E 75 6C 6C"
                                  "FF FF FF FF 03 00 06 73 74 61 74 75 73 01 01 00 00 09");
    // FF FF FF FF takes the place of the body length, so the object's own end mark, 00 00 09, has
    // to show where the body stops.
    const auto read = AmfReader::readPacket(packet);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.version, 0);
    EXPECT_TRUE(read.value.messages.at(0).body == obj({{"status", true}}));
}

TEST(AmfCodec, TruncatedAtEveryOffsetIsAnError)
{
    // The counts and lengths at the front promise bytes that a cut takes away, so no prefix may
    // pass as a shorter packet. n stops one short of the full size, which is valid.
    for (const QByteArray &packet : {sampleAnswer(), sampleRequest()}) {
        for (qsizetype n = 0; n < packet.size(); ++n) {
            const auto read = AmfReader::readPacket(QByteArrayView(packet).first(n));
            EXPECT_FALSE(read.ok()) << "cut at " << n;
        }
    }
}

struct MalformedCase
{
    const char *name;
    QByteArray bytes;
    bool amf0 = false;
};

TEST(AmfCodec, MalformedInputIsAnErrorValue)
{
    // Each 09 03 01 opens a list of one element with no named members. After 1000 of them a null
    // completes the innermost list, so the input is well formed and its depth is the one thing to
    // reject.
    QByteArray deep;
    for (int i = 0; i < 1000; ++i)
        deep += hex("09 03 01");
    deep += hex("01");
    QByteArray deep0;
    for (int i = 0; i < 1000; ++i)
        deep0 += hex("0A 00 00 00 01");
    deep0 += hex("05");
    // Some rows claim far more than they hold: 0A BF FF FF F3 announces 0xFFFFFF sealed names with
    // a single byte after it. The self-referencing objects point at index 0 while that object is
    // still being read, so accepting them would make a cycle. In 0A 05 the traits index is 1 with
    // no traits read yet, and 07 sets the externalizable bit.
    const std::vector<MalformedCase> cases = {
        {"AMF0 unknown marker", hex("12"), true},
        {"AMF0 movie clip", hex("04"), true},
        {"AMF0 record set", hex("0E"), true},
        {"AMF0 stray object end", hex("09"), true},
        {"AMF0 string past the end", hex("02 00 05 61"), true},
        {"AMF0 long string past the end", hex("0C 7F FF FF FF 61"), true},
        {"AMF0 strict array count past the end", hex("0A FF FF FF FF 05"), true},
        {"AMF0 object without end", hex("03 00 01 61 05"), true},
        {"AMF0 object with a bad end", hex("03 00 00 05"), true},
        {"AMF0 reference out of range", hex("07 00 05"), true},
        {"AMF0 object referencing itself", hex("03 00 01 61 07 00 00 00 00 09"), true},
        {"AMF0 nested too deep", deep0, true},
        {"AMF3 unknown marker", hex("12")},
        {"AMF3 dictionary", hex("11 03 00")},
        {"AMF3 truncated U29", hex("04 FF FF")},
        {"AMF3 string past the end", hex("06 07 61")},
        {"AMF3 string reference out of range", hex("06 02")},
        {"AMF3 object reference out of range", hex("0A 02")},
        {"AMF3 traits reference out of range", hex("0A 05")},
        {"AMF3 externalizable object", hex("0A 07 01")},
        {"AMF3 object referencing itself", hex("0A 0B 01 03 61 0A 00 01")},
        {"AMF3 array count past the end", hex("09 FF FF FF FF 01")},
        {"AMF3 sealed member count past the end", hex("0A BF FF FF F3 01")},
        {"AMF3 byte array past the end", hex("0C 09 01")},
        {"AMF3 vector count past the end", hex("0F FF FF FF FF 00")},
        {"AMF3 nested too deep", deep},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = c.amf0 ? AmfReader::readAmf0(c.bytes) : AmfReader::readAmf3(c.bytes);
        EXPECT_FALSE(read.ok());
        // A failed read must not hand out a partial value, even when elements were read before the
        // error.
        EXPECT_TRUE(read.value.isUndefined());
    }
}

TEST(AmfCodec, MalformedPacketFraming)
{
    // The first two bytes are the version, and those of the HTML page, 3C 68, are neither 0 nor 3.
    // The two rows past the end announce nine bytes and have one. The last row declares a body of
    // two bytes, yet a string marker and its length already take three.
    const std::vector<MalformedCase> cases = {
        {"empty", QByteArray()},
        {"an HTML page", QByteArray("<html><body>Fatal error</body></html>")},
        {"version 1", hex("00 01 00 00 00 00")},
        {"header value past the end", hex("00 03 00 01 00 01 61 00 00 00 00 09 05")},
        {"body length past the end", hex("00 03 00 00 00 01 00 01 61 00 01 62 00 00 00 09 05")},
        {"body shorter than its value", hex("00 03 00 00 00 01 00 01 61 00 01 62 00 00 00 02 02 00 05")},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AmfReader::readPacket(c.bytes).ok());
    }
}

TEST(AmfCodec, ManyReferencesToOneObjectStayShared)
{
    // A list whose elements all reference one large list: reading and converting stay linear.
    const int count = 0x1FFF;
    // FF 7F is 0x3FFF, a count of 0x1FFF with the inline bit, and A0 01 is 0x1001, a count of
    // 0x800. The outer list is object 0 and the inner one object 1, which 09 02 refers to below.
    QByteArray bytes = hex("09 FF 7F 01 09 A0 01 01");
    bytes += QByteArray(0x800, '\x01');
    // Starts at 1 because the first element is the inline list itself.
    for (int i = 1; i < count; ++i)
        bytes += hex("09 02");
    const auto read = AmfReader::readAmf3(bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.value.toList().size(), std::size_t(count));
    // Equal identity shows one list behind both places, not two equal copies.
    EXPECT_EQ(read.value.toList().back().identity(), read.value.toList().front().identity());
    // Expanding each reference would make 8191 * 2048, almost 16.8 million elements.
    const QVariantList converted = read.value.toVariant().toList();
    ASSERT_EQ(converted.size(), count);
    EXPECT_EQ(converted.back().toList().size(), 0x800);
}

TEST(AmfCodec, ObjectsOfDifferentShapesNeverShareTraits)
{
    // Names may hold NUL; the traits of {"a\0b"} and {"a", "b"} must stay apart.
    const QString joined = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // With a lookup key made by joining names with NUL, the first two shapes would look alike, and
    // the second object would lose a member. The empty name is a further trap: in AMF3 it ends the
    // dynamic members, so it can travel as a sealed name but not as a dynamic one.
    const AmfValue list(AmfValue::List{obj({{joined, 1}}), obj({{"a", 1}, {"b", 2}}), obj({{"", 3}})});
    const auto read = AmfReader::readAmf3(amf3(list, AmfWriter::References::On));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_TRUE(read.value == list);
}

TEST(AmfCodec, VariantConversions)
{
    const QVariantMap in{{"i", 5},
                         {"d", 2.5},
                         {"s", "x"},
                         {"b", true},
                         {"n", QVariant::fromValue(nullptr)},
                         {"l", QVariantList{1, "a"}},
                         {"bytes", QByteArray("\x01")},
                         {"when", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC)}};
    const AmfValue value = AmfValue::fromVariant(in);
    // Types are checked apart because QVariant compares numbers by value across types, so the map
    // comparison below could miss an integer that had become a double.
    EXPECT_EQ(value.value(u"i").type(), AmfValue::Type::Integer);
    EXPECT_EQ(value.value(u"d").type(), AmfValue::Type::Double);
    EXPECT_EQ(value.value(u"bytes").type(), AmfValue::Type::ByteArray);
    EXPECT_EQ(value.value(u"when").type(), AmfValue::Type::Date);
    EXPECT_EQ(value.toVariant().toMap(), in);
    // Dates out of range (they come from the wire) convert to an invalid date.
    EXPECT_FALSE(AmfValue::date(2.2e159).toVariant().toDateTime().isValid());
    // NaN fails every ordered comparison, so a check for "too small or too large" would let it
    // through, and casting it to an integer is undefined in C++.
    EXPECT_FALSE(AmfValue::date(std::nan("")).toVariant().toDateTime().isValid());
    // A value without an AMF form keeps its place as undefined.
    const AmfValue list = AmfValue::fromVariant(QVariantList{QVariant::fromValue(QSize(1, 1)), 1});
    // Dropping the QSize would shift the 1 to index 0, so the list must still have two elements.
    ASSERT_EQ(list.toList().size(), 2u);
    EXPECT_TRUE(list.toList()[0].isUndefined());
}

} // namespace
