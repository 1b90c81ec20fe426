/*
 * Checks that three ways to go through a member's list agree: list() returns the rows, forEach()
 * visits them and count() tells their number. The same content is offered as JSON read in place,
 * as Qt values and as an AMF tree, so the kind of source may not change the result.
 */
#include "objects/Row.h"

#include "core/JsonText.h"
#include "network/amf/AmfValue.h"

#include <gtest/gtest.h>

namespace {
// Reduces rows to their ids, so that order and content can be compared as plain lists.
QList<double> idsOf(const QList<Row> &rows)
{
    QList<double> ids;
    for (const Row &row : rows)
        ids.append(row.number(QLatin1StringView("id")));
    return ids;
}
} // namespace

// Walking a member's list gives the rows list() gives, in order, for every kind of member and
// every source; the count says how many that is.
TEST(Row, WalkingAListGivesWhatTheListGives)
{
    // "cards" holds a bare 7 among its objects. It must be kept as a row in its place, not
    // dropped.
    const QByteArray text =
        R"({"cards":[{"id":1},{"id":"2"},7,{"id":3}],"none":[],"text":"ab","number":4,"map":{"id":1},"null":null})";
    const JsonText::Document document(text);
    ASSERT_TRUE(document.ok());
    const QVariant values = document.root().toVariant();
    // Written out by hand, so it has to be kept in step with the JSON text above.
    const AmfValue tree = AmfValue::map({
        {"cards", AmfValue(AmfValue::List{AmfValue::map({{"id", 1}}), AmfValue::map({{"id", "2"}}), 7,
                                          AmfValue::map({{"id", 3}})})},
        {"none", AmfValue(AmfValue::List{})},
        {"text", "ab"},
        {"number", 4},
        {"map", AmfValue::map({{"id", 1}})},
        {"null", AmfValue::null()},
    });
    const struct
    {
        const char *what;
        Row row;
    } sources[] = {{"in place", Row(document.root())}, {"Qt values", Row(values)}, {"tree", Row(tree)}};
    for (const auto &source : sources) {
        for (const char *key : {"cards", "none", "text", "number", "map", "null", "missing"}) {
            const QLatin1StringView name(key);
            const QList<Row> listed = source.row.list(name);
            QList<Row> walked;
            source.row.forEach(name, [&](const Row &row) { walked.append(row); });
            EXPECT_EQ(source.row.count(name), listed.size()) << source.what << " " << key;
            // Has to stop the test on a difference, because the loop below indexes both lists by
            // the same i.
            ASSERT_EQ(walked.size(), listed.size()) << source.what << " " << key;
            EXPECT_EQ(idsOf(walked), idsOf(listed)) << source.what << " " << key;
            for (qsizetype i = 0; i < walked.size(); ++i)
                EXPECT_EQ(walked[i].isObject(), listed[i].isObject()) << source.what << " " << key << " " << i;
        }
        // The fixed number guards against three ways that agree on a wrong count; the 7 is one of
        // the four.
        EXPECT_EQ(source.row.count(QLatin1StringView("cards")), 4) << source.what;
    }
}
