#include "engine/Debug.h"

#include <gtest/gtest.h>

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

}  // namespace tavor::engine
