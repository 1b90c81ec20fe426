/*
 * Checks the JSON reader and writer from both sides: text turned into Qt values by parse() and
 * back by serialize(), and text held by a Document and read member by member through Views. Failed
 * input is part of the contract: parse() then gives an invalid value, and a Document a root of
 * type Missing. The device cases state no expected values of their own; they read the same bytes
 * from a buffer, from a pipe without a size and from memory, and require the three to agree. The
 * Documents read from are locals that outlive the Views taken from them.
 */
#include "core/JsonText.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

TEST(JsonText, ReadsEveryKindOfValue)
{
    // The last number is 2^64 - 1, beyond the largest qint64, so it cannot come back as a LongLong
    // and is compared as a double below.
    const auto parsed = JsonText::parse(R"({"a":[1,-2,3.5,"x",true,null,{"b":{}}],"big":18446744073709551615})");
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    const QVariantMap map = parsed.value.toMap();
    const QVariantList list = map.value("a").toList();
    ASSERT_EQ(list.size(), 7);
    // A whole number that fits must arrive as an integer. As a double it would lose digits beyond
    // 2^53.
    EXPECT_EQ(list[0].metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(list[0].toLongLong(), 1);
    EXPECT_EQ(list[1].toLongLong(), -2);
    EXPECT_EQ(list[2].toDouble(), 3.5);
    EXPECT_EQ(list[3].toString(), "x");
    EXPECT_EQ(list[4].toBool(), true);
    EXPECT_TRUE(list[5].isNull());
    // isNull() holds for an invalid QVariant too, so the meta type is what proves that a null was
    // read.
    EXPECT_EQ(list[5].metaType().id(), QMetaType::Nullptr);
    // toMap() gives an empty map for other types as well, so the type is checked rather than the
    // content.
    EXPECT_EQ(list[6].toMap().value("b").metaType().id(), QMetaType::QVariantMap);
    EXPECT_EQ(map.value("big").toDouble(), 18446744073709551615.0);
}

TEST(JsonText, ALoneStringIsAValueAndRoundTrips)
{
    // The text is itself JSON with escapes of its own, so writing it as a JSON string has to
    // escape its quotes and backslashes a second time.
    const QString inner = QStringLiteral(R"({"set":{"setid":5},"cards":["é \"q\" \n"]})");
    const QByteArray written = JsonText::serialize(inner);
    EXPECT_TRUE(written.startsWith('"'));
    const auto parsed = JsonText::parse(written);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value.toString(), inner);
    // The first parse takes off one layer of escaping; what is left must still be the inner JSON
    // text, ready for a second parse.
    const auto again = JsonText::parse(parsed.value.toString().toUtf8());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value.toMap().value("cards").toList().value(0).toString(), "é \"q\" \n");
}

TEST(JsonText, BrokenTextIsAnErrorNotAValue)
{
    // The last text begins with a complete object. The x behind it must still fail the whole text,
    // so the reader may not stop at the first finished value.
    for (const char *text : {"", "{", "[1,2", "{\"a\":}", "nul", "{\"a\":1} x"}) {
        const auto parsed = JsonText::parse(QByteArray(text));
        EXPECT_FALSE(parsed.ok()) << text;
        // An invalid value keeps failure apart from a parsed null, which is valid and has the type
        // Nullptr.
        EXPECT_FALSE(parsed.value.isValid()) << text;
    }
}

TEST(JsonText, WritesObjectsListsAndNumbersCompactly)
{
    // QVariantMap sorts by key, so the output runs d, l, n, nan whatever the order here. JSON has
    // no NaN, which is why that member is written as null.
    const QVariantMap value{{"n", qint64(12)}, {"d", 0.5}, {"nan", std::nan("")}, {"l", QVariantList{1, "a"}}};
    EXPECT_EQ(JsonText::serialize(value), R"({"d":0.5,"l":[1,"a"],"n":12,"nan":null})");
    EXPECT_EQ(JsonText::serialize(QVariantList{}), "[]");
}

TEST(JsonText, ViewsReadMembersInPlace)
{
    const JsonText::Document document(R"({"set":{"setid":5},"cards":[{"id":1},{"id":"2"}],"n":null})");
    ASSERT_TRUE(document.ok());
    const JsonText::View root = document.root();
    EXPECT_TRUE(root.isObject());
    EXPECT_EQ(root.member(QLatin1StringView("set")).member(QLatin1StringView("setid")).toVariant().toLongLong(), 5);
    const QList<JsonText::View> cards = root.member(QLatin1StringView("cards")).items();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[1].member(QLatin1StringView("id")).toVariant(), QVariant(QString("2")));
    EXPECT_EQ(root.member(QLatin1StringView("n")).type(), JsonText::View::Type::Null);
    // A member holding null and an absent member are different answers: the one above is Null,
    // this one Missing, and Missing turns into an invalid QVariant.
    EXPECT_EQ(root.member(QLatin1StringView("gone")).type(), JsonText::View::Type::Missing);
    EXPECT_FALSE(root.member(QLatin1StringView("gone")).toVariant().isValid());
    // An object has members but no items, so items() gives an empty list here instead of the
    // member values.
    EXPECT_TRUE(root.member(QLatin1StringView("set")).items().isEmpty());
    EXPECT_EQ(root.toVariant().toMap().value("cards").toList().size(), 2);

    const JsonText::Document broken("{\"a\":");
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.root().type(), JsonText::View::Type::Missing);
}

