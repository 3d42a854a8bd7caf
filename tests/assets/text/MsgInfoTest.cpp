/*
 * Checks that a message text keeps working once taken out of its file, and what it gives when
 * there is no text or a tag cannot be read. The tests load a three-text sample file and refer to
 * its texts by index: a greeting, a date and a broken one.
 */
#include "assets/text/MsgInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tavor {
namespace {

using namespace std::chrono;
using Bytes = std::vector<std::uint8_t>;

// One writer builds all three texts: Finish hands over the bytes and starts it empty again, so
// "until" does not begin with "Hello".
Bytes SampleFile() {
    qir::QirMessageContent content;
    qir::TaggedTextWriter w;
    w.Chars(u"Hello ");
    // Comes out as the placeholder {0}.
    w.Tag(3, 1, std::vector<std::uint8_t>{0, 0});
    w.Tag(0, qir::kSizeTag, std::vector<std::uint8_t>{200, 0});
    w.Chars(u"!");
    content.texts.push_back({"greeting", w.Finish(), -1, {}});
    w.Chars(u"Until ");
    // Two length bytes (5 characters * 2 = 10), then the pattern.
    const std::uint8_t pattern[] = {10, 0, 'M', 0, 'M', 0, '/', 0, 'D', 0, 'D', 0};
    w.Tag(5, 0, pattern);
    content.texts.push_back({"until", w.Finish(), -1, {}});
    w.Chars(u"bad");
    // No system tag has the number 9, so reading stops here with an error.
    w.Tag(0, 9);
    content.texts.push_back({"bad", w.Finish(), -1, {}});
    return *qir::WriteQirMessage(content);
}

TEST(MsgInfoTest, KeepsItsTextAfterTheFileIsReleased) {
    auto file = std::make_unique<qir::BinMsgFile>();
    ASSERT_TRUE(file->Load(SampleFile()));
    const MsgInfo greeting(*file, 0);
    const MsgInfo until(*file, 1);
    // The file and its bytes go (a language change, a new text pack).
    file->Dispose();
    file.reset();
    EXPECT_EQ(greeting.Text(), "Hello {0}<size=200%>!");
    EXPECT_EQ(greeting.GetRichText(20), "Hello {0}<size=40>!");
    EXPECT_EQ(until.GetDateText(local_days{year{2025} / 6 / 9}, 20), "Until 06/09");
    EXPECT_FALSE(greeting.SkillConditionData());
}

TEST(MsgInfoTest, MissingTextsAndNoProcessorAreEmpty) {
    qir::BinMsgFile file;
    ASSERT_TRUE(file.Load(SampleFile()));
    // Index 7 is past the three texts. The result is empty yet still has a processor, unlike the
    // default-made one below.
    const MsgInfo missing(file, 7);
    EXPECT_EQ(missing.Text(), "");
    EXPECT_TRUE(missing.Processor());
    const MsgInfo none;
    EXPECT_EQ(none.Text(), "");
    EXPECT_EQ(none.GetRichText(30), "");
    EXPECT_EQ(none.GetDateText(local_days{year{2025} / 1 / 1}, 30), std::nullopt);
    EXPECT_FALSE(none.ProcessError());
}

TEST(MsgInfoTest, ProcessTagGivesANewProcessorAndLeavesCopiesAlone) {
    qir::BinMsgFile file;
    ASSERT_TRUE(file.Load(SampleFile()));
    MsgInfo info(file, 0);
    // Must keep the greeting after the original is given new texts, so the two may not share a
    // processor that changes.
    const MsgInfo copy = info;
    info.ProcessTag("$TEMPDATA$greeting");
    EXPECT_EQ(info.Text(), "$TEMPDATA$greeting");
    EXPECT_EQ(copy.Text(), "Hello {0}<size=200%>!");
    ASSERT_TRUE(info.ProcessTag(*file.GetText(1)));
    // Without a date, the pattern itself is shown.
    EXPECT_EQ(info.Text(), "Until MM/DD");
}

TEST(MsgInfoTest, AnUnknownSystemTagKeepsTheTextBeforeIt) {
    qir::BinMsgFile file;
    ASSERT_TRUE(file.Load(SampleFile()));
    const MsgInfo bad(file, 2);
    ASSERT_TRUE(bad.ProcessError());
    EXPECT_EQ(bad.ProcessError()->text, "Unkwon System Tag ID : 9");
    EXPECT_EQ(bad.Text(), "bad");
    MsgInfo again;
    // The same error is returned here, while the constructor above can only keep it for
    // ProcessError.
    const auto r = again.ProcessTag(*file.GetText(2));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error().text, "Unkwon System Tag ID : 9");
}

}  // namespace
}  // namespace tavor
