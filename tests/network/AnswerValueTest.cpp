/*
 * Checks that an answer reads the same whether it is held as an AmfValue tree or as Qt values. The
 * first test runs a table of trees against a list of keys, with the tree's own toVariant() result
 * as the expected one. The second replaces the content of one AnswerValue and looks for leftovers.
 * The third builds an AMFLoaderEvent by each route and asserts that they agree, not particular
 * outcomes.
 */
#include "network/AMFLoaderEvent.h"
#include "network/AnswerValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Trees of the shapes answers take, odd ones included.
struct TreeCase
{
    const char *what;
    AmfValue tree;
};

std::vector<TreeCase> trees()
{
    // Equal names matter because a QVariantMap holds one value per key: the lookup in the tree
    // must pick the same member as the conversion. The undefined and null members are present,
    // unlike a missing one.
    return {
        {"undefined", AmfValue()},
        {"null", AmfValue::null()},
        {"a text", "sets"},
        {"a list", AmfValue(AmfValue::List{1, "two"})},
        {"an empty map", AmfValue::map({})},
        {"a map", AmfValue::map({{"sessionid", "abc"}, {"user", AmfValue::map({{"id", 3}})}, {"logout", 0}})},
        {"undefined and null members", AmfValue::map({{"user", AmfValue()}, {"logout", AmfValue::null()}})},
        {"the first of two equal names", AmfValue::map({{"sessionid", "first"}, {"sessionid", "second"}})},
        {"a typed object", AmfValue::map({{"sessionid", 7}}, "SessionVO")},
        {"a shared member", [] {
             // The lambda gives the map a name, so that both members are made from one value and
             // not from two equal ones.
             const AmfValue shared = AmfValue::map({{"id", 1}});
             return AmfValue::map({{"user", shared}, {"collection", shared}});
         }()},
    };
}

const QString keys[] = {"sessionid", "user", "collection", "logout", "missing", ""};

} // namespace

TEST(AnswerValue, ReadsATreeAsItsQtValues)
{
    for (const TreeCase &c : trees()) {
        // toMap() of a text, a list or null is an empty map, so for those trees the keys are
        // expected to be missing.
        const QVariant qt = c.tree.toVariant();
        const AnswerValue answer(c.tree);
        ASSERT_NE(answer.tree(), nullptr) << c.what;
        EXPECT_EQ(answer.isValid(), qt.isValid()) << c.what;
        // This pass has to come before toVariant() below, while the answer still reads from the
        // tree. Afterwards the same keys go through the Qt form.
        for (const QString &key : keys) {
            EXPECT_EQ(answer.value(key), qt.toMap().value(key)) << c.what << " " << qPrintable(key);
            EXPECT_EQ(answer.value(key).isValid(), qt.toMap().value(key).isValid()) << c.what << " " << qPrintable(key);
            // A member holding undefined is there all the same, so presence is checked apart from
            // the value.
            EXPECT_EQ(answer.contains(key), qt.toMap().contains(key)) << c.what << " " << qPrintable(key);
            EXPECT_EQ(answer.member(key).toVariant(), qt.toMap().value(key)) << c.what << " " << qPrintable(key);
        }
        EXPECT_EQ(answer.toVariant(), qt) << c.what;
        EXPECT_EQ(answer.toMap(), qt.toMap()) << c.what;
        EXPECT_EQ(answer.toList(), qt.toList()) << c.what;
        // Once its Qt form is made, readings come from it and still agree.
        for (const QString &key : keys)
            EXPECT_EQ(answer.value(key), qt.toMap().value(key)) << c.what << " " << qPrintable(key);
    }
}

