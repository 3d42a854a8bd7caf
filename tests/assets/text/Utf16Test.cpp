/*
 * Checks the conversions between UTF-8 and UTF-16, the UTF-8 validity test, the byte form of
 * UTF-16 and the lower-casing of single units. Literal input goes to free functions and whole
 * results are compared, so the tests share no state and need no order.
 */
#include "assets/text/Utf16.h"

#include <gtest/gtest.h>

namespace tavor::qir {
namespace {

TEST(Utf16Test, ConvertsBothWaysWithSurrogatePairs) {
    // One character for each UTF-8 length from one to four bytes; the last lies above U+FFFF and
    // takes two UTF-16 units.
    const std::string utf8 = "A\u00e9\ud55c\U0001F600";
    const std::u16string utf16 = u"A\u00e9\ud55c\U0001F600";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_TRUE(IsValidUtf8(utf8));
}

TEST(Utf16Test, BadSequencesBecomeReplacementCharacters) {
    // Unpaired surrogates in UTF-16.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x', 0xDC00}), "\uFFFDx\uFFFD");
    // Overlong, surrogate, cut-off and stray bytes in UTF-8.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\x80", "\xF5\x80\x80\x80"}) {
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
        const auto units = Utf8ToUtf16(bad);
        // The number of replacements is left open; without this check an empty result would pass
        // the loop below.
        EXPECT_FALSE(units.empty());
        for (const char16_t u : units) EXPECT_EQ(u, 0xFFFD);
    }
}

TEST(Utf16Test, BytesAreLittleEndianAndAnOddByteIsDropped) {
    std::vector<std::uint8_t> out;
    AppendUtf16Bytes(u"A\ud55c", out);
    // U+D55C is stored low byte first, as 5C D5.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x41, 0, 0x5C, 0xD5}));
    out.push_back(0x41);
    EXPECT_EQ(Utf16FromBytes(out), u"A\ud55c");
}

TEST(Utf16Test, LowerCasesOneUnit) {
    // U+00D7, the multiplication sign, sits among the Latin capitals but has no lower case, so it
    // must come back unchanged, like Hangul and digits.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'},         {u'z', u'z'},         {u'\u00C9', u'\u00E9'}, {u'\u00D7', u'\u00D7'},
        {u'\u0130', u'i'},    {u'\u0178', u'\u00FF'}, {u'\u0100', u'\u0101'}, {u'\u0139', u'\u013A'},
        {u'\u0391', u'\u03B1'}, {u'\u0386', u'\u03AC'}, {u'\u0410', u'\u0430'}, {u'\u0401', u'\u0451'},
        {u'\u1E9E', u'\u00DF'}, {u'\uFF21', u'\uFF41'}, {u'\ud55c', u'\ud55c'}, {u'7', u'7'},
    };
    for (const auto& [upper, lower] : cases) {
        EXPECT_EQ(ToLowerUnit(upper), lower) << static_cast<int>(upper);
    }
}

}  // namespace
}  // namespace tavor::qir
