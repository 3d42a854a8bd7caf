/*
 * Checks that the process-wide log keeps text and kind in the order written and is empty after a
 * clear. The entries live behind static calls, so both tests clear them first and again at the
 * end, or lines from other tests would spoil the counts.
 */
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor::engine {

TEST(DebugTest, RecordsEntriesInOrderWithTheirKind) {
    Debug::Clear();
    Debug::Log("a");
    Debug::LogWarning("b");
    Debug::LogError("c");
    Debug::LogException("d");
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, LogKind::Log);
    EXPECT_EQ(e[1].kind, LogKind::Warning);
    EXPECT_EQ(e[2].kind, LogKind::Error);
    EXPECT_EQ(e[3].kind, LogKind::Exception);
    EXPECT_EQ(e[3].text, "d");
    Debug::Clear();
    EXPECT_TRUE(Debug::Entries().empty());
}

// Slots are reused after a clear: a shorter line, another kind or more lines
// than were ever written before read back as written, none dropped.
TEST(DebugTest, ReusedSlotsHoldOnlyTheNewEntries) {
    Debug::Clear();
    // Three error lines of 201 characters each, so text or kind left behind in a slot would show
    // up in the short Log and the empty Warning written next.
    for (int i = 0; i < 3; ++i) Debug::LogError(std::string(200, 'x') + std::to_string(i));
    Debug::Clear();
    Debug::Log("short");
    Debug::LogWarning("");
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, LogKind::Log);
    EXPECT_EQ(e[0].text, "short");
    EXPECT_EQ(e[1].kind, LogKind::Warning);
    EXPECT_EQ(e[1].text, "");

    Debug::Clear();
    constexpr int kMany = 1000;
    for (int i = 0; i < kMany; ++i) Debug::Log("line " + std::to_string(i));
    e = Debug::Entries();
    ASSERT_EQ(e.size(), static_cast<std::size_t>(kMany));
    EXPECT_EQ(e.front().text, "line 0");
    EXPECT_EQ(e[500].text, "line 500");
    EXPECT_EQ(e.back().text, "line 999");
    Debug::Clear();
}

}  // namespace tavor::engine
