// The card rows on the real window: the collect check in step with the card across rows and
// after a row is given another card, and which taps open a card.
#include "ScreensFixture.h"

#include "core/ViewFactory.h"
#include "objects/TeskCard.h"
#include "objects/TeskSeries.h"
#include "ui/renderers/CardListSearchRenderer.h"
#include "ui/renderers/CardListTextRenderer.h"
#include "ui/renderers/CardListThumbRenderer.h"

#include <QTest>

namespace {

// The rows are placed by hand on the fixture's window and show two cards made here, so no
// catalogue has to load. The write counter is shared by both cards, which lets a test notice an
// extra write to either of them.
class CardRows : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        for (int i = 0; i < 2; ++i) {
            cards.push_back(std::make_unique<TeskCard>(QVariantMap{
                {"id", 900001 + i}, {"name", QStringLiteral("Row Card %1").arg(i)}, {"card_number", QString::number(i)}}));
            // Each update event of either card counts as one write, whether a tap or the test
            // itself caused it.
            cards.back()->addEventListener(TeskCard::COLLECTION_UPDATED, &context, [this](const Event &) { ++writes; });
        }
    }
    void TearDown() override
    {
        // The rows go first, while the window and the cards they show still exist.
        qDeleteAll(rows);
        rows.clear();
        ScreensFixture::TearDown();
    }
    template <typename T>
    T *row(const QString &view, qreal y)
    {
        auto *r = createView<T>(view, app);
        EXPECT_TRUE(r);
        r->setY(y);
        // Raised above the screen underneath, so that the taps reach the row.
        r->setZ(10);
        // Kept as the common base type, so that a test can loop over rows of different kinds and
        // TearDown can delete them all.
        rows << r;
        return r;
    }
    TeskCard *card(int i) { return cards[size_t(i)].get(); }

    std::vector<std::unique_ptr<TeskCard>> cards;
    QList<CardListRenderer *> rows;
    QObject context;
    int writes = 0;
};

} // namespace

// Three kinds of row share one card. The counter stays at one write per change, because a row that
// follows the card must move its check without setting the card again.
TEST_F(CardRows, EveryRowOfACardFollowsATickWithoutASecondWrite)
{
    auto *search = row<CardListSearchRenderer>("CardListSearchRendererView", 100);
    auto *text = row<CardListTextRenderer>("CardListTextRendererView", 300);
    auto *thumb = row<CardListThumbRenderer>("CardListThumbRendererView", 500);
    for (CardListRenderer *r : rows)
        r->setRowData(QVariant::fromValue<QObject *>(card(0)));
    settle();
    EXPECT_EQ(search->nameText(), "Row Card 0");
    EXPECT_EQ(thumb->nameText(), "#0 - Row Card 0");

    tap(text->btnCheck());
    EXPECT_TRUE(card(0)->in_collection());
    EXPECT_EQ(writes, 1);
    for (CardListRenderer *r : rows)
        EXPECT_TRUE(r->checkSelected()) << r->metaObject()->className();

    // A change made elsewhere (select all, the card detail) reaches every row, and none writes back.
    card(0)->setInCollection(false);
    // The second write is the call above. Had the three rows written back, the count would be
    // higher.
    EXPECT_EQ(writes, 2);
    for (CardListRenderer *r : rows)
        EXPECT_FALSE(r->checkSelected()) << r->metaObject()->className();

    tap(thumb->btnCheck());
    EXPECT_TRUE(card(0)->in_collection());
    EXPECT_TRUE(search->checkSelected());
    EXPECT_EQ(writes, 3);
}

