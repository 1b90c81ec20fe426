/*
 * Checks how loosely typed values become booleans, numbers and texts, and how card and set records
 * take their fields from rows of such values. The first tests write the expected results out as
 * tables over Qt values. The later ones use the Qt readings as the yardstick for two other
 * sources, JSON text read in place and AMF trees, so both sides of a comparison come from the code
 * under test. Each case carries a name or its own source text, which goes into the failure
 * message.
 */
#include "core/JsonText.h"
#include "network/Loose.h"
#include "objects/TeskCard.h"
#include "objects/TeskSet.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Equality in which NaN matches NaN. Plain == is false for NaN against itself, so an expected "no
// number" could not be checked with EXPECT_EQ. It does not tell 0 from -0, since those compare
// equal.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

// Truth and number are separate readings: the text "0" is truthy yet gives the number 0, and null
// gives 0 while a missing value gives NaN, though both are falsy. Hex text is read by its prefix,
// so "0x1A" is 1 * 16 + 10 = 26, but "012" stays decimal 12, where octal would give 10.
TEST(LooseReading, TruthAndNumbers)
{
    struct Case
    {
        const char *what;
        QVariant value;
        bool truthy;
        // NaN stands for "no number", which is why the check goes through same().
        double number;
    } cases[] = {
        {"missing", QVariant(), false, std::nan("")},
        {"null", QVariant::fromValue(nullptr), false, 0},
        {"false", false, false, 0},
        {"true", true, true, 1},
        {"zero", 0, false, 0},
        {"NaN", std::nan(""), false, std::nan("")},
        {"empty text", QString(""), false, 0},
        {"text 0 is truthy", QString("0"), true, 0},
        {"text with blanks", QString(" 12 "), true, 12},
        {"decimal text", QString("3.5"), true, 3.5},
        {"hex text", QString("0x1A"), true, 26},
        {"leading zero is not octal", QString("012"), true, 12},
        {"words are no number", QString("12px"), true, std::nan("")},
        {"inf is no number", QString("inf"), true, std::nan("")},
        {"a list is truthy", QVariantList{}, true, std::nan("")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Loose::truthy(c.value), c.truthy) << c.what;
        EXPECT_TRUE(same(Loose::toNumber(c.value), c.number)) << c.what << ": " << Loose::toNumber(c.value);
    }
    // Narrower than truthy(): the text "0" is truthy but does not equal one.
    EXPECT_TRUE(Loose::equalsOne("1"));
    EXPECT_TRUE(Loose::equalsOne(true));
    EXPECT_FALSE(Loose::equalsOne("0"));
    // A whole double is written without a decimal part, so an id that arrives as 12.0 gives the
    // same text as the integer 12.
    EXPECT_EQ(Loose::toText(12.0), "12");
    EXPECT_EQ(Loose::toText(std::nan("")), "NaN");
    // QString's == treats null and empty as equal, so this passes for either; the in-place test
    // below checks that the text is not null.
    EXPECT_EQ(Loose::toText(QVariant()), "");
}

// Members a row lacks give NaN for numbers and empty text for texts. A card number stays text: the
// number 5 becomes "5", and "012" keeps its leading zero, which a numeric field would lose.
TEST(LooseReading, CardRowsToFields)
{
    struct Case
    {
        const char *what;
        QVariantMap row;
        double id;
        QString prefix;
        QString number;
        double rarity;
        // Whether the record should have picture addresses. The truth of has_image decides: the
        // number 0 drops a thumb that is present, while the text "0" is truthy and keeps it.
        bool images;
    } cases[] = {
        {"numbers as text", {{"id", "17"}, {"card_number", 5}, {"rarity", "3"}, {"has_image", "1"}, {"thumb", "t"}},
         17, "", "5", 3, true},
        {"missing numbers", {{"name", "x"}, {"has_image", 1}, {"thumb", "t"}}, std::nan(""), "", "", std::nan(""), true},
        {"prefix kept", {{"id", 1}, {"card_number_prefix", "SV"}, {"card_number", "012"}}, 1, "SV", "012",
         std::nan(""), false},
        {"has_image false", {{"id", 2}, {"has_image", false}, {"thumb", "t"}}, 2, "", "", std::nan(""), false},
        {"has_image 0", {{"id", 3}, {"has_image", 0}, {"thumb", "t"}}, 3, "", "", std::nan(""), false},
        {"has_image text 0 is truthy", {{"id", 4}, {"has_image", "0"}, {"thumb", "t"}}, 4, "", "", std::nan(""), true},
    };
    for (const Case &c : cases) {
        const TeskCard card(c.row);
        EXPECT_TRUE(same(card.id, c.id)) << c.what;
        EXPECT_EQ(card.card_number_prefix, c.prefix) << c.what;
        // Needed beside the comparison above, which a null text would also pass: a missing prefix
        // must be empty but not null.
        EXPECT_FALSE(card.card_number_prefix.isNull()) << c.what;
        EXPECT_EQ(card.card_number, c.number) << c.what;
        EXPECT_TRUE(same(card.rarity, c.rarity)) << c.what;
        EXPECT_EQ(!card.thumb_url.isNull(), c.images) << c.what;
        // The two addresses are null together. No row here has an "image" member, so a card with
        // has_image set gets an image address that is empty but not null.
        EXPECT_EQ(card.thumb_url.isNull(), card.image_url.isNull()) << c.what;
    }
}