TEST(AnswerValue, QtValuesAreKeptAsGiven)
{
    AnswerValue answer(QVariant(QVariantMap{{"logout", true}}));
    EXPECT_EQ(answer.tree(), nullptr);
    EXPECT_TRUE(answer.contains("logout"));
    EXPECT_EQ(answer.value("logout"), true);
    answer = AnswerValue(AmfValue::map({{"logout", false}}));
    ASSERT_NE(answer.tree(), nullptr);
    answer = QVariantList{1, 2};
    EXPECT_EQ(answer.tree(), nullptr) << "a value given later replaces the tree";
    EXPECT_EQ(answer.toList(), (QVariantList{1, 2}));
    // logout was in both earlier contents, so finding it here would mean that one of them is still
    // being read.
    EXPECT_FALSE(answer.contains("logout"));
    EXPECT_FALSE(AnswerValue().isValid());
}

// An outcome read from an answer's tree is the one read from the answer's Qt values.
TEST(AnswerValue, EnvelopesReadFromTreesAsFromQtValues)
{
    // Several rows give a field in an unusual type: requestID as 12, status as the text "0",
    // curtime as text, params as a list. Others leave fields out or have no map at all, so the
    // fallbacks must agree too.
    const struct
    {
        const char *what;
        AmfValue envelope;
    } cases[] = {
        {"a result", AmfValue::map({{"requestID", "r1"}, {"status", true}, {"curtime", 1700000000},
                                    {"params", AmfValue::map({{"sets", AmfValue(AmfValue::List{1, 2})}})},
                                    {"method", "fetchSets"}, {"service", "Mirabind"}, {"errors", AmfValue(AmfValue::List{})}})},
        {"a failure with errors", AmfValue::map({{"requestID", 12}, {"status", "0"}, {"curtime", "1700000000"},
                                                 {"params", AmfValue::map({{"logout", true}, {"message", "Signed out"}})},
                                                 {"errors", AmfValue(AmfValue::List{"Session expired", 3})}})},
        {"params naming the call", AmfValue::map({{"params", AmfValue::map({{"method", "login"}, {"service", "Users"}})},
                                                  {"method", "fetchSets"}, {"service", "Mirabind"}})},
        {"params that are no map", AmfValue::map({{"params", AmfValue(AmfValue::List{7})}, {"status", 1}})},
        {"null params and id", AmfValue::map({{"params", AmfValue::null()}, {"requestID", AmfValue::null()}})},
        {"no envelope", "just a text"},
        {"a list", AmfValue(AmfValue::List{AmfValue::map({{"requestID", "r2"}})})},
    };
    for (const auto &c : cases) {
        const AMFLoaderEvent fromTree(AMFLoaderEvent::ON_DATA_LOADED, AnswerValue(c.envelope));
        const AMFLoaderEvent fromValues(AMFLoaderEvent::ON_DATA_LOADED, c.envelope.toVariant());
        EXPECT_EQ(fromTree.requestID, fromValues.requestID) << c.what;
        EXPECT_EQ(fromTree.success, fromValues.success) << c.what;
        // NaN is not equal to itself, so a plain comparison would fail where both times are NaN.
        // That counts as agreement here.
        EXPECT_TRUE(fromTree.serverTime == fromValues.serverTime
                    || (std::isnan(fromTree.serverTime) && std::isnan(fromValues.serverTime)))
            << c.what;
        EXPECT_EQ(fromTree.methodCalled, fromValues.methodCalled) << c.what;
        EXPECT_EQ(fromTree.serviceCalled, fromValues.serviceCalled) << c.what;
        EXPECT_EQ(fromTree.message, fromValues.message) << c.what;
        EXPECT_EQ(fromTree.errors, fromValues.errors) << c.what;
        EXPECT_EQ(fromTree.errorString, fromValues.errorString) << c.what;
        EXPECT_EQ(fromTree.params.isValid(), fromValues.params.isValid()) << c.what;
        EXPECT_EQ(fromTree.params.toVariant(), fromValues.params.toVariant()) << c.what;
        EXPECT_EQ(fromTree.response(), fromValues.response()) << c.what;
    }
}
