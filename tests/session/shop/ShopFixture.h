/*
 * Puts a fresh in-memory store behind the platform's preferences for the length of one test and
 * takes it away again, so nothing a test saves reaches the next one. Derived fixtures build their
 * shop objects on the server and player data held here.
 */
#pragma once
// Player data, an in-memory preference store and a scripted game server for
// the shop's purchase and transaction tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/FakeGameServer.h"

namespace tavor::test {

class ShopFixture : public ::testing::Test {
protected:
    // Runs after the members of derived fixtures are constructed, so their constructors do not yet
    // see this store.
    void SetUp() override { platform::SetPreferences(prefs); }
    void TearDown() override { platform::SetPreferences(nullptr); }

    static proto::UserPropertyData Wallet(std::int32_t diamonds, std::int32_t freeDiamonds) {
        proto::UserPropertyData wallet;
        wallet.set_diamonds(diamonds);
        wallet.set_freediamonds(freeDiamonds);
        return wallet;
    }

    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-shop-test", [] { return std::optional<std::string>(); }};
    // Must stay below master, which its constructor takes.
    GlobalMyInfo myInfo{master, MyInfoServices()};
};

}  // namespace tavor::test
