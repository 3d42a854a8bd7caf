// The development server in-process: its command line, the settings file it
// hands the client (and the files it refuses to replace), and a client
// session against its game server over TLS with the authority it made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "proto/rules/ServerClockText.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* error;
    friend void PrintTo(const BadArgs& row, std::ostream* os) { *os << row.name; }
};

class DevServerArgsTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(DevServerArgsTest, RefusesWithTheReason) {
    std::string error;
    EXPECT_FALSE(ParseDevServerOptions(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, DevServerArgsTest,
    ::testing::Values(BadArgs{"Unknown", {"--port", "1"}, "unknown option --port"},
                      BadArgs{"NoValue", {"--game-port"}, "--game-port needs a value"},
                      BadArgs{"PortRange", {"--game-port", "65536"}, "--game-port 65536: not a port from 0 to 65535"},
                      BadArgs{"PortText", {"--management-port", "8x"},
                              "--management-port 8x: not a port from 0 to 65535"},
                      BadArgs{"SamePort", {"--game-port", "9000", "--management-port", "9000"},
                              "--game-port and --management-port name the same port"},
                      BadArgs{"State", {"--state", "250"}, "--state 250: not one of 0, 200, 201, 202, 300, 301, 400, 499"},
                      BadArgs{"Seconds", {"--seconds", "-1"}, "--seconds -1: not a number of seconds from 0 to 10000000"},
                      BadArgs{"EmptySettings", {"--settings", ""}, "--settings needs a file name"},
                      BadArgs{"TextVersion", {"--text-version", "0"}, "--text-version 0: not a whole number from 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DevServerArgs, ReadsEveryOption) {
    std::string error;
    const auto options = ParseDevServerOptions({"--settings", "s.json", "--game-port", "7001", "--management-port",
                                                "7002", "--master", "m", "--state", "301", "--seconds", "2.5",
                                                "--content", "c", "--texts", "t", "--text-version", "9"},
                                               error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->settingsFile, "s.json");
    EXPECT_EQ(options->gamePort, 7001);
    EXPECT_EQ(options->managementPort, 7002);
    EXPECT_EQ(options->masterFolder, "m");
    EXPECT_EQ(options->state, 301);
    EXPECT_DOUBLE_EQ(options->seconds, 2.5);
    EXPECT_EQ(options->contentFolder, "c");
    EXPECT_EQ(options->textFolder, "t");
    EXPECT_EQ(options->textVersion, 9);
    EXPECT_FALSE(options->help);
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tavor-devserver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        options.settingsFile = folder / "settings.json";
        options.masterFolder = fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/master";
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        Configuration::Reset();
        fs::remove_all(folder);
    }

    // A client of the server's game server, configured from the settings
    // the server wrote and trusting only the authority they name; logs in
    // with `services` (ui, account and socket settings filled in here).
    // Bounded by a 30 s deadline.
    std::optional<std::int64_t> LogInClient(const nlohmann::json& settings, RecordingSessionUi& ui,
                                            BrisaNetServices services) {
        engine::Engine::ResetForTests();
        Configuration::Reset();
        const auto parsed = Configuration::LoadSettings(settings.dump());
        EXPECT_TRUE(parsed.settings);
        EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
        EXPECT_EQ(Configuration::ManagementServerAddress(), settings["managementServer"].get<std::string>());
        EXPECT_EQ(Configuration::SetGameServerAddress(settings["defaultGameServerAddress"].get<std::string>()),
                  Configuration::AddressResult::Set);
        net = BrisaNet::Inst();
        services.ui = &ui;
        services.account = [] { return PlatformAccount{"baas-dev", "token-dev", "", "market", "", "en", 0, 0}; };
        if (!services.handleLoginResponse) services.handleLoginResponse = [](const devgame::GameLoginRes&) {};
        services.socketSettings.extraCaFile = settings["trustedCaFile"].get<std::string>();
        net->SetServices(std::move(services));

        std::optional<std::int64_t> userNo;
        bool ended = false;
        net->SessionLoginWithGameLogin("baas-dev", "token-dev", [&](const auto& auth, const auto& login) {
            ended = true;
            if (auth && login && auth->error() == devgame::NONE) userNo = login->userno();
        });
        PumpUntil([&] { return ended; }, 0.0);
        EXPECT_TRUE(ended) << "no login within the bound";
        return userNo;
    }
    // Frames `seconds` apart, waiting on the socket between them, until
    // `done` holds or 30 s have passed.
    template <typename Done>
    void PumpUntil(Done done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Instance().Frame(seconds);
            net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(20));
        }
    }

    fs::path folder;
    DevServerOptions options;
    BrisaNet* net = nullptr;
};

TEST_F(DevServerTest, WritesItsSettingsAndRemovesThemAtTheEnd) {
    // Left over by an earlier run that did not end: its own files are replaced.
    { std::ofstream(options.settingsFile) << R"({"writtenBy":"tavor-devserver","sessionPassword":"old"})"; }
    { std::ofstream(options.settingsFile.string() + ".ca.pem") << "# tavor-devserver certificate authority\n"; }
    DevServer server(options);
    ASSERT_TRUE(server.Start()) << "start";
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    EXPECT_EQ(settings["writtenBy"], "tavor-devserver");
    EXPECT_EQ(settings["managementServer"], "https://127.0.0.1:" + std::to_string(server.ManagementPort()));
    EXPECT_EQ(settings["defaultGameServerAddress"], "localhost:" + std::to_string(server.GamePort()));
    EXPECT_FALSE(settings["sessionPassword"].get<std::string>().empty());
    EXPECT_NE(settings["sessionPassword"], "old");
    EXPECT_EQ(fs::path(settings["trustedCaFile"].get<std::string>()), fs::absolute(server.CaFile()));
    EXPECT_NE(ReadAll(server.CaFile()).find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    // The password word is for the owner only.
    EXPECT_EQ(fs::status(options.settingsFile).permissions() & fs::perms::others_read, fs::perms::none);

    server.Shutdown();
    EXPECT_FALSE(fs::exists(options.settingsFile));
    EXPECT_FALSE(fs::exists(server.CaFile()));
}

TEST_F(DevServerTest, NeverReplacesAFileItDidNotWrite) {
    struct Case {
        const char* what;
        fs::path file;
        std::string text;
    };
    const fs::path ca = options.settingsFile.string() + ".ca.pem";
    for (const Case& c : {Case{"foreign settings", options.settingsFile, R"({"managementServer":"https://x"})"},
                          Case{"settings that are not JSON", options.settingsFile, "hello"},
                          Case{"foreign authority", ca, "-----BEGIN CERTIFICATE-----\n"}}) {
        SCOPED_TRACE(c.what);
        fs::remove(options.settingsFile);
        fs::remove(ca);
        { std::ofstream(c.file) << c.text; }
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        EXPECT_NE(started.Error().Describe().find("not written by tavor-devserver"), std::string::npos)
            << started.Error().Describe();
        EXPECT_EQ(ReadAll(c.file), c.text);
        EXPECT_EQ(server.GamePort(), 0) << "nothing may run";
    }
    fs::remove(options.settingsFile);
    fs::remove(ca);
    fs::create_directory(options.settingsFile);
    DevServer server(options);
    const auto started = server.Start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.Error().Describe().find("not a regular file"), std::string::npos);
}

TEST_F(DevServerTest, BadMasterDataAndTakenPortsAreClearErrors) {
    const fs::path master = folder / "master";
    fs::create_directories(master);
    { std::ofstream(master / "maps.json") << R"({"maps":[{"key":"1-1-0","file":"/etc/passwd"}]})"; }
    options.masterFolder = master;
    {
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        EXPECT_NE(started.Error().Describe().find("maps[0].file must be a relative path"), std::string::npos)
            << started.Error().Describe();
    }
    { std::ofstream(master / "maps.json") << R"({"maps":[]})"; }
    { std::ofstream(master / "table-02.json") << R"({"dataCode":"CHARACTER_DATA"})"; }
    {
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        EXPECT_NE(started.Error().Describe().find("dataCode 1 is not 2"), std::string::npos)
            << started.Error().Describe();
    }
    fs::remove(master / "table-02.json");
    DevServer first(options);
    ASSERT_TRUE(first.Start());
    DevServerOptions clash = options;
    clash.settingsFile = folder / "other.json";
    clash.gamePort = first.GamePort();
    DevServer second(clash);
    const auto started = second.Start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.Error().Describe().find("game server on port " + std::to_string(first.GamePort())),
              std::string::npos)
        << started.Error().Describe();
    EXPECT_FALSE(fs::exists(clash.settingsFile));
}

// A client session against the game server, trusting only the authority the
// settings name.
TEST_F(DevServerTest, AClientLogsInWithTheSettingsItWrote) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));

    RecordingSessionUi ui;
    BrisaNetServices services;
    std::vector<int> parts;
    std::size_t maps = 0;
    services.saveMasterData = [&](const devgame::MasterDataRes& part) {
        parts.push_back(part.datacode());
        maps += part.mapbasedata_size();
    };
    const auto userNo = LogInClient(settings, ui, std::move(services));
    ASSERT_TRUE(userNo);
    EXPECT_GT(*userNo, 0);
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, 1);
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.players, 1);
    // The whole master data came before the login's end: the maps pushed in
    // two parts (more than one frame holds) and their marker, then parts 1
    // to 18 on request.
    std::vector<int> expected{0, 0, 18};
    for (int code = 1; code <= 18; ++code) expected.push_back(code);
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(maps, 11u) << "the sample's eleven stage maps";
    EXPECT_EQ(stats.masterRequests, 19);

    // The server clock, and pings as the engine clock runs.
    std::optional<std::string> clock;
    net->User().Request<devgame::ServerClockRes>(
        devgame::ServerClockReq(), [&](std::optional<devgame::ServerClockRes> res) { clock = res ? res->clock() : ""; },
        false);
    PumpUntil([&] { return clock.has_value(); }, 0.0);
    PumpUntil([&] { return server.Game()->Stats().pings > 0; }, 1.0);
    ASSERT_TRUE(clock) << "no clock answer within the bound";
    EXPECT_TRUE(ParseClockText(*clock, std::chrono::seconds(0))) << *clock;
    EXPECT_GT(server.Game()->Stats().pings, 0);
    // The facade goes before the interface it was given.
    engine::Engine::ResetForTests();
}

