/*
 * Builds tagged texts in memory and checks what QirTagProcessor makes of them. The Text builder
 * chains parts into a TaggedTextWriter and End hands over the bytes; the processor converts them
 * while it is constructed, so a test can read RichText or LastError at once. Font sizes and dates
 * are filled in later, by separate calls that work on the finished rich text. The date tests run
 * on a logging fixture because one of them reads back a logged line.
 */
#include "assets/text/tags/QirTagProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/CLogFixture.h"

namespace tavor::qir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono;

// A tagged text built part by part.
class Text {
public:
    // The writer refuses control units and then writes nothing, and its answer is not passed on
    // here, so chars must hold none.
    Text& operator()(std::u16string_view chars) {
        _w.Chars(chars);
        return *this;
    }
    Text& Tag(std::uint16_t group, std::uint16_t tag, Bytes params = {}) {
        _w.Tag(group, tag, params);
        return *this;
    }
    // The value goes in low byte first: 300 becomes the bytes 0x2C and 0x01.
    Text& Var(std::uint16_t group, std::uint16_t tag, std::uint16_t var) {
        return Tag(group, tag, {static_cast<std::uint8_t>(var & 0xFF), static_cast<std::uint8_t>(var >> 8)});
    }
    Text& Size(std::uint16_t percent) { return Var(0, kSizeTag, percent); }
    Text& Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return Tag(0, kColorTag, {r, g, b, a}); }
    // The parameters are the pattern's length in bytes, then its UTF-16 units, low byte first. The
    // high byte of the length is fixed at 0, so a pattern may have at most 127 units; the 16 units
    // of "YYYY/MM/DD hh:mm" give a length of 32.
    Text& Date(std::u16string_view pattern) {
        Bytes params = {static_cast<std::uint8_t>(pattern.size() * 2), 0};
        for (const char16_t u : pattern) {
            params.push_back(static_cast<std::uint8_t>(u & 0xFF));
            params.push_back(static_cast<std::uint8_t>(u >> 8));
        }
        return Tag(5, 0, params);
    }
    // Finish adds the end unit and leaves the writer empty, so one Text gives its content once.
    Bytes End() { return _w.Finish(); }

private:
    TaggedTextWriter _w;
};

std::string Processed(const Bytes& text) {
    QirTagProcessor p(text);
    // The message after << is evaluated only when the check fails, which is when LastError holds
    // something to describe.
    EXPECT_FALSE(p.LastError()) << p.LastError()->Describe();
    return p.RichText();
}

TEST(QirTagProcessorTest, EndUnitShiftOutAndShiftInAsWrittenByHand) {
    // 'a', ShiftOut group 2 tag 0 P=2 Var 7, ShiftIn, 'b', end, 'c'.
    const Bytes text = {'a', 0, 0x0E, 0, 2, 0, 0, 0, 2, 0, 7, 0, 0x0F, 0, 'b', 0, 0, 0, 'c', 0};
    EXPECT_EQ(Processed(text), "a{7}b");
    // A tag's parameter bytes never reach the text, whatever they hold.
    const Bytes custom = {'a', 0, 0x0E, 0, 9, 0, 1, 0, 4, 0, 'X', 0, 'Y', 0, 'b', 0, 0, 0};
    // The four parameter bytes spell X and Y as units; they stay out because the tag's size field
    // is used to step over them.
    EXPECT_EQ(Processed(custom), "ab");
}

TEST(QirTagProcessorTest, SizesBecomeAbsoluteForTheFontSize) {
    // RichText keeps the percentages and GetRichText multiplies them by the font size: 150 % of 30
    // is 45 and 80 % of 30 is 24. RichText itself must stay as it was, or the second call with 20
    // would find no percentage left.
    QirTagProcessor p(Text().Size(150)(u"big").Size(80)(u"small").Size(100)(u"plain").End());
    EXPECT_EQ(p.RichText(), "<size=150%>big</size><size=80%>small</size>plain");
    EXPECT_EQ(p.GetRichText(30), "<size=45>big</size><size=24>small</size>plain");
    // Each call converts anew.
    EXPECT_EQ(p.GetRichText(20), "<size=30>big</size><size=16>small</size>plain");
}