TEST(LooseReading, SetRowsToFields)
{
    const TeskSet plain({{"setid", "9"}, {"name", "Base"}, {"card_count", "70"}, {"date_released", 1600000000}});
    EXPECT_EQ(plain.id, 9);
    // Without a name_alt the plain name fills this field.
    EXPECT_EQ(plain.name_jp, "Base");
    EXPECT_EQ(plain.card_count, 70);
    // An absent count is NaN and not 0, so an unknown count stays distinct from a count of none.
    EXPECT_TRUE(std::isnan(plain.secret_count));
    EXPECT_EQ(plain.logo_url, "");
    EXPECT_EQ(plain.symbol_url, "");
    EXPECT_EQ(plain.accent_color, 0u);
    EXPECT_EQ(plain.language, 1);

    const TeskSet named({{"setid", 10}, {"name", "Base"}, {"name_alt", "ベース"}, {"image_logo", "https://x/l.png"}});
    EXPECT_EQ(named.name_jp, "ベース");
    EXPECT_EQ(named.logo_url, "https://x/l.png");
    // An empty name_alt counts as absent. Testing only for the member's presence would leave this
    // set without a name.
    const TeskSet emptyAlt({{"setid", 11}, {"name", "Base"}, {"name_alt", ""}});
    EXPECT_EQ(emptyAlt.name_jp, "Base");
}

// Cache files are read in place; every reading must give what the reader's Qt values give.
TEST(LooseReading, InPlaceReadingsMatchTheQtValues)
{
    // The long integers sit at limits: 18446744073709551615 is 2^64 - 1, too large for a signed
    // 64-bit integer, and 9007199254740993 is 2^53 + 1, which a double can't hold. Both paths must
    // round them alike. Entries with inner quotes are JSON strings, so "\"0\"" is the text 0 and
    // not the number.
    const char *const texts[] = {
        "null", "true", "false", "0", "-0", "12", "3.5", "-7.25", "1e21", "18446744073709551615",
        "9007199254740993", "\"\"", "\"0\"", "\" 12 \"", "\"0x1A\"", "\"12px\"", "\"inf\"", "\"Infinity\"",
        "\"ベース\"", "[]", "[1]", "[\"7\"]", "{}", "{\"a\":1}",
    };
    for (const char *text : texts) {
        // Kept in a named variable so that the bytes outlive the document and the view that read
        // them in place.
        const QByteArray wrapped = QByteArray("{\"v\":") + text + "}";
        const JsonText::Document document(wrapped);
        ASSERT_TRUE(document.ok()) << text;
        const JsonText::View view = document.root().member(QLatin1StringView("v"));
        const QVariant value = JsonText::parse(wrapped).value.toMap().value("v");
        EXPECT_EQ(Loose::truthy(view), Loose::truthy(value)) << text;
        EXPECT_TRUE(same(Loose::toNumber(view), Loose::toNumber(value))) << text;
        EXPECT_EQ(Loose::toText(view), Loose::toText(value)) << text;
        // Compared on its own because == can't tell a null text from an empty one.
        EXPECT_EQ(Loose::toText(view).isNull(), Loose::toText(value).isNull()) << text;
    }
    // A member the object does not have must read like an invalid QVariant: falsy, NaN, and a text
    // that is empty but not null.
    const JsonText::Document empty("{}");
    const JsonText::View missing = empty.root().member(QLatin1StringView("v"));
    EXPECT_EQ(Loose::truthy(missing), Loose::truthy(QVariant()));
    EXPECT_TRUE(same(Loose::toNumber(missing), Loose::toNumber(QVariant())));
    EXPECT_EQ(Loose::toText(missing), Loose::toText(QVariant()));
    EXPECT_FALSE(Loose::toText(missing).isNull());
}