// The world map against the game server: a collect pays each coin new to
// the player's record by the server's own value (never the client's), the
// record comes back with the next login, an unknown coin pays nothing, and
// the stage-event refresh names the scripted question-box stage.
TEST_F(DevServerTest, WorldCoinsPayByTheServersTableAndTheQuestionBoxIsScripted) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    DevGameServerScript script;
    script.questionBoxStage = "1-3-0";
    server.Game()->SetScript(script);
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));

    const auto collect = [&](std::int32_t value, std::int32_t mask) {
        devgame::CollectWorldMapRewardReq req;
        req.set_coinvalue(value);
        req.set_worldcoin(mask);
        std::optional<devgame::CollectWorldMapRewardRes> answer;
        bool answered = false;
        net->User().Request<devgame::CollectWorldMapRewardRes>(req, [&](std::optional<devgame::CollectWorldMapRewardRes> res) {
            answered = true;
            answer = std::move(res);
        }, false);
        PumpUntil([&] { return answered; }, 0.0);
        EXPECT_TRUE(answered) << "no collect answer within the bound";
        return answer;
    };
    struct Row {
        std::int32_t value, mask, coins;
    };
    // Coin 1 (10), again (nothing new), coins 1 and 5 (5 is new: 30), an id
    // the table does not hold (9: nothing).
    for (const Row row : {Row{999, 0b1, 10}, Row{999, 0b1, 10}, Row{0, 0b10001, 40}, Row{50, 1 << 8, 40}}) {
        const auto res = collect(row.value, row.mask);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->error(), devgame::NONE);
        EXPECT_EQ(res->propertydata().coins(), row.coins) << "mask " << row.mask;
    }
    EXPECT_EQ(server.Game()->Stats().worldCoinCollects, 4);
    EXPECT_EQ(server.Game()->Stats().worldCoinsCredited, 40);

    std::optional<devgame::RefreshStageEventInfoRes> refreshed;
    net->User().Request<devgame::RefreshStageEventInfoRes>(
        devgame::RefreshStageEventInfoReq(),
        [&](std::optional<devgame::RefreshStageEventInfoRes> res) { refreshed = res.value_or(devgame::RefreshStageEventInfoRes()); },
        false);
    PumpUntil([&] { return refreshed.has_value(); }, 0.0);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->questionboxstage().mapid(), "1-3-0");
    EXPECT_GT(refreshed->questionboxendtime(), 0);

    // The record is the next login's; an error refuses and changes nothing.
    std::int32_t loginCoins = -1;
    BrisaNetServices again;
    again.handleLoginResponse = [&](const devgame::GameLoginRes& res) { loginCoins = res.worldcoin(); };
    engine::Engine::ResetForTests();
    ASSERT_TRUE(LogInClient(settings, ui, std::move(again)));
    EXPECT_EQ(loginCoins, 0b100010001);
    script.worldMapError = devgame::INTERNAL_SERVER_ERROR;
    server.Game()->SetScript(script);
    const auto refused = collect(10, 0b10);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), devgame::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(server.Game()->Stats().worldCoinsCredited, 40);
    engine::Engine::ResetForTests();
}

