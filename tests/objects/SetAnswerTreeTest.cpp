// A set answer is applied from the AMF tree it arrived as; the records, events and files it
// leaves must be those its Qt values leave.
#include "CatalogueFixture.h"

#include "network/AMFLoaderEvent.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"

#include <QRegularExpression>

#include <cmath>

namespace {

AmfValue tree(const QVariant &value)
{
    return AmfValue::fromVariant(value);
}

// 17 significant digits tell any two different doubles apart, so a rounding difference between the
// runs would show in the lines.
QString text(double v)
{
    return std::isnan(v) ? QStringLiteral("NaN") : QString::number(v, 'g', 17);
}

} // namespace

// Applies one answer twice, as a tree and as Qt values, each time to a freshly loaded store, and
// compares what is left as lines of text. Comparing text makes a failure readable and covers
// events, files and records in one go.
class SetAnswerTree : public CatalogueFixture
{
protected:
    // Everything the answer leaves behind, as lines of text.
    QStringList applyAndDescribe(const AnswerValue &params)
    {
        events.clear();
        writes.clear();
        // The old store goes before the series is loaded anew, so nothing from an earlier run can
        // leak into this one.
        store.reset();
        // Sets 10 and 11 are the ones known to the store; an answer about set 77 therefore meets
        // no record.
        loadSeries({rows::series(90, 1, 1700000000, {10, 11})});
        store->setWriteInterval(1);
        auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED);
        event->params = params;
        // Cleared a second time because loading the series may have raised events of its own, and
        // just those of the answer count.
        events.clear();
        store->onSetsAnswer(event);
        // Files may still be on their way when onSetsAnswer() returns. Without this wait the list
        // of writes could be cut short at a different place in each run.
        EXPECT_TRUE(testsupport::waitFor([&] { return !store->isWriting(); }));

        QStringList lines = events;
        for (const QVariantMap &write : std::as_const(writes))
            lines << write.value("filename").toString().section('/', -1) + " " + write.value("filedata").toString();
        for (TeskSeries *series : store->getSeries(1)) {
            for (const TeskSet *set : series->sets())
                lines << QStringLiteral("set %1 %2 %3 %4 %5").arg(text(set->id), set->name, set->name_jp, text(set->card_count), set->logo_url);
        }
        // Probes the ids the test rows use: set 10 has cards from 10001 and variants from 10501. A
        // row with an id outside this pattern would go unnoticed.
        for (const qint64 setID : {10, 11}) {
            for (const qint64 n : {1, 2, 3, 501, 502}) {
                const TeskCard *card = store->fetchCard(double(setID * 1000 + n));
                if (!card)
                    continue;
                QStringList variants;
                for (const TeskCard *variant : card->variants())
                    variants << text(variant->id);
                // A null thumb_url is written as "-", so that it differs from an empty one. The
                // first arg() call fills %1 to %9, the second the remaining %10 and %11.
                lines << QStringLiteral("card %1 [%2] [%3] [%4] %5 [%6] %7 %8 %9 set %10 variants %11")
                             .arg(text(card->id), card->name, card->card_number_prefix, card->card_number, text(card->rarity),
                                  card->description, card->thumb_url.isNull() ? "-" : card->thumb_url, card->image_url,
                                  card->image_large_url)
                             .arg(card->set() ? text(card->set()->id) : "-", variants.join(','));
            }
        }
        return lines;
    }

    void expectSameAsQtValues(const char *what, const AmfValue &params)
    {
        const QStringList fromTree = applyAndDescribe(AnswerValue(params));
        const QStringList fromValues = applyAndDescribe(params.toVariant());
        EXPECT_EQ(fromTree, fromValues) << what;
    }
};

TEST_F(SetAnswerTree, LeavesWhatItsQtValuesLeave)
{
    // Row 11003 has a number for its name and texts for its id, rarity and has_image. Variant
    // 11501 names its parent by text, and 11502 names a parent 99 that is not among the cards.
    QVariantMap oddCards = rows::setResult(11, 2);
    QVariantList cards = oddCards.value("cards").toList();
    cards.append(QVariantMap{{"id", "11003"}, {"name", 7}, {"card_number", "012"}, {"rarity", "3"}, {"has_image", "0"}});
    // toList() gave a copy, so the longer list has to be put back.
    oddCards.insert("cards", cards);
    oddCards.insert("variants", QVariantList{QVariantMap{{"id", 11501}, {"parent_card", "11001"}, {"has_image", true}},
                                             QVariantMap{{"id", 11502}, {"parent_card", 99}}});

    // Covers regular answers as well as broken ones: lists that are maps or texts, entries that
    // are numbers or nothing, and names given twice. None has an expected result here; the two
    // runs must merely match.
    const struct
    {
        const char *what;
        AmfValue params;
    } cases[] = {
        {"two sets with variants", tree(QVariantMap{{"sets", QVariantList{rows::setResult(10, 3, 2), rows::setResult(11, 2, 1)}}})},
        {"loose rows", tree(QVariantMap{{"sets", QVariantList{oddCards}}})},
        {"a result as JSON text", tree(QVariantMap{{"sets", QVariantList{QString::fromUtf8(JsonText::serialize(rows::setResult(10, 2, 1)))}}})},
        {"one set", tree(QVariantMap{{"set", rows::setResult(11, 1)}})},
        {"sets that are no list", tree(QVariantMap{{"sets", QVariantMap{{"a", rows::setResult(10, 1)}}}})},
        {"cards that are a text", tree(QVariantMap{{"sets", QVariantList{QVariantMap{{"set", rows::set(10)}, {"cards", "ab"}}}}})},
        {"unknown and broken results", tree(QVariantMap{{"sets", QVariantList{rows::setResult(77, 1), QVariantMap{{"set", 10}}, 5, QVariant()}}})},
        {"undefined members", AmfValue::map({{"sets", AmfValue(AmfValue::List{AmfValue::map({{"set", tree(rows::set(10))},
                                                                                              {"cards", AmfValue()},
                                                                                              {"variants", AmfValue()}})})}})},
        {"the first of two equal names", AmfValue::map({{"sets", AmfValue(AmfValue::List{AmfValue::map({
                                                                     {"set", tree(rows::set(10))},
                                                                     {"cards", tree(QVariantList{rows::card(10001)})},
                                                                     {"cards", tree(QVariantList{rows::card(10002)})},
                                                                 })})}})},
        {"no params", AmfValue()},
    };
    for (const auto &c : cases)
        expectSameAsQtValues(c.what, c.params);
}

TEST_F(SetAnswerTree, BuildsTheRecordsFromTheTree)
{
    // The comparison above would also pass if both runs left nothing behind. This test therefore
    // states what a good answer with three cards and two variants must leave.
    const QStringList lines = applyAndDescribe(AnswerValue(tree(QVariantMap{{"sets", QVariantList{rows::setResult(10, 3, 2)}}})));
    EXPECT_TRUE(lines.contains("set_loaded:10"));
    // Exactly one write for the set: none would mean a lost file, two a needless repetition.
    EXPECT_TRUE(lines.filter(QRegularExpression("^10\\.json \\{")).size() == 1) << lines.join('\n').toStdString();
    // Checks the fields and both links: card 10001 belongs to set 10 and lists variant 10501 as
    // its own.
    EXPECT_EQ(lines.filter(QRegularExpression("^card 10001 \\[Card 10001\\] \\[SV\\] \\[1\\] 1 \\[A card\\] .* set 10 variants 10501$")).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^card ")).size(), 5) << "three cards and two variants";
}
