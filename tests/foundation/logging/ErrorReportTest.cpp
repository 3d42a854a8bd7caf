/*
 * Checks the static sink of ErrorReport: Send passes a code, a message and an optional category to
 * the sink in place, and SetSink swaps it and returns the former one. The sinks capture locals by
 * reference, so teardown removes them before another test can send into variables that no longer
 * exist.
 */
#include "foundation/logging/ErrorReport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavor {
namespace {

struct Received {
    int code;
    std::string message;
    std::string category;
};

class ErrorReportTest : public ::testing::Test {
protected:
    void TearDown() override { ErrorReport::SetSink({}); }
};

TEST_F(ErrorReportTest, WithoutSinkReportsAreDropped) {
    ASSERT_FALSE(ErrorReport::HasSink());
    EXPECT_NO_THROW(ErrorReport::Send(1006, "No item data list"));
}

TEST_F(ErrorReportTest, SinkReceivesEveryReportAndCanBeReplaced) {
    std::vector<Received> first;
    std::vector<Received> second;
    ErrorReport::SetSink([&](int c, std::string_view m, std::string_view cat) {
        // The arguments are views, so the texts are copied to outlast the call.
        first.push_back({c, std::string(m), std::string(cat)});
    });
    ErrorReport::Send(1006, "No item data list");
    ErrorReport::Send(3, "No user property data", "user");

    auto previous = ErrorReport::SetSink([&](int c, std::string_view m, std::string_view cat) {
        second.push_back({c, std::string(m), std::string(cat)});
    });
    ErrorReport::Send(9, "later");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].code, 1006);
    EXPECT_EQ(first[0].message, "No item data list");
    EXPECT_EQ(first[0].category, "");
    EXPECT_EQ(first[1].category, "user");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 9);

    ASSERT_TRUE(previous);
    previous(1, "direct", "");
    // The replaced sink still works when called directly and adds a third entry to first.
    EXPECT_EQ(first.size(), 3u);
}

TEST_F(ErrorReportTest, SinkMayRemoveItselfWhileRunning) {
    int calls = 0;
    ErrorReport::SetSink([&](int, std::string_view, std::string_view) {
        ++calls;
        // Replaces the function that is running, which must stay alive until it returns. The
        // second Send finds no sink, so calls stays at 1.
        ErrorReport::SetSink({});
    });
    ErrorReport::Send(1, "a");
    ErrorReport::Send(1, "b");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ErrorReport::HasSink());
}

}  // namespace
}  // namespace tavor