TEST(JsonText, OnePassReadsTheFirstOfEachMemberInAnyOrder)
{
    const QLatin1StringView keys[] = {QLatin1StringView("a"), QLatin1StringView("b"), QLatin1StringView("c"),
                                      QLatin1StringView("d")};
    JsonText::View out[4];
    const JsonText::Document document(R"({"c":3,"x":0,"a":"one","a":"again","b":null})");
    ASSERT_TRUE(document.ok());
    // Results go by the position in keys, not by the order in the text: "c" is met first but lands
    // in out[2], "x" matches no key, and "d" is not there, so out[3] is Missing.
    document.root().members(keys, 4, out);
    EXPECT_EQ(out[0].toVariant(), QVariant(QString("one"))) << "the first of two like member() reads";
    EXPECT_EQ(out[0].toVariant(), document.root().member(QLatin1StringView("a")).toVariant());
    EXPECT_EQ(out[1].type(), JsonText::View::Type::Null);
    EXPECT_EQ(out[2].toVariant().toLongLong(), 3);
    EXPECT_EQ(out[3].type(), JsonText::View::Type::Missing);

    const JsonText::Document list("[1,2]");
    // The array still holds views from the object above, so a root that is no object must
    // overwrite all four places with Missing instead of leaving them alone.
    list.root().members(keys, 4, out);
    for (const JsonText::View &v : out)
        EXPECT_EQ(v.type(), JsonText::View::Type::Missing);
}

namespace {
// A device without a size that hands out a few bytes per read, as a pipe does.
class Trickle : public QIODevice
{
public:
    explicit Trickle(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    // For a sequential device QIODevice knows no total size, so a reader has to go on until
    // nothing more comes.
    bool isSequential() const override { return true; }

protected:
    // Gives at most 7 bytes a call: a text of 10 bytes comes as 7, then 3, then 0 at the end.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, 7, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Offset of the next byte to hand out. Bounding n by what remains keeps it from passing the
    // size of m_bytes.
    qint64 m_at = 0;
};
} // namespace

// A document read from a device holds what the same text read from memory holds: the whole
// rest of the device, with or without a known size, and an empty rest is an error.
TEST(JsonText, ADeviceIsReadToItsEnd)
{
    QByteArray large = "[";
    // Makes a text of 23897 bytes, which takes the pipe over 3400 portions of 7. The closing "end"
    // element shows whether the tail arrived.
    for (int i = 0; i < 5000; ++i)
        large += QByteArray::number(i) + ",";
    large += "\"end\"]";
    struct Case
    {
        const char *what;
        QByteArray text;
        qint64 skip;
    } cases[] = {
        {"an object", R"({"set":{"setid":5},"cards":[]})", 0},
        {"a lone string", R"("x")", 0},
        {"the rest after a position", R"(xx{"a":1})", 2},
        {"larger than one read", large, 0},
        {"broken", R"({"a":)", 0},
        {"empty", "", 0},
    };
    for (const Case &c : cases) {
        QByteArray bytes = c.text;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        // Reading has to start where the device stands: with skip 2, "xx" is passed over and
        // {"a":1} is the whole document.
        device.seek(c.skip);
        const JsonText::Document fromDevice(device);
        const JsonText::Document fromText(QByteArrayView(c.text).sliced(c.skip));
        EXPECT_EQ(fromDevice.ok(), fromText.ok()) << c.what;
        EXPECT_EQ(fromDevice.root().toVariant(), fromText.root().toVariant()) << c.what;
        // A pipe cannot seek, so it is given the text with the skipped bytes already cut off.
        Trickle pipe(c.text.sliced(c.skip));
        const JsonText::Document fromPipe(pipe);
        EXPECT_EQ(fromPipe.ok(), fromText.ok()) << c.what;
        EXPECT_EQ(fromPipe.root().toVariant(), fromText.root().toVariant()) << c.what;
    }
    EXPECT_FALSE(JsonText::Document(QByteArrayView()).ok());
}

TEST(JsonText, WalkingAnArrayVisitsEachElementInOrder)
{
    const JsonText::Document document(R"({"a":[1,"two",{"x":3},[4]],"o":{"k":1},"s":"text"})");
    ASSERT_TRUE(document.ok());
    QList<QVariant> seen;
    document.root().member(QLatin1StringView("a")).forEachItem([&](const JsonText::View &item) { seen.append(item.toVariant()); });
    EXPECT_EQ(seen, document.root().member(QLatin1StringView("a")).toVariant().toList());
    // An object's members and a text's characters are not elements, so walking them makes no
    // visit, just as for an absent member.
    for (const char *key : {"o", "s", "missing"}) {
        int visits = 0;
        document.root().member(QLatin1StringView(key)).forEachItem([&](const JsonText::View &) { ++visits; });
        EXPECT_EQ(visits, 0) << key;
    }
}
