/*
 * Checks that raising an event calls its handler once with the sender and arguments given, and
 * that an empty handler is skipped without throwing.
 */
#include "foundation/values/CoreEventExtensions.h"

#include <string>

#include <gtest/gtest.h>

namespace tavor {
namespace {

struct RewardArgs {
    std::string item;
    int count = 0;
};

TEST(CoreEventExtensionsTest, RaiseWithoutHandlerDoesNothing) {
    EventHandler<RewardArgs> none;
    EXPECT_NO_THROW(CoreEventExtensions::Raise(none, nullptr, RewardArgs{"coin", 1}));
}

TEST(CoreEventExtensionsTest, RaiseHandsSenderAndArgumentsToTheHandler) {
    // Starts as its own address, so the null check below passes only if the handler really stored
    // the null sender.
    const void* seenSender = &seenSender;
    RewardArgs seen;
    int calls = 0;
    EventHandler<RewardArgs> handler = [&](const void* sender, const RewardArgs& args) {
        ++calls;
        seenSender = sender;
        seen = args;
    };
    CoreEventExtensions::Raise(handler, nullptr, RewardArgs{"heart", 5});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSender, nullptr);
    EXPECT_EQ(seen.item, "heart");
    EXPECT_EQ(seen.count, 5);
}

}  // namespace
}  // namespace tavor