TEST(QirTagProcessorTest, SizeAndColourClosing) {
    // 100 % after 120 % only closes; opaque black after red only closes.
    EXPECT_EQ(Processed(Text().Size(120)(u"a").Size(100)(u"b").End()), "<size=120%>a</size>b");
    EXPECT_EQ(Processed(Text().Color(255, 0, 0, 255)(u"red").Color(0, 0, 0, 255)(u"black").End()),
              "<color=#ff0000ff>red</color>black");
    // Lower-case hex, R G B A; an open colour or size stays open at the end.
    EXPECT_EQ(Processed(Text().Color(0xAB, 0x0C, 0xFF, 0x80)(u"x").End()), "<color=#ab0cff80>x");
    // Black closes without opening only when it is opaque; with alpha 0 it is a colour like others
    // and opens a tag.
    EXPECT_EQ(Processed(Text().Color(0, 0, 0, 0)(u"x").End()), "<color=#00000000>x");
    // A colour that names a table entry closes and opens nothing.
    EXPECT_EQ(Processed(Text().Color(1, 2, 3, 4)(u"a").Tag(0, kColorTag, {3, 0})(u"b").End()),
              "<color=#01020304>a</color>b");
}

TEST(QirTagProcessorTest, PlaceholdersPageBreaksAndSilentTags) {
    // The variables of groups 2 and 3 become their number in braces, and 300 proves that both
    // bytes are read. The page break becomes a line break, while the font, ruby, group 1 and group
    // 9 tags add nothing and do not stop the text.
    const auto text = Text()
                          .Var(2, 2, 2)(u" ")
                          .Var(3, 1, 0)(u" ")
                          .Var(2, 7, 300)
                          .Tag(0, kPageBreakTag)
                          .Var(0, kFontTag, 1)
                          .Tag(0, kRubyTag, {2, 0, 4, 0, 'a', 0, 'b', 0})
                          .Var(1, 0, 5)
                          .Tag(9, 9, {1, 2, 3})(u"end")
                          .End();
    EXPECT_EQ(Processed(text), "{2} {0} {300}\nend");
}

TEST(QirTagProcessorTest, UnknownSystemTagStopsWithItsNumber) {
    QirTagProcessor p(Text()(u"kept").Tag(0, 5)(u"lost").End());
    // An assertion, because the lines below dereference the error.
    ASSERT_TRUE(p.LastError());
    EXPECT_EQ(p.LastError()->text, "Unkwon System Tag ID : 5");
    // The offset counts bytes from the start of the text to the tag: the four characters of "kept"
    // take two bytes each.
    EXPECT_EQ(p.LastError()->offset, 8u);
    EXPECT_EQ(p.RichText(), "kept");
    QirTagProcessor q(Text().Tag(0, 65535).End());
    EXPECT_EQ(q.LastError()->text, "Unkwon System Tag ID : 65535");
}

TEST(QirTagProcessorTest, LowerCaseTagLowersTheNextCharacter) {
    // Only the one character after each tag changes, and not just in ASCII: the capital E with an
    // acute accent is lowered too.
    EXPECT_EQ(Processed(Text()(u"See ").Tag(3, 3)(u"Menu and ").Tag(3, 3)(u"\u00C9t\u00E9").End()), "See menu and \u00e9t\u00e9");
    // At the very end nothing is there to lower.
    EXPECT_EQ(Processed(Text()(u"ABC").Tag(3, 3).End()), "ABC");
}

TEST(QirTagProcessorTest, SkillMarkersBecomePlaceholders) {
    // Reward before condition: each placeholder at its own position.
    QirTagProcessor p(Text()(u"Gain ").Tag(4, 1)(u" coins after ").Tag(4, 0)(u" combos").End());
    EXPECT_EQ(p.RichText(), "Gain {1} coins after {0} combos");
    ASSERT_TRUE(p.SkillConditionData());
    // The index counts the text without placeholders: "Gain " has 5 characters and " coins after "
    // has 13, which makes 18. The {1} put in for the reward is not part of it.
    EXPECT_EQ(p.SkillConditionData()->strIndex, 18u);

    // Condition first, then two rewards.
    EXPECT_EQ(Processed(Text()(u"If ").Tag(4, 0)(u": ").Tag(4, 1)(u" and ").Tag(4, 1).End()), "If {0}: {1} and {1}");
    // Without a condition every reward takes {0}.
    EXPECT_EQ(Processed(Text()(u"+").Tag(4, 1)(u" / +").Tag(4, 1)(u"%").End()), "+{0} / +{0}%");
    // A later condition replaces the earlier one.
    EXPECT_EQ(Processed(Text()(u"a").Tag(4, 0)(u"b").Tag(4, 0)(u"c").End()), "ab{0}c");
}

