#include "core/TextBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Texts made in one block read exactly as QString::fromUtf8 reads each of them alone.
TEST(TextBlock, ReadsEachTextAsFromUtf8Does)
{
    struct Case
    {
        const char *what;
        std::array<QByteArrayView, 4> texts;
    } cases[] = {
        {"plain", {QByteArrayView("Demo Card 17"), QByteArrayView("SV"), QByteArrayView("5"),
                   QByteArrayView("http://127.0.0.1/images/cards/17.png")}},
        {"Japanese and wide characters", {QByteArrayView("デモ カード"), QByteArrayView("a"),
                                          QByteArrayView("\xF0\x9F\x83\x8F joker"), QByteArrayView("é")}},
        {"a byte order mark as fromUtf8 takes it", {QByteArrayView("\xEF\xBB\xBF" "x"), QByteArrayView("y"), QByteArrayView(), QByteArrayView()}},
        {"bytes that are no UTF-8", {QByteArrayView("a\xFF" "b"), QByteArrayView("\xC3"), QByteArrayView("ok"), QByteArrayView()}},
        {"empty texts stay empty, not null", {QByteArrayView(""), QByteArrayView("x"), QByteArrayView(""),
                                              QByteArrayView("y")}},
        {"a lone text", {QByteArrayView(), QByteArrayView("only"), QByteArrayView(), QByteArrayView()}},
    };
    for (const Case &c : cases) {
        std::array<QString, 4> out;
        out[3] = QStringLiteral("untouched");
        TextBlock::fromUtf8(c.texts.data(), qsizetype(c.texts.size()), out.data());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (c.texts[i].isNull()) {
                EXPECT_EQ(out[i], i == 3 ? QStringLiteral("untouched") : QString()) << c.what << " " << i;
                EXPECT_EQ(out[i].isNull(), i != 3) << c.what << " " << i;
                continue;
            }
            const QString expected = QString::fromUtf8(c.texts[i]);
            EXPECT_EQ(out[i], expected) << c.what << " " << i;
            EXPECT_EQ(out[i].isNull(), expected.isNull()) << c.what << " " << i;
            // Ended by a null like any QString, for code that reads the characters as a C string.
            EXPECT_EQ(out[i].utf16()[out[i].size()], 0) << c.what << " " << i;
        }
    }
}

// More texts than one block takes are still each read, not written past the end of its table.
TEST(TextBlock, ManyTextsAreEachReadAsFromUtf8Does)
{
    std::vector<QByteArray> bytes;
    for (int i = 0; i < 40; ++i)
        bytes.push_back(QByteArray("text ") + QByteArray::number(i) + (i % 3 ? "" : " \xC3\xA9"));
    std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
    std::vector<QString> out(views.size());
    TextBlock::fromUtf8(views.data(), qsizetype(views.size()), out.data());
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(out[i], QString::fromUtf8(bytes[i])) << i;
}

// The texts share one block, yet each behaves as a text of its own: changing one leaves the
// others alone, and each lives on when the others are gone, in any order.
TEST(TextBlock, TextsLiveAndChangeOnTheirOwn)
{
    const std::array<QByteArrayView, 3> texts{QByteArrayView("first"), QByteArrayView("second"), QByteArrayView("third")};
    for (const std::array<int, 3> &order : {std::array<int, 3>{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}) {
        auto out = std::make_unique<std::array<QString, 3>>();
        TextBlock::fromUtf8(texts.data(), 3, out->data());
        QString kept = (*out)[size_t(order[2])];
        (*out)[size_t(order[0])].append(QStringLiteral(" changed"));
        (*out)[size_t(order[0])].prepend(u'>');
        EXPECT_EQ((*out)[size_t(order[1])], QString::fromUtf8(texts[size_t(order[1])]));
        EXPECT_EQ((*out)[size_t(order[0])], u'>' + QString::fromUtf8(texts[size_t(order[0])]) + " changed");
        out.reset();
        // The last one left owns the block alone: growing it in place must not matter to anyone.
        kept.append(QStringLiteral(" and more text than the block ever held"));
        kept[0] = u'T';
        QString expected = QString::fromUtf8(texts[size_t(order[2])]) + " and more text than the block ever held";
        expected[0] = u'T';
        EXPECT_EQ(kept, expected);
    }
}

// Texts are widened in chunks whose last one overlaps the one before: every length around the
// chunk sizes reads as fromUtf8 reads it, with a character that is not ASCII anywhere in it, and
// no text spills into its neighbour.
TEST(TextBlock, EveryLengthReadsAsFromUtf8Does)
{
    const QByteArray ascii = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (qsizetype length = 1; length <= 40; ++length) {
        const QByteArray plain = ascii.left(length);
        std::vector<QByteArray> wide;
        for (const qsizetype at : {qsizetype(0), length / 2, length - 1}) {
            QByteArray text = plain;
            text.replace(at, 1, "\xC3\xA9");
            wide.push_back(text);
        }
        for (const QByteArray &text : wide) {
            const std::array<QByteArrayView, 3> texts{QByteArrayView(plain), QByteArrayView(text), QByteArrayView(plain)};
            std::array<QString, 3> out;
            TextBlock::fromUtf8(texts.data(), 3, out.data());
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(out[i], QString::fromUtf8(texts[i])) << length << " " << text.constData() << " " << i;
                EXPECT_EQ(out[i].utf16()[out[i].size()], 0) << length << " " << i;
            }
        }
    }
}

// Texts written through pointers land in the strings pointed at, the others untouched.
TEST(TextBlock, WritesTextsThroughPointers)
{
    QString name;
    QString number = QStringLiteral("kept");
    QString url;
    const std::array<QByteArrayView, 3> texts{QByteArrayView("Demo Card"), QByteArrayView(),
                                              QByteArrayView("http://127.0.0.1/images/cards/1.png")};
    QString *const out[3]{&name, &number, &url};
    TextBlock::fromUtf8(texts.data(), 3, out);
    EXPECT_EQ(name, QStringLiteral("Demo Card"));
    EXPECT_EQ(number, QStringLiteral("kept"));
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1/images/cards/1.png"));
}

} // namespace