// Matchmaking against the game server: a start that times out shows its box
// with the time-out sound, a cancel after it still ends the wait, and a
// start that is cancelled in time is cancelled on the server.
TEST_F(DevServerTest, MatchmakingTimesOutAndIsCancelled) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    DevGameServerScript script;
    script.matchTimeoutMilliseconds = 0;  // due at once
    server.Game()->SetScript(script);
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));

    FakeGameServer unused;
    GlobalPlayInfo play{unused};
    play.gameMode.SetValue(devgame::GAME_MODE_MULTI);
    std::vector<std::string> sounds;
    RecordingSessionUi ui;
    BrisaNetServices services;
    services.rooms.playInfo = [&] { return &play; };
    services.rooms.playEffect = [&](const std::string& key) { sounds.push_back(key); };
    ASSERT_TRUE(LogInClient(settings, ui, std::move(services)));

    int cancelPossible = 0, timeOuts = 0, errors = 0, cancels = 0;
    auto start = [&] {
        return net->User().OnMatchMake(
            BrisaUser::RoomTypeMulti, [&](bool) { ++cancelPossible; }, [&] { ++timeOuts; }, [&] { ++errors; });
    };
    ASSERT_TRUE(start());
    PumpUntil([&] { return !ui.OpenBoxes().empty(); }, 0.0);
    ASSERT_EQ(ui.OpenBoxes().size(), 1u) << "no time-out box within the bound";
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageLabel, "Multi_MatchmakeTimeout");
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Scene_Game_Multi);
    EXPECT_THAT(sounds,
                ::testing::ElementsAre(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_MAIN_PUXM::Matching_TimeOut)));
    EXPECT_TRUE(play.matchTimeOut.Value());
    EXPECT_EQ(cancelPossible, 1);
    ui.CloseFirst();
    EXPECT_EQ(timeOuts, 1);
    // The server ended it: the cancel is refused, and still ends the wait.
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [&] { ++cancels; }));
    PumpUntil([&] { return cancels > 0; }, 0.0);
    EXPECT_EQ(cancels, 1);

    // A start cancelled before its time-out.
    script.matchTimeoutMilliseconds = 3'600'000;
    server.Game()->SetScript(script);
    play.matchTimeOut.SetValue(false);
    ASSERT_TRUE(start());
    PumpUntil([&] { return cancelPossible == 2; }, 0.0);
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [&] { ++cancels; }));
    PumpUntil([&] { return cancels == 2; }, 0.0);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(errors, 0);
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.matchStarts, 2);
    EXPECT_EQ(stats.matchTimeouts, 1);
    EXPECT_EQ(stats.matchCancels, 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