TEST(LooseReading, CardRowsReadInPlaceAsFromQtValues)
{
    // The rows vary the order of members, leave some out, add ones such as "extra" and give types
    // a field does not expect, for example a list as name or a map as card_number. The fourth row
    // runs from has_image and the pictures back to the id, so a reader relying on one order would
    // fail it.
    const char *const rows[] = {
        R"({"id":"17","card_number":5,"rarity":"3","has_image":"1","thumb":"t","image":"i","image_full":"f"})",
        R"({"name":"x","has_image":1,"thumb":"t"})",
        R"({"has_image":"0","thumb":7,"image":null,"image_full":true,"description":"","id":4})",
        R"({"image_full":"f","image":"i","thumb":"t","has_image":true,"description":"d","rarity":2,"card_number":"012","card_number_prefix":"SV","name":"n","id":9})",
        R"({"id":1.5,"name":["a"],"card_number_prefix":null,"has_image":false,"thumb":"t"})",
        R"({"id":null,"rarity":"12px","card_number":{"a":1},"extra":1,"parent_card":3})",
    };
    for (const char *text : rows) {
        const JsonText::Document document{QByteArrayView(text)};
        ASSERT_TRUE(document.ok()) << text;
        const TeskCard inPlace{Row(document.root())};
        const TeskCard fromValues(JsonText::parse(text).value.toMap());
        EXPECT_TRUE(same(inPlace.id, fromValues.id)) << text;
        EXPECT_EQ(inPlace.name, fromValues.name) << text;
        EXPECT_EQ(inPlace.card_number_prefix, fromValues.card_number_prefix) << text;
        EXPECT_EQ(inPlace.card_number, fromValues.card_number) << text;
        EXPECT_TRUE(same(inPlace.rarity, fromValues.rarity)) << text;
        EXPECT_EQ(inPlace.description, fromValues.description) << text;
        // Each address is compared for text and for nullness, since a null address marks a card
        // without images.
        for (const auto &[a, b] : {std::pair{inPlace.thumb_url, fromValues.thumb_url},
                                   std::pair{inPlace.image_url, fromValues.image_url},
                                   std::pair{inPlace.image_large_url, fromValues.image_large_url}}) {
            EXPECT_EQ(a, b) << text;
            EXPECT_EQ(a.isNull(), b.isNull()) << text;
        }
    }
}

// Answers are read from their AMF tree; every reading must give what the tree's Qt values give.
TEST(LooseReading, TreeReadingsMatchTheQtValues)
{
    // The tree has kinds JSON lacks: undefined, dates, byte strings, and integers kept apart from
    // doubles. The date of 1e300 milliseconds lies far beyond the 64-bit count a Qt date can hold,
    // so both readings must agree on an unusable date too.
    const struct
    {
        const char *what;
        AmfValue value;
    } cases[] = {
        {"undefined", AmfValue()},
        {"null", AmfValue::null()},
        {"true", true},
        {"false", false},
        {"integer 0", 0},
        {"integer", 12},
        {"negative integer", -7},
        {"integer beyond 32 bits", qint64(1) << 40},
        {"integer beyond doubles", qint64(9007199254740993)},
        {"double 0", 0.0},
        {"double -0", -0.0},
        {"double", 3.5},
        {"NaN", std::nan("")},
        {"infinity", HUGE_VAL},
        {"large double", 1e21},
        {"empty text", ""},
        {"text 0", "0"},
        {"text with blanks", " 12 "},
        {"hex text", "0x1A"},
        {"words", "12px"},
        {"inf text", "inf"},
        {"Infinity text", "Infinity"},
        {"Japanese text", "ベース"},
        {"date", AmfValue::date(1600000000000.0)},
        {"date out of range", AmfValue::date(1e300)},
        {"bytes", AmfValue::bytes("ab")},
        {"empty bytes", AmfValue::bytes(QByteArray())},
        {"empty list", AmfValue(AmfValue::List{})},
        {"list", AmfValue(AmfValue::List{"7"})},
        {"empty map", AmfValue::map({})},
        {"map", AmfValue::map({{"a", 1}})},
    };
    for (const auto &c : cases) {
        const QVariant value = c.value.toVariant();
        EXPECT_EQ(Loose::truthy(c.value), Loose::truthy(value)) << c.what;
        EXPECT_TRUE(same(Loose::toNumber(c.value), Loose::toNumber(value))) << c.what;
        EXPECT_EQ(Loose::toText(c.value), Loose::toText(value)) << c.what;
        EXPECT_EQ(Loose::toText(c.value).isNull(), Loose::toText(value).isNull()) << c.what;
    }
}

