/*
 * Pins down how an Error gets its number, type and text. The fixture installs a lookup whose
 * answers show which file and label were asked for, and the tests compare those answers or the
 * real texts put in their place. The lookup and the heart stage source are static state of Error,
 * so the fixture resets both after each test. The last test runs outside the fixture because it
 * needs no lookup installed.
 */
#include "app/Error.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavor {
namespace {

// Answers "[file|label]" for every label, so a test sees which file and label
// were looked up and how often; chosen labels get real texts instead.
class BracketLookup final : public ITextLookup {
public:
    std::string GetText(int file, std::string_view label) override {
        // The key is the pair of file and label, so a text set for file 2 does not answer for the
        // same label in another file.
        auto it = texts.find({file, std::string(label)});
        if (it != texts.end()) return it->second;
        return "[" + std::to_string(file) + "|" + std::string(label) + "]";
    }
    std::map<std::pair<int, std::string>, std::string> texts;
};

class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override { Error::SetTextLookup(&lookup); }
    void TearDown() override {
        // The lookup is a member of the fixture and dies with it, so the static pointer must be
        // cleared first.
        Error::SetTextLookup(nullptr);
        Error::SetHeartUnlimitedStageSource({});
    }
    BracketLookup lookup;
};

// A plain cast, so numbers that are not enum members reach the constructor unchanged; the int
// constructor would turn them into UNKNOWN.
ErrorCode Code(int v) { return static_cast<ErrorCode>(v); }

TEST_F(ErrorTest, MessageTable) {
    // The nested brackets show two lookups: the first answers "[2|ErrorCode_0001]", and that
    // answer is then used as the label of a second lookup in file 2.
    const std::string twoStep1 = "[2|[2|ErrorCode_0001]]";
    // Codes 9, 2004, 2005, 3018 and 9018 share this text, which is built from the label of code 9.
    const std::string network = "[2|[2|ErrorCode_0009]]";
    const std::vector<std::pair<int, std::string>> table = {
        {0, ""},
        {1, twoStep1},
        {8, "[2|[2|ErrorCode_0008]]"},
        {6052, "[2|[2|ErrorCode_6052]]"},
        {9999, "[2|[2|ErrorCode_9999]]"},
        {9, network},
        {2004, network},
        {2005, network},
        {3018, network},
        {9018, network},
        {3, "[18|MSG_LoadUserDataFail]"},
        {9019, "[18|MSG_LoadUserDataFail]"},
        {3000, "[2|ErrorCode_9015]"},
        {3001, "[26|Setting_InvaildNickname]"},
        {3003, "[26|Setting_InvaildNickname]"},
        {3002, "[26|Setting_InvalidNicknameLimit]"},
        {3004, "[2|NotEnoughHeart]"},
        {3005, "[2|NotEnoughDiamonds]"},
        {3006, "[2|NotEnoughCoins]"},
        {3008, "[2|LimitPurchaseHeart]"},
        {5004, "[35|ErrorCode_5004]"},
        {5005, "[35|ErrorCode_5005]"},
        {5007, "[2|Error_EventInvalidEventId]"},
        {5008, "[2|Error_EventInvalidOpenTime]"},
        {5009, "[2|Error_EventInvalidRewardInfo]"},
        {9003, "[2|Vexa_AlreadyLinked]"},
        {9004, "[18|MSG_DeactivatedHalvernAccount_2]"},
        {9013, "[2|Error_InAppPurchase]"},
        {9014, "[2|Error_InAppPurchase]"},
        {9016, "[26|New1]"},
        {9017, "[2|ErrorCode_Clock]"},
        {9100, "[2|ErrorCode_CertificationError]"},
        {9201, "[2|ErrorCode_CertificationError]"},
        {1000, "[2|ErrorCode_Common]"},  // the common text has no placeholder here
    };
    for (const auto& [code, text] : table) {
        SCOPED_TRACE(code);
        Error e(Code(code));
        EXPECT_EQ(e.Message(), text);
        EXPECT_EQ(e.Code(), code);
    }
}

TEST_F(ErrorTest, FormattedTexts) {
    // Real texts with a placeholder are needed here, because the bracket answers contain none and
    // would hide the inserted number.
    lookup.texts[{2, "ErrorCode_Common"}] = "Error ({0})";
    lookup.texts[{2, "Mail_ItemInventoryFull"}] = "Up to {0} items";
    lookup.texts[{2, "ErrorCode_7009"}] = "Unlimited from stage {0}";
    EXPECT_EQ(Error(Code(1000)).Message(), "Error (1000)");
    EXPECT_EQ(Error(Code(7005)).Message(), "Up to 99 items");

    // The number falls back to 20 both when no source is set and when the source returns an empty
    // optional; a source that returns 35 replaces it.
    EXPECT_EQ(Error(Code(7009)).Message(), "Unlimited from stage 20");  // no master data source
    Error::SetHeartUnlimitedStageSource([] { return std::optional<int>(); });
    EXPECT_EQ(Error(Code(7009)).Message(), "Unlimited from stage 20");  // no system data yet
    Error::SetHeartUnlimitedStageSource([] { return std::optional<int>(35); });
    EXPECT_EQ(Error(Code(7009)).Message(), "Unlimited from stage 35");
}