TEST_F(CardRows, ARowGivenAnotherCardNeverWritesToIt)
{
    auto *a = row<CardListSearchRenderer>("CardListSearchRendererView", 100);
    auto *b = row<CardListSearchRenderer>("CardListSearchRendererView", 300);
    a->setRowData(QVariant::fromValue<QObject *>(card(0)));
    b->setRowData(QVariant::fromValue<QObject *>(card(0)));
    settle();
    tap(a->btnCheck());
    ASSERT_TRUE(card(0)->in_collection());

    // Recycled for the second card: the check shows that card and writes nothing.
    a->setRowData(QVariant::fromValue<QObject *>(card(1)));
    settle();
    EXPECT_FALSE(a->checkSelected());
    EXPECT_FALSE(card(1)->in_collection());
    // Still the one write of the tap, so moving the check to the new card's state was not taken
    // for a tap.
    EXPECT_EQ(writes, 1);
    card(0)->setInCollection(false);
    EXPECT_FALSE(a->checkSelected());
    EXPECT_FALSE(b->checkSelected());
    card(1)->setInCollection(true);
    EXPECT_TRUE(a->checkSelected());
    EXPECT_FALSE(b->checkSelected());
    EXPECT_FALSE(card(0)->in_collection());

    // Given the card it already shows, after it was drawn: the check still drives the card.
    a->setRowData(QVariant::fromValue<QObject *>(card(1)));
    settle();
    // Card 1 was ticked before, so the tap must untick it. A row that lost its link when given the
    // same card again would leave it ticked.
    tap(a->btnCheck());
    EXPECT_FALSE(card(1)->in_collection());
    EXPECT_FALSE(card(0)->in_collection());
}

TEST_F(CardRows, ARowWithoutACardShowsNothingAndWritesNothing)
{
    auto *a = row<CardListSearchRenderer>("CardListSearchRendererView", 100);
    a->setRowData(QVariant::fromValue<QObject *>(card(0)));
    settle();
    // Ticked beforehand, so a check left over from this card would show up once the row has no
    // card.
    card(0)->setInCollection(true);
    // A series while the list switches row types.
    TeskSeries series({{"setid", 3}, {"name", "A series"}});
    a->setRowData(QVariant::fromValue<QObject *>(&series));
    settle();
    EXPECT_EQ(a->card(), nullptr);
    EXPECT_TRUE(a->nameText().isEmpty());
    EXPECT_TRUE(a->secondText().isEmpty());
    EXPECT_TRUE(a->picture().isEmpty());
    EXPECT_FALSE(a->checkSelected());
    const int before = writes;
    tap(a->btnCheck());
    card(0)->setInCollection(false);
    // The tap on the check of the empty row must add nothing. Unticking card 0 adds the one write.
    EXPECT_EQ(writes, before + 1) << "only the change made here";
    EXPECT_FALSE(card(1)->in_collection());
}

TEST_F(CardRows, TapsOnTheBodyOpenTheCardAndTapsOnTheCheckDoNot)
{
    auto *a = row<CardListSearchRenderer>("CardListSearchRendererView", 100);
    auto *b = row<CardListSearchRenderer>("CardListSearchRendererView", 300);
    a->setRowData(QVariant::fromValue<QObject *>(card(0)));
    b->setRowData(QVariant::fromValue<QObject *>(card(1)));
    settle();
    QList<QVariant> opened;
    // Collects what the row hands out when triggered, so the size of the list is the number of
    // cards opened so far.
    QObject::connect(a, &ListItemRenderer::triggered, &context, [&](const QVariant &item) { opened << item; });

    tap(a, {a->width() * 0.3, a->height() / 2});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(CardListRenderer::cardOf(opened.first()), card(0));

    // The check lies inside the row, yet its tap must tick the card without also triggering the
    // row.
    tap(a->btnCheck());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(card(0)->in_collection());

    // Pressed on one row, released on another or outside: nothing opens.
    const QPoint onA = a->mapToScene({a->width() * 0.3, a->height() / 2}).toPoint();
    const QPoint onB = b->mapToScene({b->width() * 0.3, b->height() / 2}).toPoint();
    // Press and release are sent separately, as tap does both at one point. The points are in
    // window coordinates, hence the mapping above.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, onB);
    settle();
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(onA.x(), 900));
    settle();
    EXPECT_EQ(opened.size(), 1);
}
