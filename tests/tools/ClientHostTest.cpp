#include "ClientHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "foundation/AdvancedPlayerPrefs.h"
#include "foundation/CLog.h"
#include "foundation/Configuration.h"
#include "platform/FilePreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ClientHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        CLog::ResetForTests();
        Configuration::Reset();
        root = fs::temp_directory_path() / ("tavor-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "res");
        std::ofstream(root / "res" / "TavorSettings.json") << R"({"managementServer":"https://mgmt.test/api"})";
    }
    void TearDown() override {
        platform::SetPreferences(nullptr);
        CLog::ResetForTests();
        Configuration::Reset();
        engine::Engine::ResetForTests();
        fs::remove_all(root);
    }
    ClientHostOptions Options(std::int64_t frames) {
        ClientHostOptions o;
        o.dataFolder = root / "data";
        o.resourceFolder = root / "res";
        o.frames = frames;
        o.logToStderr = false;
        return o;
    }
    fs::path root;
};

TEST_F(ClientHostTest, StartsRunsTheFrameBudgetAndKeepsPreferencesAcrossRuns) {
    {
        ClientHost host(Options(30));
        ASSERT_TRUE(host.Start()) << host.error();
        EXPECT_EQ(Configuration::ManagementServerAddress(), "https://mgmt.test/api");
        AdvancedPlayerPrefs::SetBool("tavor.bgm.on", false);
        EXPECT_EQ(host.Run(), 30);
        EXPECT_EQ(engine::Engine::Instance().time().frame(), 30);
        EXPECT_NEAR(engine::Engine::Instance().time().time(), 0.5, 1e-9);
        EXPECT_TRUE(host.Shutdown());
    }
    platform::FilePreferenceStore reopened(root / "data");
    EXPECT_EQ(reopened.GetInt("tavor.bgm.on"), 0);

    std::string log = ReadFile(root / "data" / "tavor.log");
    EXPECT_NE(log.find("[DSC]"), std::string::npos);
    EXPECT_NE(log.find("client host started"), std::string::npos);
    EXPECT_NE(log.find("frames run: 30"), std::string::npos);
    EXPECT_NE(log.find("\r\n"), std::string::npos);
}

TEST_F(ClientHostTest, StopEndsAnOpenEndedRun) {
    ClientHost host(Options(0));
    ASSERT_TRUE(host.Start());
    // The tenth fixed step (0.2 s of game time, frame 12 at 60 fps) stops the
    // host; the open-ended loop must end with that frame.
    int steps = 0;
    auto sub = engine::Engine::Instance().AddFixedStepCallback([&] {
        if (++steps == 10) host.Stop();
    });
    EXPECT_EQ(host.Run(), 12);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(host.Shutdown());
}

TEST_F(ClientHostTest, MissingResourceFolderIsAClearError) {
    auto o = Options(1);
    o.resourceFolder = root / "nowhere";
    ClientHost host(o);
    EXPECT_FALSE(host.Start());
    EXPECT_NE(host.error().find("resource folder"), std::string::npos);
}

TEST(ClientHostOptionsTest, ParsesArgumentsAndRejectsBadOnes) {
    std::string err;
    auto o = ParseClientHostOptions({"--data", "d", "--frames", "12", "--quiet"}, err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dataFolder, fs::path("d"));
    EXPECT_EQ(o->frames, 12);
    EXPECT_FALSE(o->logToStderr);

    o = ParseClientHostOptions({"--fps", "30", "--seconds", "2"}, err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frames, 60);

    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Bad& b : {Bad{{"--frames"}, "needs a value"}, Bad{{"--frames", "-1"}, "whole number"},
                         Bad{{"--frames", "3x"}, "whole number"}, Bad{{"--seconds", "0"}, "positive"},
                         Bad{{"--fps", "0"}, "1 to 1000"}, Bad{{"--what"}, "unknown argument"}}) {
        err.clear();
        EXPECT_FALSE(ParseClientHostOptions(b.args, err)) << b.args[0];
        EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tavor