// A downloaded text that is not a usable format is shown as it stands.
TEST_F(ErrorTest, BadFormatTextsAreShownRaw) {
    // In turn: an index beyond the single argument, an unclosed brace, a lone closing brace and an
    // unknown format specifier.
    for (const char* text : {"Error {1}", "Error {0", "Error }", "Error {0:Q}"}) {
        SCOPED_TRACE(text);
        lookup.texts[{2, "ErrorCode_Common"}] = text;
        EXPECT_EQ(Error(Code(1000)).Message(), text);
    }
}

TEST_F(ErrorTest, IntConstructorTurnsNonMembersIntoUnknown) {
    // 42 is not a member, so type, number, display code and text must all be those of 9999.
    Error e(42);
    EXPECT_EQ(e.Type(), ErrorCode::UNKNOWN);
    EXPECT_EQ(e.Code(), 9999);
    EXPECT_EQ(e.DisplayCode(), "9999");
    EXPECT_EQ(e.Message(), "[2|[2|ErrorCode_9999]]");

    Error member(3004);
    EXPECT_EQ(member.Type(), ErrorCode::NOT_ENOUGH_HEART);
    EXPECT_EQ(member.Message(), "[2|NotEnoughHeart]");
    EXPECT_EQ(Error::ConvertErrorCodeToEnum(-1), ErrorCode::UNKNOWN);
}

// The counterpart of the int constructor: 42 stays 42 in the type, the number and the display
// code, and the message uses the common text.
TEST_F(ErrorTest, EnumConstructorKeepsNonMembers) {
    lookup.texts[{2, "ErrorCode_Common"}] = "Error ({0})";
    Error e(Code(42));
    EXPECT_EQ(static_cast<int>(e.Type()), 42);
    EXPECT_EQ(e.Code(), 42);
    EXPECT_EQ(e.DisplayCode(), "0042");
    EXPECT_EQ(e.Message(), "Error (42)");
}

TEST_F(ErrorTest, DisplayCodes) {
    EXPECT_EQ(Error(Code(0)).DisplayCode(), "0000");
    EXPECT_EQ(Error(Code(0)).Message(), "");
    EXPECT_EQ(Error(Code(7)).DisplayCode(), "0007");
    EXPECT_EQ(Error(Code(1001)).DisplayCode(), "1001");
    // The sign comes on top of the four digits: -7 gives "-0007", not "-007".
    EXPECT_EQ(Error(Code(-7)).DisplayCode(), "-0007");

    // Two codes may share one text while the display code still tells them apart.
    Error network(Code(9));
    Error management(Code(2004));
    EXPECT_EQ(network.Message(), management.Message());
    EXPECT_EQ(network.DisplayCode(), "0009");
    EXPECT_EQ(management.DisplayCode(), "2004");
}

TEST_F(ErrorTest, SetErrorCodeChangesTheNumberOnly) {
    lookup.texts[{2, "ErrorCode_Common"}] = "Error ({0})";
    Error e(Code(7));
    // Code and display code follow the new value, but the type and the message stay those of code
    // 7 from construction.
    e.SetErrorCode(ErrorCode::NOT_ENOUGH_HEART);
    EXPECT_EQ(e.Code(), 3004);
    EXPECT_EQ(e.DisplayCode(), "3004");
    EXPECT_EQ(e.Type(), ErrorCode::TIMEOUT);
    EXPECT_EQ(e.Message(), "Error (7)");
}

TEST_F(ErrorTest, MessageIsFixedUntilSetMessage) {
    lookup.texts[{2, "NotEnoughHeart"}] = "No hearts";
    Error e(Code(3004));
    // Changing the text after construction shows that the message was looked up in the constructor
    // and stored; SetMessage looks it up again.
    lookup.texts[{2, "NotEnoughHeart"}] = "Keine Herzen";
    EXPECT_EQ(e.Message(), "No hearts");
    e.SetMessage(3004);
    EXPECT_EQ(e.Message(), "Keine Herzen");
    e.SetMessage(42);  // not a member: the unknown code's text
    EXPECT_EQ(e.Message(), "[2|[2|ErrorCode_9999]]");
    // SetMessage replaced the text twice, and the type still comes from the constructor.
    EXPECT_EQ(e.Type(), ErrorCode::NOT_ENOUGH_HEART);
}

TEST(ErrorWithoutLookupTest, TextsAreTheirLabels) {
    // The tests above must have cleared the static lookup, or the expectations below would not
    // hold.
    ASSERT_EQ(Error::TextLookup(), nullptr);
    EXPECT_EQ(Error(Code(3004)).Message(), "NotEnoughHeart");
    // With no lookup, each of the two steps returns its label unchanged, so the nesting seen in
    // the table disappears.
    EXPECT_EQ(Error(Code(1)).Message(), "ErrorCode_0001");
    EXPECT_EQ(Error(Code(1000)).Message(), "ErrorCode_Common");
}

}  // namespace
}  // namespace tavor