TEST(QirTagProcessorTest, ConvertToRichTextLeavesEverythingElse) {
    // With font size 30, 150 % gives 45. A tag with no digits, a stray letter, no percent sign or
    // ten digits is left as it is. After a broken opening the search goes on inside it, so the
    // inner 10 % still becomes 3.
    const std::pair<std::string, std::string> cases[] = {
        {"<size=150%>x</size>", "<size=45>x</size>"},
        {"<size=%>x", "<size=%>x"},
        {"<size=15>x", "<size=15>x"},
        {"<size=1a0%>", "<size=1a0%>"},
        {"<size=<size=10%>", "<size=<size=3>"},
        {"<size=1234567890%>", "<size=1234567890%>"},
        {"", ""},
        {"\u00e9<size=200%>\ud55c", "\u00e9<size=60>\ud55c"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QirTagProcessor::ConvertToRichText(in, 30), out) << in;
    // The product in single precision, truncated toward zero.
    EXPECT_EQ(QirTagProcessor::ConvertToRichText("<size=33%>", 10), "<size=3>");
    // The product is far beyond the int range and is held at the largest int.
    EXPECT_EQ(QirTagProcessor::ConvertToRichText("<size=65535%>", 2147483647), "<size=2147483647>");
    // Half of -7 is -3.5, and cutting toward zero gives -3, not -4.
    EXPECT_EQ(QirTagProcessor::ConvertToRichText("<size=50%>", -7), "<size=-3>");
}

class QirTagProcessorDateTest : public CLogFixture {};

TEST_F(QirTagProcessorDateTest, DatePatternsAreConvertedAndFilled) {
    QirTagProcessor p(Text()(u"Ends ").Date(u"YYYY/MM/DD hh:mm").End());
    EXPECT_EQ(p.RichText(), "Ends YYYY/MM/DD hh:mm");
    ASSERT_EQ(p.DateDataList().size(), 1u);
    // The rich text keeps the pattern as written, since GetDateText has to find it there again.
    // The converted form is kept beside it: YYYY and DD become lower case, and hh becomes HH, so
    // 15:04 is not shown as 03:04.
    EXPECT_EQ(p.DateDataList()[0].tagStr_converted, "yyyy/MM/dd HH:mm");
    const LocalDateTime date = local_days{year{2024} / 3 / 7} + hours{15} + minutes{4};
    EXPECT_EQ(p.GetDateText(p.RichText(), date), "Ends 2024/03/07 15:04");
    EXPECT_EQ(p.GetDateText("no pattern here", date), std::nullopt);
    // One pattern: the form with several dates does not apply.
    const LocalDateTime two[] = {date, date};
    EXPECT_EQ(p.GetDateText(p.RichText(), two), std::nullopt);
}

TEST_F(QirTagProcessorDateTest, SeveralDatesFillTheirPatternsInOrder) {
    // Log lines are wanted on the console here, because the test reads them back below.
    CLog::m_optionLogConsole = true;
    QirTagProcessor p(Text()(u"From ").Date(u"MM/DD")(u" to ").Date(u"MM/DD").End());
    const LocalDateTime dates[] = {local_days{year{2024} / 1 / 2}, local_days{year{2024} / 12 / 31}};
    // The same pattern twice takes one date each.
    EXPECT_EQ(p.GetDateText(p.RichText(), dates), "From 01/02 to 12/31");
    // The second pattern is not in this text, so there is no result, but the number of dates is
    // right and nothing is logged.
    EXPECT_EQ(p.GetDateText("From MM/DD only", dates), std::nullopt);
    EXPECT_TRUE(ConsoleLines().empty());
    // One date for two patterns gives no result either, and this time one line tells of the wrong
    // count.
    EXPECT_EQ(p.GetDateText(p.RichText(), std::span(dates).first(1)), std::nullopt);
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("dateTime.Length != dateDataCount"), std::string::npos) << lines[0];
}

TEST(QirTagProcessorTest, PlainTextIsTakenAsCharacters) {
    QirTagProcessor p;
    // Given characters instead of bytes, a processor built without a text takes them over
    // unchanged, markup included.
    p.Process(std::u16string_view(u"$TEMPDATA$<b>"));
    EXPECT_EQ(p.RichText(), "$TEMPDATA$<b>");
    EXPECT_FALSE(p.LastError());
}

}  // namespace
}  // namespace tavor::qir
