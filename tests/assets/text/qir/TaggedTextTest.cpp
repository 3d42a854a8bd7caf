#include "assets/text/qir/TaggedText.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavor::qir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = TextItem::Kind;

// 'A', a tag (group 2, tag 7, 3 parameter bytes), ShiftIn, 'B', end, and a
// unit after the end that is never read. Written by hand.
const Bytes kText = {'A', 0, 0x0E, 0, 2, 0, 7, 0, 3, 0, 9, 8, 7, 0x0F, 0, 'B', 0, 0, 0, 'Z', 0};

TEST(TaggedTextTest, WalksCharactersTagsShiftInAndEnd) {
    TaggedTextCursor cursor(kText);
    auto a = cursor.Next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Kind::Char);
    EXPECT_EQ(a->unit, u'A');
    auto tag = cursor.Next();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->kind, Kind::Tag);
    EXPECT_EQ(tag->group, 2);
    EXPECT_EQ(tag->tag, 7);
    EXPECT_EQ(Bytes(tag->params.begin(), tag->params.end()), (Bytes{9, 8, 7}));
    EXPECT_EQ(tag->offset, 2u);
    // An odd parameter size: the next unit starts right after the bytes.
    EXPECT_EQ(cursor.Next()->kind, Kind::ShiftIn);
    auto b = cursor.Next();
    EXPECT_EQ(b->unit, u'B');
    EXPECT_EQ(cursor.Next()->kind, Kind::End);
    EXPECT_EQ(cursor.Position(), 19u);
    // After the end, the end again: 'Z' is never reached.
    EXPECT_EQ(cursor.Next()->kind, Kind::End);
    EXPECT_EQ(*MeasureTaggedText(kText), 19u);
}

TEST(TaggedTextTest, CutTextsAreErrorsInsideTheSpan) {
    const struct {
        std::size_t size;
        std::size_t offset;
    } cuts[] = {{0, 0}, {1, 0}, {3, 2}, {9, 2}, {11, 8}, {13, 13}, {18, 17}};
    for (const auto& cut : cuts) {
        const auto text = std::span(kText).first(cut.size);
        const auto measured = MeasureTaggedText(text);
        ASSERT_FALSE(measured) << cut.size;
        EXPECT_EQ(measured.Error().code, ResultCode::Truncated) << cut.size;
        EXPECT_EQ(measured.Error().offset, cut.offset) << cut.size;
    }
}

TEST(TaggedTextTest, WriterBuildsTheSameUnits) {
    TaggedTextWriter w;
    EXPECT_TRUE(w.Char(u'A'));
    const std::uint8_t params[] = {9, 8, 7};
    EXPECT_TRUE(w.Tag(2, 7, params));
    w.ShiftInUnit();
    EXPECT_TRUE(w.Chars(u"B"));
    EXPECT_EQ(w.Finish(), Bytes(kText.begin(), kText.begin() + 19));
    // Control units are not characters; nothing is written for them.
    EXPECT_FALSE(w.Char(ShiftOut));
    EXPECT_FALSE(w.Chars(u"ok\u000Fno"));
    EXPECT_FALSE(w.Tag(1, 0, std::vector<std::uint8_t>(0x10000)));
    EXPECT_EQ(w.Finish(), (Bytes{0, 0}));
}

}  // namespace
}  // namespace tavor::qir