TEST(LooseReading, CardRowsReadFromTreesAsFromQtValues)
{
    // Goes from text to Qt values to a tree, so rows like those of the in-place test can be reused
    // without writing them as AMF.
    const auto fromText = [](const char *text) { return AmfValue::fromVariant(JsonText::parse(text).value); };
    const struct
    {
        const char *what;
        AmfValue row;
    } cases[] = {
        {"numbers as text", fromText(R"({"id":"17","card_number":5,"rarity":"3","has_image":"1","thumb":"t","image":"i","image_full":"f"})")},
        {"missing members", fromText(R"({"name":"x","has_image":1,"thumb":"t"})")},
        {"odd types", fromText(R"({"has_image":"0","thumb":7,"image":null,"image_full":true,"description":"","id":4})")},
        {"lists and maps", fromText(R"({"id":1.5,"name":["a"],"card_number":{"a":1},"has_image":false,"thumb":"t"})")},
        {"undefined members", AmfValue::map({{"id", AmfValue()}, {"name", AmfValue()}, {"has_image", true}, {"thumb", AmfValue()}})},
        {"the first of two equal names", AmfValue::map({{"id", 5}, {"name", "first"}, {"id", 6}, {"name", "second"}})},
        {"a typed object", AmfValue::map({{"id", 8}, {"card_number", 3}}, "CardVO")},
        {"dates and bytes", AmfValue::map({{"id", AmfValue::date(3)}, {"name", AmfValue::bytes("n")}, {"has_image", AmfValue::date(0)}})},
        {"not a map", AmfValue(AmfValue::List{1, 2})},
    };
    for (const auto &c : cases) {
        const TeskCard fromTree{Row(c.row)};
        // Both records are built through Row; only the source beneath differs, so a mismatch
        // points to the reading of the tree or to its conversion.
        const TeskCard fromValues{Row(c.row.toVariant())};
        EXPECT_TRUE(same(fromTree.id, fromValues.id)) << c.what;
        EXPECT_EQ(fromTree.name, fromValues.name) << c.what;
        EXPECT_EQ(fromTree.card_number_prefix, fromValues.card_number_prefix) << c.what;
        EXPECT_EQ(fromTree.card_number, fromValues.card_number) << c.what;
        EXPECT_TRUE(same(fromTree.rarity, fromValues.rarity)) << c.what;
        EXPECT_EQ(fromTree.description, fromValues.description) << c.what;
        for (const auto &[a, b] : {std::pair{fromTree.thumb_url, fromValues.thumb_url},
                                   std::pair{fromTree.image_url, fromValues.image_url},
                                   std::pair{fromTree.image_large_url, fromValues.image_large_url}}) {
            EXPECT_EQ(a, b) << c.what;
            EXPECT_EQ(a.isNull(), b.isNull()) << c.what;
        }
    }
    // The loop only shows that both paths agree on repeated names. This pins down which one wins:
    // the first, although a Qt map filled in order would end up with the last.
    const TeskCard first{Row(AmfValue::map({{"id", 5}, {"name", "first"}, {"name", "second"}}))};
    EXPECT_EQ(first.name, "first");
}
