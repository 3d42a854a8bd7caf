// The development server in-process: its command line, the settings file it
// hands the client (and the files it refuses to replace), and a client
// session against its game server over TLS with the authority it made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "proto/rules/GameRuleConstants.h"
#include "proto/rules/ServerClockText.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "support/DevMasterData.h"
#include "support/FakeGameServer.h"
#include "support/TestPaths.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so the text comparisons below see exactly what
// was written. A file that cannot be opened gives an empty string, the same as an empty file, so a
// caller that cares must check for the file itself.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One refused command line and the full text of its refusal. The name becomes the suffix of the
// generated test, so it must be unique in the list and hold nothing but letters, digits and
// underscores. PrintTo makes a failure show that name instead of the raw bytes of the struct.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* error;
    friend void PrintTo(const BadArgs& row, std::ostream* os) { *os << row.name; }
};

class DevServerArgsTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(DevServerArgsTest, RefusesWithTheReason) {
    std::string error;
    // The parser reports a refusal by returning nothing and filling the error text. The whole text
    // is compared, so rewording a message in the parser means changing its row here as well.
    EXPECT_FALSE(ParseDevServerOptions(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

// The rows sit on the edges of the ranges: 65536 is one past the last port, 100 one past the last
// refusal result and one past the most hearts, and 0 is refused for the versus time and the text
// version. Values such as 8x and 2x show that a number with trailing characters is refused instead
// of being read up to the first letter.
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
                      BadArgs{"TextVersion", {"--text-version", "0"}, "--text-version 0: not a whole number from 1"},
                      BadArgs{"VersusSeconds", {"--versus-seconds", "0"},
                              "--versus-seconds 0: not a number of seconds from above 0 to 10000000"},
                      BadArgs{"DummyAfter", {"--versus-dummy-after", "soon"},
                              "--versus-dummy-after soon: not a number of seconds from 0 to 10000000"},
                      BadArgs{"SeasonChange", {"--season-change", "1000"},
                              "--season-change 1000: not MMR:RATE (two numbers from 0, the rate up to 1000000)"},
                      BadArgs{"SeasonChangeRate", {"--season-change", "1000:-2"},
                              "--season-change 1000:-2: not MMR:RATE (two numbers from 0, the rate up to 1000000)"},
                      BadArgs{"BoxKeys", {"--league-box-keys", "-1"},
                              "--league-box-keys -1: not a number of keys from 0 to 1000"},
                      BadArgs{"Hearts", {"--new-player-hearts", "100"},
                              "--new-player-hearts 100: not a number of hearts from 0 to 99"},
                      BadArgs{"TutorialsTrailingComma", {"--tutorials-done", "20400,"},
                              "--tutorials-done 20400,: not tutorial ids (whole numbers from 1) separated by commas"},
                      BadArgs{"TutorialsNotANumber", {"--tutorials-done", "20400,x"},
                              "--tutorials-done 20400,x: not tutorial ids (whole numbers from 1) separated by commas"},
                      BadArgs{"RefusalSuccess", {"--refuse-authentication", "0"},
                              "--refuse-authentication 0: not a result from 1 to 99"},
                      BadArgs{"RefusalRange", {"--refuse-authentication", "100"},
                              "--refuse-authentication 100: not a result from 1 to 99"},
                      BadArgs{"RefusalText", {"--refuse-authentication", "2x"},
                              "--refuse-authentication 2x: not a result from 1 to 99"},
                      BadArgs{"StartAtTwoParts", {"--start-at", "5-2"},
                              "--start-at 5-2: not a stage id (type-main-sub, whole numbers)"},
                      BadArgs{"StartAtFourParts", {"--start-at", "5-2-3-4"},
                              "--start-at 5-2-3-4: not a stage id (type-main-sub, whole numbers)"},
                      BadArgs{"StartAtText", {"--start-at", "five-2-3"},
                              "--start-at five-2-3: not a stage id (type-main-sub, whole numbers)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DevServerArgs, ReadsEveryOption) {
    std::string error;
    // Options of the same kind get different values, such as 7001 and 7002 for the two ports or
    // 60, 12 and 30 for versus times, so an option stored in the wrong field fails a comparison
    // below. An option added to the parser should be added here with a value of its own.
    const auto options = ParseDevServerOptions({"--settings", "s.json", "--game-port", "7001", "--management-port",
                                                "7002", "--master", "m", "--state", "301", "--seconds", "2.5",
                                                "--content", "c", "--texts", "t", "--text-version", "9",
                                                "--versus-seconds", "60", "--versus-dummy-after", "4",
                                                "--versus-regen-seconds", "12", "--versus-alert-seconds", "0",
                                                "--versus-rejoin-seconds", "30", "--season-change", "900:3",
                                                "--league-box-keys", "4",
                                                "--league-box-cooltime-seconds", "90", "--new-player-hearts", "1",
                                                "--tutorials-done", "20400,20090", "--refuse-authentication", "2",
                                                "--start-at", "5-2-3"},
                                               error);
    // This must be an ASSERT because the lines below dereference the result. The parser's own
    // reason is printed when it refuses.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->settingsFile, "s.json");
    EXPECT_EQ(options->gamePort, 7001);
    EXPECT_EQ(options->managementPort, 7002);
    EXPECT_EQ(options->masterFolder, "m");
    EXPECT_EQ(options->state, 301);
    EXPECT_DOUBLE_EQ(options->seconds, 2.5);
    EXPECT_EQ(options->contentFolder, "c");
    EXPECT_EQ(options->tutorialsDone, (std::vector<std::int32_t>{20400, 20090}));
    EXPECT_EQ(options->textFolder, "t");
    EXPECT_EQ(options->textVersion, 9);
    EXPECT_DOUBLE_EQ(options->versusSeconds, 60);
    EXPECT_EQ(options->versusDummyAfter, 4.0);
    EXPECT_DOUBLE_EQ(options->versusRegenSeconds, 12);
    EXPECT_DOUBLE_EQ(options->versusAlertSeconds, 0);
    EXPECT_DOUBLE_EQ(options->versusRejoinSeconds, 30);
    EXPECT_EQ(options->seasonChange, std::make_pair(900, 3));
    EXPECT_EQ(options->leagueBoxKeys, 4);
    EXPECT_EQ(options->leagueBoxCooltimeSeconds, 90.0);
    EXPECT_EQ(options->newPlayerHearts, 1);
    EXPECT_EQ(options->refuseAuthentication, 2);
    EXPECT_EQ(options->startAt, "5-2-3");
    // No --help was given, and a full command line must not switch it on by itself.
    EXPECT_FALSE(options->help);
}

// A bad command line says what was wrong in one line and points at --help,
// as the other tools do, instead of printing the whole help.
TEST(DevServerArgs, AUsageErrorIsOneLineAndThePointerToTheHelp) {
    std::string error;
    // The refusal text comes from the parser and the rest from DevServerUsageError, which puts the
    // program's name before it and the line about --help after it. The message must therefore not
    // carry the program's name already.
    ASSERT_FALSE(ParseDevServerOptions({"--bogus"}, error));
    EXPECT_EQ(DevServerUsageError(error),
              "tavor-devserver: unknown option --bogus\nRun tavor-devserver --help for the options.\n");
}

// Gives a test its own folder, options that point into it, and a client for its server. A test
// changes the options before it builds its DevServer from them, starts the server, and then calls
// LogInClient. The helpers that talk to the server use the facade pointer which LogInClient sets,
// so they cannot be called before it.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so two tests of this fixture do not see
        // each other's settings files. The folder may still be there from a run that was killed,
        // which is why it is removed before it is created.
        folder = fs::temp_directory_path() /
                 ("tavor-devserver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        options.settingsFile = folder / "settings.json";
        // The sample tables from the source tree are read in place. Tests that need broken tables
        // point masterFolder at a copy inside the temporary folder instead of editing these.
        options.masterFolder = fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/master";
    }
    // Servers declared in a test body are already destroyed when this runs, as are its interface
    // and its captured locals. The engine and the configuration are global and would carry over
    // into the next test without the resets. The folder goes last.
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
        // Dropping the engine and the configuration first makes each call a new client with no
        // session left from before. This is what lets a test log in a second time to see what the
        // server has kept for the player.
        engine::Engine::ResetForTests();
        Configuration::Reset();
        const auto parsed = Configuration::LoadSettings(settings.dump());
        EXPECT_TRUE(parsed.settings);
        // The problem text is streamed only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
        EXPECT_EQ(Configuration::ManagementServerAddress(), settings["managementServer"].get<std::string>());
        // The address comes from the written settings and not from the server object, so a wrong
        // address in the file is reported here as well as by the login that follows.
        EXPECT_EQ(Configuration::SetGameServerAddress(settings["defaultGameServerAddress"].get<std::string>()),
                  Configuration::AddressResult::Set);
        // Fetched after the reset above, so that the other helpers work with the facade of the new
        // engine and not with a pointer kept from an earlier login.
        net = BrisaNet::Inst();
        // The facade gets a plain pointer, and the interface belongs to the calling test. A test
        // whose interface is a local must therefore reset the engine before it returns.
        services.ui = &ui;
        services.account = [] { return PlatformAccount{"baas-dev", "token-dev", "", "market", "", "en", 0, 0}; };
        // A handler set by the test is kept, which is how tests look at the login answer. Without
        // one an empty handler is filled in, so the call always has a target.
        if (!services.handleLoginResponse) services.handleLoginResponse = [](const devgame::GameLoginRes&) {};
        services.socketSettings.extraCaFile = settings["trustedCaFile"].get<std::string>();
        net->SetServices(std::move(services));

        std::optional<std::int64_t> userNo;
        bool ended = false;
        // The user number is set only when both answers arrived and the authentication carried no
        // error. A refused login and one that never ended both return nothing, but the second also
        // fails the check on `ended` below.
        net->SessionLoginWithGameLogin("baas-dev", "token-dev", [&](const auto& auth, const auto& login) {
            ended = true;
            if (auth && login && auth->error() == devgame::NONE) userNo = login->userno();
        });
        // A frame length of zero leaves the engine's clock where it is, so the login goes forward
        // by socket events alone and engine timers do not run during the wait.
        PumpUntil([&] { return ended; }, 0.0);
        EXPECT_TRUE(ended) << "no login within the bound";
        return userNo;
    }
    // Frames `seconds` apart, waiting on the socket between them, until
    // `done` holds or 30 s have passed.
    template <typename Done>
    void PumpUntil(Done done, double seconds) {
        // The bound is measured on the real steady clock, whatever the frame length is. The
        // condition is tested before the first frame, so one that already holds costs nothing. The
        // function does not tell whether the condition or the bound ended it, so callers have to
        // check their own variable afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Instance().Frame(seconds);
            // Waits up to 20 ms for the socket between frames, which keeps the loop from spinning
            // at full speed while the server works on its answer.
            net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(20));
        }
    }

    // One request over the client, answered within the bound (none: no
    // answer, or one that did not parse).
    template <typename Res, typename Req>
    std::optional<Res> Ask(const Req& request) {
        std::optional<Res> answer;
        // Kept apart from `answer` because an answer that did not parse arrives as an empty
        // optional. The flag ends the wait in that case too, and the caller then sees the empty
        // result at once instead of after 30 s.
        bool answered = false;
        net->User().Request<Res>(
            request,
            [&](std::optional<Res> res) {
                answered = true;
                answer = std::move(res);
            },
            false);
        PumpUntil([&] { return answered; }, 0.0);
        // The name comes from the message's descriptor, so Res has to be a generated protobuf
        // message with full descriptors.
        EXPECT_TRUE(answered) << "no " << Res::descriptor()->name() << " within the bound";
        return answer;
    }
    // Opens the single-player room of `stage` (no items); true when the
    // server held it.
    bool OpenRoom(const std::string& stage) {
        // Three states are needed: no value while the answer is awaited, false when the server
        // refused, true when it holds the room. A wait that runs out ends as false through
        // value_or, so callers can simply assert on the result.
        std::optional<bool> held;
        EXPECT_TRUE(net->User().ReadySingleStage(
            stage, nullptr,
            [&](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeCreateRoom result, const std::string&,
                const Skarn::Payload&) { held = result == Skarn::Defines::ResultCodeCreateRoom::CREATE_ROOM_SUCCESS; }));
        PumpUntil([&] { return held.has_value(); }, 0.0);
        return held.value_or(false);
    }
    bool LeaveRoom() {
        // The same three states as in OpenRoom. After a success the server treats the player as
        // outside any room, and play-item requests are refused until another room is opened.
        std::optional<bool> left;
        net->LeaveRoom([&](Skarn::Defines::ResultCodeLeaveRoom result) {
            left = result == Skarn::Defines::ResultCodeLeaveRoom::LEAVE_ROOM_SUCCESS;
        });
        PumpUntil([&] { return left.has_value(); }, 0.0);
        return left.value_or(false);
    }

    fs::path folder;
    DevServerOptions options;
    // Null until LogInClient has run, and replaced by each further login.
    BrisaNet* net = nullptr;
};

TEST_F(DevServerTest, TheVersusOptionsReachTheGameServer) {
    // The server takes seconds and its script holds milliseconds, so the values below are
    // multiplied by 1000: 2.5 becomes 2500 and 7.5 becomes 7500. The fractions show that the
    // conversion comes before any rounding to whole seconds.
    options.versusSeconds = 90;
    options.versusDummyAfter = 2.5;
    options.versusRegenSeconds = 7.5;
    // Zero is a real value here and not a sign for "use the default". It must reach the script as
    // 0, while a server without the option has 20000.
    options.versusRejoinSeconds = 0;
    options.newToLessons = true;
    options.leagueBoxKeys = 4;
    options.leagueBoxCooltimeSeconds = 1.5;
    options.newPlayerHearts = 2;
    DevServer server(options);
    ASSERT_TRUE(server.Start()) << "start";
    const auto script = server.Game()->Script();
    ASSERT_TRUE(script.newPlayerHearts);
    EXPECT_EQ(script.newPlayerHearts->hearts(), 2);
    EXPECT_EQ(script.leagueBoxStartKeys, 4);
    EXPECT_EQ(script.leagueBoxCooltimeMilliseconds, 1500);
    EXPECT_EQ(script.versusMatchMilliseconds, 90000);
    EXPECT_EQ(script.matchAfterMilliseconds, 2500);
    EXPECT_EQ(script.versusRegenMilliseconds, 7500);
    EXPECT_EQ(script.versusRejoinMilliseconds, 0);
    EXPECT_TRUE(script.newToLessons);
    // A second server with untouched options runs beside the first and pins the defaults. It needs
    // a settings file of its own, since both servers write one when they start.
    DevServerOptions defaults;
    defaults.settingsFile = folder / "plain.json";
    defaults.masterFolder = options.masterFolder;
    DevServer plain(defaults);
    ASSERT_TRUE(plain.Start()) << "start";
    EXPECT_EQ(plain.Game()->Script().versusMatchMilliseconds, 180000);
    EXPECT_FALSE(plain.Game()->Script().matchAfterMilliseconds) << "a lone player waits for a second one";
    EXPECT_EQ(plain.Game()->Script().versusRegenMilliseconds, 15000);
    EXPECT_EQ(plain.Game()->Script().versusRegenAlertMilliseconds, 10000);
    EXPECT_EQ(plain.Game()->Script().versusRejoinMilliseconds, 20000);
}

TEST_F(DevServerTest, WritesItsSettingsAndRemovesThemAtTheEnd) {
    // Left over by an earlier run that did not end: its own files are replaced.
    { std::ofstream(options.settingsFile) << R"({"writtenBy":"tavor-devserver","sessionPassword":"old"})"; }
    { std::ofstream(options.settingsFile.string() + ".ca.pem") << "# tavor-devserver certificate authority\n"; }
    // Both leftovers carry the server's own mark, a writtenBy member in the settings and a comment
    // line in the authority file. Start takes the mark as leave to replace them.
    DevServer server(options);
    ASSERT_TRUE(server.Start()) << "start";
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    EXPECT_EQ(settings["writtenBy"], "tavor-devserver");
    // The ports are asked from the running server and not from the options, so the file has to
    // name the ports that were really opened.
    EXPECT_EQ(settings["managementServer"], "https://127.0.0.1:" + std::to_string(server.ManagementPort()));
    EXPECT_EQ(settings["defaultGameServerAddress"], "localhost:" + std::to_string(server.GamePort()));
    EXPECT_FALSE(settings["sessionPassword"].get<std::string>().empty());
    // The old file held a password word of its own. A different one shows that the file was
    // written anew and not merged with what was there.
    EXPECT_NE(settings["sessionPassword"], "old");
    // The settings must hold an absolute path, because the client that reads them may run in
    // another working directory. Comparing as paths instead of strings leaves differences in
    // separators out of it.
    EXPECT_EQ(fs::path(settings["trustedCaFile"].get<std::string>()), fs::absolute(server.CaFile()));
    EXPECT_NE(ReadAll(server.CaFile()).find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    // The password word is for the owner only.
    EXPECT_EQ(fs::status(options.settingsFile).permissions() & fs::perms::others_read, fs::perms::none);

    // An explicit shutdown, so the files can be checked while the server object still exists.
    // CaFile() is still asked for the path after it.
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
    // The authority file lies beside the settings and is named by appending to the full file name,
    // giving settings.json.ca.pem. Each of the two files is enough to make Start refuse.
    const fs::path ca = options.settingsFile.string() + ".ca.pem";
    for (const Case& c : {Case{"foreign settings", options.settingsFile, R"({"managementServer":"https://x"})"},
                          Case{"settings that are not JSON", options.settingsFile, "hello"},
                          Case{"foreign authority", ca, "-----BEGIN CERTIFICATE-----\n"}}) {
        SCOPED_TRACE(c.what);
        // Both files are cleared before a case writes its one. Otherwise the foreign settings of
        // an earlier case would cause the refusal in the authority case, and the authority check
        // would go untested.
        fs::remove(options.settingsFile);
        fs::remove(ca);
        { std::ofstream(c.file) << c.text; }
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        EXPECT_NE(started.Error().Describe().find("not written by tavor-devserver"), std::string::npos)
            << started.Error().Describe();
        // The refusal must leave the file's bytes alone, and the check on the port shows that it
        // came before the game server was opened.
        EXPECT_EQ(ReadAll(c.file), c.text);
        EXPECT_EQ(server.GamePort(), 0) << "nothing may run";
    }
    fs::remove(options.settingsFile);
    fs::remove(ca);
    // A directory at the settings path is refused for another reason than a foreign file. The two
    // foreign files have to go first, since the directory needs the name and the authority file
    // would give its own refusal.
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
    // The fixture's sample folder is replaced by one the test can fill with broken tables. The
    // server reads the folder in Start, so the same options serve all the steps below with
    // different files on disk.
    options.masterFolder = master;
    {
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        // The message names the member by its index, maps[0].file, so the reader can find the row
        // in a long list. An absolute path is refused before it is used as a map.
        EXPECT_NE(started.Error().Describe().find("maps[0].file must be a relative path"), std::string::npos)
            << started.Error().Describe();
    }
    { std::ofstream(master / "maps.json") << R"({"maps":[]})"; }
    { std::ofstream(master / "table-02.json") << R"({"dataCode":"CHARACTER_DATA"})"; }
    {
        DevServer server(options);
        const auto started = server.Start();
        ASSERT_FALSE(started);
        // The number in a table's file name and the dataCode inside it must agree. Here
        // table-02.json declares CHARACTER_DATA, whose number is 1, so the error reads "dataCode 1
        // is not 2".
        EXPECT_NE(started.Error().Describe().find("dataCode 1 is not 2"), std::string::npos)
            << started.Error().Describe();
    }
    // Without the bad table the folder holds nothing but an empty list of maps, and that is enough
    // for a server to start. The later failure can then come from the port alone.
    fs::remove(master / "table-02.json");
    DevServer first(options);
    ASSERT_TRUE(first.Start());
    DevServerOptions clash = options;
    // A settings file of its own leaves the port as the one thing the two servers share. The first
    // must stay alive through the second Start, or its port would be free again.
    clash.settingsFile = folder / "other.json";
    clash.gamePort = first.GamePort();
    DevServer second(clash);
    const auto started = second.Start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.Error().Describe().find("game server on port " + std::to_string(first.GamePort())),
              std::string::npos)
        << started.Error().Describe();
    // A server that could not open its port must not leave settings behind, since a client would
    // read them and connect to nothing.
    EXPECT_FALSE(fs::exists(clash.settingsFile));
}

// A master table that is not JSON, holds a number past a double's range or
// a value its message refuses: one line that names the file, the line and
// the field (the sample's rank table, one value changed on the line given).
TEST_F(DevServerTest, ABadMasterTableIsOneLineWithFileLineAndField) {
    // One edit of the sample table and what the error must say about it. The first occurrence of
    // `from` is replaced, so the text has to be chosen such that its first match lies on the line
    // given, counted from 1.
    struct Case {
        const char* what;
        const char* from;  // in the sample table's text
        const char* to;
        int line;
        const char* says;  // in the message
    };
    const fs::path sample = fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/master/table-02.json";
    const std::string text = ReadAll(sample);
    const fs::path master = folder / "master";
    fs::create_directories(master);
    { std::ofstream(master / "maps.json") << R"({"maps":[]})"; }
    const fs::path table = master / "table-02.json";
    for (const Case& c :
         {Case{"a double's range", R"("gauge": 300})", R"("gauge": 1e400})", 6,
               "characterRankBaseData.3.gauge number overflow parsing '1e400'"},
          Case{"a negative one", R"("gauge": 60})", R"("gauge": -2e999})", 9, "characterRankBaseData.6.gauge"},
          Case{"a missing comma", R"("rank": 3, )", R"("rank": 3 )", 6, "characterRankBaseData.3.rank syntax error"},
          Case{"an integer field's range", R"("rank": 2, "gauge": 200)", R"("rank": 2, "gauge": 1e300)", 5,
               "invalid value 1e+300"},
          Case{"a text for a number", R"("rank": 4, "gauge": 400)", R"("rank": "four", "gauge": 400)", 7,
               "invalid value \"four\""},
          Case{"an unknown field", R"("gauge": 240})", R"("gauge": 240, "colour": 1})", 12, "colour"}}) {
        SCOPED_TRACE(c.what);
        const auto at = text.find(c.from);
        // When the sample is reformatted and the text is no longer found, the case fails here
        // instead of loading an unedited table.
        ASSERT_NE(at, std::string::npos);
        std::string edited = text;
        edited.replace(at, std::string(c.from).size(), c.to);
        { std::ofstream(table) << edited; }
        const auto loaded = LoadDevMasterData(master);
        ASSERT_FALSE(loaded);
        const std::string says = loaded.Error().Describe();
        EXPECT_EQ(says.find('\n'), std::string::npos) << says;
        // A rfind that may start only at position 0 tests whether the message begins with the
        // given text: path, colon, line, colon, space. Nothing may stand before the path.
        EXPECT_EQ(says.rfind(table.string() + ":" + std::to_string(c.line) + ": ", 0), 0u) << says;
        EXPECT_NE(says.find(c.says), std::string::npos) << says;
    }
    // The development server says it in one line too.
    options.masterFolder = master;
    // The table of the last case, with its unknown field, is still on disk and is what this server
    // finds. Start has to pass the loader's message on without adding line breaks.
    DevServer server(options);
    const auto started = server.Start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Error().Describe().find('\n'), std::string::npos) << started.Error().Describe();
}

// A client session against the game server, trusting only the authority the
// settings name.
TEST_F(DevServerTest, AClientLogsInWithTheSettingsItWrote) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));

    RecordingSessionUi ui;
    BrisaNetServices services;
    // Records the data code of each arriving part, so the order of arrival can be checked below as
    // well as the number of parts. The handler refers to these locals, which therefore have to
    // live until the engine is reset at the end.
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
    // One login makes one authentication, one login and one player on the server. A retry inside
    // the client would raise the first two counts and show here.
    EXPECT_EQ(stats.authentications, 1);
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.players, 1);
    // The whole master data came before the login's end: the maps pushed in
    // five parts (more than one frame holds) and their marker, then parts 1
    // to 18 on request.
    std::vector<int> expected{0, 0, 0, 0, 0, 18};
    for (int code = 1; code <= 18; ++code) expected.push_back(code);
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(maps, 30u) << "the sample's nineteen stage maps, its versus map and the ten event-round stages";
    // The client saw 24 parts, the six listed first and then codes 1 to 18, but made only 19
    // requests. The count of requests is therefore not the count of parts received.
    EXPECT_EQ(stats.masterRequests, 19);

    // The server clock, and pings as the engine clock runs.
    std::optional<std::string> clock;
    // An answer that does not parse is stored as text too, so it ends the wait, and the parse
    // check below then fails with its content. No value at all means that nothing came.
    net->User().Request<devgame::ServerClockRes>(
        devgame::ServerClockReq(), [&](std::optional<devgame::ServerClockRes> res) { clock = res ? res->clock() : ""; },
        false);
    PumpUntil([&] { return clock.has_value(); }, 0.0);
    // Pings follow the engine's clock, which stands still in the waits above. Here each frame
    // moves it by a whole second while at most about 20 ms are spent waiting on the socket, so a
    // ping that is many engine seconds away is reached well inside the bound.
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
    // SetScript hands over the whole script and not a single field. The local copy is kept and
    // edited again further down, so this stage stays scripted when the error is added.
    script.questionBoxStage = "1-3-0";
    server.Game()->SetScript(script);
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));

    // Sends the value the client claims together with the mask of coins it took, where bit n-1
    // stands for coin n: 0b1 is coin 1, 0b10001 is coins 1 and 5, and 1 << 8 is coin 9.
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
    // This counts coins of the wallet and not pickups: 10 for coin 1 and 30 for coin 5. The
    // counter above it counts requests, including the two that paid nothing.
    EXPECT_EQ(server.Game()->Stats().worldCoinsCredited, 40);

    std::optional<devgame::RefreshStageEventInfoRes> refreshed;
    // An answer that does not parse is replaced by an empty message, so it ends the wait and then
    // fails the check of the stage below.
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
    // Bits 0, 4 and 8 stand for coins 1, 5 and 9. Coin 9 is in the record although the price table
    // does not know it and it paid nothing, so the record and the payment are separate things.
    EXPECT_EQ(loginCoins, 0b100010001);
    script.worldMapError = devgame::INTERNAL_SERVER_ERROR;
    server.Game()->SetScript(script);
    // Coin 2 is not in the player's record yet, so the request would be a new pickup. With the
    // scripted error it is refused, and the credited total has to stay at 40.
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

    // GlobalPlayInfo needs a server interface to be built. This test talks to the real development
    // server through the client, so the fake merely fills that place.
    FakeGameServer unused;
    GlobalPlayInfo play{unused};
    play.gameMode.SetValue(devgame::GAME_MODE_MULTI);
    std::vector<std::string> sounds;
    RecordingSessionUi ui;
    BrisaNetServices services;
    // Gives the client the play whose time-out flag it sets and the sink for its sounds. Both
    // handlers refer to locals, which is a further reason for the engine reset at the end.
    services.rooms.playInfo = [&] { return &play; };
    services.rooms.playEffect = [&](const std::string& key) { sounds.push_back(key); };
    ASSERT_TRUE(LogInClient(settings, ui, std::move(services)));

    int cancelPossible = 0, timeOuts = 0, errors = 0, cancels = 0;
    // Starts a match and counts its callbacks, so one set of counters runs through both starts.
    // The second start is recognised by cancelPossible reaching 2.
    auto start = [&] {
        return net->User().OnMatchMake(
            BrisaUser::RoomTypeMulti, [&](bool) { ++cancelPossible; }, [&] { ++timeOuts; }, [&] { ++errors; });
    };
    ASSERT_TRUE(start());
    // The wait is for the message box and not for the time-out callback, whose count is checked
    // after the box has been closed. Waiting for the callback with the box still open could run
    // into the bound.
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
    // The first match left the flag set, and it is cleared so that the second start does not begin
    // as one already timed out.
    play.matchTimeOut.SetValue(false);
    ASSERT_TRUE(start());
    // The cancel is sent after the callback has said that cancelling is possible, which shows that
    // this start was taken up before it is withdrawn.
    PumpUntil([&] { return cancelPossible == 2; }, 0.0);
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [&] { ++cancels; }));
    PumpUntil([&] { return cancels == 2; }, 0.0);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(errors, 0);
    // The client cancelled twice, but the server counts one. The first cancel came for a match
    // that had already timed out, so it was refused and left the counter alone. The one box in
    // total shows that neither cancel opened another.
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.matchStarts, 2);
    EXPECT_EQ(stats.matchTimeouts, 1);
    EXPECT_EQ(stats.matchCancels, 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    engine::Engine::ResetForTests();
}


// What a play-item answer showed: its code, the wallet it carried (coins,
// diamonds, free diamonds; -1 when none) and whether it named a transaction.
struct Seen {
    devgame::ErrorCode error = devgame::NONE;
    std::int32_t coins = -1, diamonds = -1, freeDiamonds = -1;
    bool transaction = false;
    std::int32_t seconds = 0, pills = 0;  // a continue's grant
    // All fields are compared, so an expected row also states what must be absent. A wallet with 0
    // coins differs from an answer without a wallet, which keeps its -1 values.
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << "{error " << s.error << ", wallet " << s.coins << "/" << s.diamonds << "/" << s.freeDiamonds
            << (s.transaction ? ", transaction" : "") << ", +" << s.seconds << " s, +" << s.pills << " pills}";
    }
};

// The diamonds are the total and the free ones are a part of it, not an addition. Wallet(2000,
// 100, 30) means 100 diamonds, 30 of them free, and a price of 10 leaves 90 and 20. Five hearts
// are always set, so the heart data is present in each scripted wallet.
devgame::UserPropertyData Wallet(std::int32_t coins, std::int32_t diamonds, std::int32_t freeDiamonds) {
    devgame::UserPropertyData wallet;
    wallet.set_coins(coins);
    wallet.set_diamonds(diamonds);
    wallet.set_freediamonds(freeDiamonds);
    wallet.mutable_heartsdata()->set_hearts(5);
    return wallet;
}

// A refusal must carry no wallet, no transaction and no grant, so a server that sends a wallet
// along with an error fails the comparison.
Seen Refused(devgame::ErrorCode code) { return Seen{code, -1, -1, -1, false, 0, 0}; }

template <typename Res>
Seen SeenOf(const std::optional<Res>& res) {
    // No answer, or one that did not parse, becomes an INVALID_RESPONSE. It then fails as an
    // ordinary mismatch in the row's comparison and not as a crash on an empty optional.
    if (!res) return Refused(devgame::INVALID_RESPONSE);
    Seen seen;
    seen.error = res->error();
    // The checks are made at compile time, because the play-item answers do not all have the same
    // fields. A message without a wallet, a transaction or a grant keeps the default values.
    // Inside the branch has_propertydata still separates a wallet that was not sent from one that
    // is empty.
    if constexpr (requires { res->propertydata(); }) {
        if (res->has_propertydata()) {
            seen.coins = res->propertydata().coins();
            seen.diamonds = res->propertydata().diamonds();
            seen.freeDiamonds = res->propertydata().freediamonds();
        }
    }
    if constexpr (requires { res->transactionid(); }) seen.transaction = !res->transactionid().empty();
    if constexpr (requires { res->gametimelimit(); }) {
        seen.seconds = res->gametimelimit();
        seen.pills = res->pillmovelimitcount();
    }
    return seen;
}

devgame::BuyItemReq Buy(std::int32_t item, std::int32_t quantity = 1,
                        devgame::ItemType type = devgame::ITEM_TYPE_GAME_ITEM) {
    // The item is taken as a plain number and cast, so a test can ask for a code that is no item,
    // such as 0. The quantity is passed on unchecked for the same reason: 0, -5 and 1 << 30 have
    // to reach the server, which must refuse them.
    devgame::BuyItemReq req;
    req.mutable_buyiteminfo()->set_itemid(static_cast<devgame::ItemCode>(item));
    req.mutable_buyiteminfo()->set_itemtype(type);
    req.mutable_buyiteminfo()->set_quantity(quantity);
    return req;
}

devgame::UseItemReq Use(std::int32_t item) {
    devgame::UseItemReq req;
    req.set_useitemcode(static_cast<devgame::ItemCode>(item));
    return req;
}

devgame::ContinueGameReq Continue(bool freeTicket) {
    devgame::ContinueGameReq req;
    // True asks for the free continue that a running event gives. False leaves the payment to the
    // server, which takes a continue ticket when the player has one and diamonds otherwise.
    req.set_usefreecontinueticket(freeTicket);
    return req;
}

// The play's items on a pill stage, one ask after the other: purchases paid
// in coins, in diamonds (free ones first) and at the ruby price when the
// coins fall short, uses of what was bought, continues paid in diamonds and
// by the free-continue event, the refusals of each, and the transactions
// of every diamond spend settled once.
TEST_F(DevServerTest, ThePlayItemsAreServedFromThePlayersWalletAndSettledOnce) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    DevGameServerScript script;
    // The event allows one free continue. Without it a request for the free one is refused, as the
    // time-stage test shows.
    script.freeContinues = 1;
    server.Game()->SetScript(script);
    server.Game()->SetWallets(Wallet(2000, 100, 30));
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));

    // The request is held as a function, so it is sent when its row is reached and not when the
    // table is built. The rows work on one wallet and one stock of items, so their order is part
    // of the test.
    struct Row {
        const char* what;
        std::function<Seen()> ask;
        Seen expected;
    };
    // The request is captured by value, because the function runs long after the argument that
    // made it has gone.
    const auto buy = [&](devgame::BuyItemReq req) { return [this, req] { return SeenOf(Ask<devgame::BuyItemRes>(req)); }; };
    const auto use = [&](std::int32_t item) {
        return [this, item] { return SeenOf(Ask<devgame::UseItemRes>(Use(item))); };
    };
    const auto again = [&](bool freeTicket) {
        return [this, freeTicket] { return SeenOf(Ask<devgame::ContinueGameRes>(Continue(freeTicket))); };
    };
    const auto run = [](const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            EXPECT_EQ(row.ask(), row.expected);
        }
    };
    // Without a room nothing is sold, used or continued.
    run({{"buy outside a room", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL)), Refused(devgame::SINGLE_ROOM_NOT_IN_PLAY)},
         {"use outside a room", use(devgame::ITEM_CODE_ONE_BLOCK_DEL), Refused(devgame::SINGLE_ROOM_NOT_IN_PLAY)},
         {"continue outside a room", again(false), Refused(devgame::SINGLE_ROOM_NOT_IN_PLAY)}});
    ASSERT_TRUE(OpenRoom("1-1-0"));
    // The wallet starts at 2000 coins and 100 diamonds with 30 free. A bomb leaves 90/20, a skill
    // item 1000 coins. Two pill items cost 1800 coins, more than the 1000 left, so the whole price
    // becomes 18 diamonds, leaving 72/2 with the coins untouched. The second skill item takes the
    // last coins. The paid continue then costs 10, the 2 free diamonds and 8 others, leaving 62/0.
    // The paid and the free continue together use up the relay limit, so the third is refused.
    run({
        {"bomb for 10 diamonds, free ones first", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL)),
         Seen{devgame::NONE, 2000, 90, 20, true, 0, 0}},
        {"the bomb bought is used", use(devgame::ITEM_CODE_ONE_BLOCK_DEL), Seen{}},
        {"no bomb left", use(devgame::ITEM_CODE_ONE_BLOCK_DEL), Refused(devgame::INVALID_ITEM_COUNT)},
        {"skill full for 1000 coins", buy(Buy(devgame::ITEM_CODE_SKILL_FULL)), Seen{devgame::NONE, 1000, 90, 20, false, 0, 0}},
        {"two pill items for 1800 coins, short: 18 diamonds", buy(Buy(devgame::ITEM_CODE_MOVECOUNT, 2)),
         Seen{devgame::NONE, 1000, 72, 2, true, 0, 0}},
        {"skill full again for the last coins", buy(Buy(devgame::ITEM_CODE_SKILL_FULL)), Seen{devgame::NONE, 0, 72, 2, false, 0, 0}},
        {"a coin item without a ruby price, coins short", buy(Buy(devgame::ITEM_CODE_SKILL_FULL)),
         Refused(devgame::NOT_ENOUGH_COIN)},
        {"an item without a price row", buy(Buy(devgame::ITEM_CODE_FLOWER)), Refused(devgame::ITEM_NOT_FOUND)},
        {"no item at all", buy(Buy(0)), Refused(devgame::ITEM_NOT_FOUND)},
        {"none asked for", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL, 0)), Refused(devgame::INVALID_ITEM_COUNT)},
        {"a negative count", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL, -5)), Refused(devgame::INVALID_ITEM_COUNT)},
        {"more than a purchase holds", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL, 1 << 30)),
         Refused(devgame::INVALID_ITEM_COUNT)},
        {"not a game item", buy(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL, 1, devgame::ITEM_TYPE_COIN)),
         Refused(devgame::INVALID_REQUEST_PARAMETER)},
        {"a code outside the item codes", use(424242), Refused(devgame::ITEM_NOT_FOUND)},
        {"a pill item is used", use(devgame::ITEM_CODE_MOVECOUNT), Seen{}},
        {"a continue for 10 diamonds grants the relay pills", again(false), Seen{devgame::NONE, 0, 62, 0, true, 0, 5}},
        {"the event's free continue", again(true), Seen{devgame::NONE, 0, 62, 0, false, 0, 5}},
        {"the relay limit is reached", again(false), Refused(devgame::CONTINUE_GAME_LIMIT_COUNT_OVER)},
    });
    auto stats = server.Game()->Stats();
    // Four purchases, not five items: the pill items were bought two at a time and count once. The
    // refused purchases and uses are not counted.
    EXPECT_EQ(stats.itemsBought, 4);
    EXPECT_EQ(stats.itemsUsed, 2);
    EXPECT_EQ(stats.paidContinues, 1);
    EXPECT_EQ(stats.freeContinues, 1);
    // A copy of the ids in the order they were issued, used below both as requests and as the
    // expected list of settled ones.
    const std::vector<std::string> issued = stats.issuedTransactions;
    ASSERT_EQ(issued.size(), 3u) << "the bomb, the pill items at the ruby price and the paid continue";

    const auto settle = [&](std::vector<std::string> ids) {
        devgame::CompleteTransactionReq req;
        for (const std::string& id : ids) req.add_transactionids(id);
        return Ask<devgame::CompleteTransactionRes>(req);
    };
    struct Settle {
        const char* what;
        std::vector<std::string> ids;
        devgame::ErrorCode error;
    };
    // The order proves that a refused request settles nothing. The first two both contain
    // issued[0] and fail because of their other id, yet the third can still settle all three. Had
    // one of them settled issued[0] on the way, the third would answer FINISHED_TRANSACTION.
    for (const Settle& row : {Settle{"a stranger's id settles nothing", {issued[0], "tx-7"}, devgame::TRANSACTION_NOT_FOUND},
                              Settle{"an id twice in one ask", {issued[0], issued[0]}, devgame::FINISHED_TRANSACTION},
                              Settle{"the new ones", issued, devgame::NONE},
                              Settle{"once only", {issued[1]}, devgame::FINISHED_TRANSACTION}}) {
        SCOPED_TRACE(row.what);
        const auto res = settle(row.ids);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->error(), row.error);
        // The totals are sent with a success only. The 62 is the balance after the last paid
        // continue, so settling confirms what was spent and takes nothing more.
        EXPECT_EQ(res->totaldiamonds(), row.error == devgame::NONE ? 62 : 0);
        EXPECT_EQ(res->freediamonds(), 0);
    }
    stats = server.Game()->Stats();
    EXPECT_EQ(stats.settledTransactions, issued);

    // The items the server holds come back with the next login: two skill
    // full and one pill item left, no bomb.
    std::optional<devgame::GameLoginRes> login;
    BrisaNetServices again2;
    again2.handleLoginResponse = [&](const devgame::GameLoginRes& res) { login = res; };
    engine::Engine::ResetForTests();
    ASSERT_TRUE(LogInClient(settings, ui, std::move(again2)));
    ASSERT_TRUE(login);
    // Two skill items were bought and none used, so 2 remain; of two pill items one was used. The
    // bomb is missing from the map and not listed with a quantity of 0. The map is copied into an
    // ordered one, so it can be compared as a whole.
    std::map<std::int32_t, std::int32_t> items;
    for (const auto& [code, item] : login->gameitemdatamap()) items[code] = item.quantity();
    EXPECT_EQ(items, (std::map<std::int32_t, std::int32_t>{{devgame::ITEM_CODE_MOVECOUNT, 1},
                                                            {devgame::ITEM_CODE_SKILL_FULL, 2}}));
    EXPECT_EQ(login->propertydata().diamonds(), 62);
    EXPECT_THAT(login->tutorialeventidlist(), ::testing::IsSupersetOf({DevGameServer::kMoveCountItemTutorial,
                                                                       DevGameServer::kReadyItemTutorial}));
    engine::Engine::ResetForTests();
}

// A time stage's continue: a continue ticket of its kind pays before the
// diamonds, the free continue is the event's to give, diamonds short are
// refused, a room left and opened again starts its continues anew, and a
// bonus stage has none.
TEST_F(DevServerTest, ATimeStagesContinueIsPaidByItsTicketThenInDiamonds) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    // 25 diamonds pay for the ticket and one continue at 10 each and leave 5, which is too little
    // for another.
    server.Game()->SetWallets(Wallet(0, 25, 0));
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));
    ASSERT_TRUE(OpenRoom("1-3-0"));
    const auto again = [&](bool freeTicket) { return SeenOf(Ask<devgame::ContinueGameRes>(Continue(freeTicket))); };
    EXPECT_EQ(SeenOf(Ask<devgame::BuyItemRes>(Buy(devgame::ITEM_CODE_CONTINUE_TIMEPLUS))),
              (Seen{devgame::NONE, 0, 15, 0, true, 0, 0}));
    // The refusal must not use up the ticket bought just before, since the next request is paid
    // with it.
    EXPECT_EQ(again(true), Refused(devgame::EVENT_DAILY_CONTINUE_GAME_LIMIT_COUNT_OVER)) << "no free-continue event";
    // The wallet stays at 15 diamonds and no transaction is issued. The second 15 in the row is
    // the seconds granted, where a pill stage grants pills instead.
    EXPECT_EQ(again(false), (Seen{devgame::NONE, 0, 15, 0, false, 15, 0})) << "the ticket pays";
    EXPECT_EQ(again(false), (Seen{devgame::NONE, 0, 5, 0, true, 15, 0})) << "then diamonds";
    EXPECT_EQ(server.Game()->Stats().ticketContinues, 1);

    ASSERT_TRUE(LeaveRoom());
    EXPECT_EQ(again(false), Refused(devgame::SINGLE_ROOM_NOT_IN_PLAY));
    ASSERT_TRUE(OpenRoom("1-3-0"));
    // The first room had already used two continues. If the count had been carried over, the
    // answer would be about the limit; being refused for diamonds shows that the count began
    // again.
    EXPECT_EQ(again(false), Refused(devgame::NOT_ENOUGH_RUBY)) << "a new room, 5 diamonds of 10";
    EXPECT_EQ(SeenOf(Ask<devgame::BuyItemRes>(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL))), Refused(devgame::NOT_ENOUGH_RUBY));
    // The script's refusal comes before anything is looked at.
    DevGameServerScript script;
    script.playItemError = devgame::INTERNAL_SERVER_ERROR;
    server.Game()->SetScript(script);
    // Outside this script the same request fails for lack of diamonds, and the one below for lack
    // of a bomb. Getting the scripted error in both cases shows that it is looked at first.
    EXPECT_EQ(again(false), Refused(devgame::INTERNAL_SERVER_ERROR));
    EXPECT_EQ(SeenOf(Ask<devgame::UseItemRes>(Use(devgame::ITEM_CODE_ONE_BLOCK_DEL))),
              Refused(devgame::INTERNAL_SERVER_ERROR));
    // A bonus stage has no continue.
    server.Game()->SetScript(DevGameServerScript());
    server.Game()->SetWallets(Wallet(0, 50, 0));
    ASSERT_TRUE(LeaveRoom());
    ASSERT_TRUE(OpenRoom("7-10001-0"));
    EXPECT_EQ(again(false), Refused(devgame::CONTINUE_GAME_LIMIT_COUNT_OVER));
    engine::Engine::ResetForTests();
}

// The character slots: a character the player owns into a slot of its
// kind, moved from the mode's other slot; the doctor's slot is never
// emptied; every bad ask is refused and changes nothing.
TEST_F(DevServerTest, CharactersAreEquippedIntoTheSlotsOfTheirKind) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));
    using Slots = std::map<std::int32_t, std::int32_t>;
    const auto slotsOf = [](const devgame::EquipCharacterRes& res, devgame::GameMode mode) {
        // A mode missing from the answer gives an empty map, which then fails the comparison,
        // since a mode's slots are always expected to hold three entries.
        Slots out;
        const auto& modes = res.ownedcharactersdata().equippedcharactermap();
        if (const auto it = modes.find(mode); it != modes.end()) {
            for (const auto& [slot, code] : it->second.slotmap()) out[slot] = code;
        }
        return out;
    };
    struct Row {
        const char* what;
        std::int32_t mode, slot, code;
        devgame::ErrorCode error;
        Slots single;  // the single mode's slots after a success
    };
    const std::int32_t dr = devgame::CHARACTER_CODE_DR_01, sub1 = devgame::CHARACTER_CODE_SUB_01,
                       sub2 = devgame::CHARACTER_CODE_SUB_02;
    // A new player has the doctor and both assistants in place: {0: dr, 1: sub1, 2: sub2}. Putting
    // sub2 into slot 1 takes it out of slot 2 and pushes sub1 out, leaving slot 2 at 0. An emptied
    // slot stays in the map with code 0. Each later success builds on the one before, and the
    // refused rows stand after them.
    const std::vector<Row> rows = {
        {"an assistant moved from the other slot", devgame::GAME_MODE_SINGLE, 1, sub2, devgame::NONE,
         {{0, dr}, {1, sub2}, {2, 0}}},
        {"the other one into the emptied slot", devgame::GAME_MODE_SINGLE, 2, sub1, devgame::NONE,
         {{0, dr}, {1, sub2}, {2, sub1}}},
        {"an assistant taken out", devgame::GAME_MODE_SINGLE, 1, 0, devgame::NONE, {{0, dr}, {1, 0}, {2, sub1}}},
        {"the doctor's slot emptied", devgame::GAME_MODE_SINGLE, 0, 0, devgame::INVALID_REQUEST_PARAMETER, {}},
        {"an assistant as the doctor", devgame::GAME_MODE_SINGLE, 0, sub1, devgame::INVALID_CHARACTER_CODE, {}},
        {"a doctor as an assistant", devgame::GAME_MODE_SINGLE, 2, dr, devgame::INVALID_CHARACTER_CODE, {}},
        {"no character's code", devgame::GAME_MODE_SINGLE, 1, 77777, devgame::INVALID_CHARACTER_CODE, {}},
        {"a doctor not owned", devgame::GAME_MODE_SINGLE, 0, devgame::CHARACTER_CODE_DR_06, devgame::NOT_HAVE_CHARACTER, {}},
        {"a slot past the three", devgame::GAME_MODE_SINGLE, 3, sub1, devgame::CHARACTER_SLOT_NOT_FOUND, {}},
        {"a negative slot", devgame::GAME_MODE_SINGLE, -1, sub1, devgame::CHARACTER_SLOT_NOT_FOUND, {}},
        {"no game mode", 0, 1, sub1, devgame::GAME_MODE_NOT_FOUND, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        devgame::EquipCharacterReq req;
        req.set_gamemode(static_cast<devgame::GameMode>(row.mode));
        req.set_characterslot(row.slot);
        req.set_changecharactercode(row.code);
        const auto res = Ask<devgame::EquipCharacterRes>(req);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->error(), row.error);
        if (row.error == devgame::NONE) {
            EXPECT_EQ(slotsOf(*res, devgame::GAME_MODE_SINGLE), row.single);
            EXPECT_EQ(slotsOf(*res, devgame::GAME_MODE_MULTI), (Slots{{0, dr}, {1, sub1}, {2, sub2}}))
                << "the other mode keeps its slots";
        } else {
            // A refusal sends no character data at all, so the client has nothing to overwrite its
            // own slots with.
            EXPECT_FALSE(res->has_ownedcharactersdata());
        }
    }
    // The three successes at the top of the table. Refused requests do not add to the count.
    EXPECT_EQ(server.Game()->Stats().equipChanges, 3);
    engine::Engine::ResetForTests();
}

// Bodies that do not parse are refused and the server goes on answering.
TEST_F(DevServerTest, BodiesThatDoNotParseAreRefused) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    server.Game()->SetWallets(Wallet(0, 50, 0));
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));
    ASSERT_TRUE(OpenRoom("1-1-0"));
    // A purchase of a bomb whose item record comes again, cut short.
    devgame::BuyItemReq cut = Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL);
    // The bytes are added as an unknown field with number 1, so they are written after the proper
    // item record and read as the same field again. They begin a nested field whose length is
    // never finished, which makes the parser reject the body although its first part is a valid
    // purchase.
    cut.GetReflection()->MutableUnknownFields(&cut)->AddLengthDelimited(1, std::string("\x0a\xff", 2));
    // Confirms that the bytes really do not parse. Without this the refusal below could come from
    // something else in the request.
    ASSERT_FALSE(devgame::BuyItemReq().ParseFromString(cut.SerializeAsString()));
    EXPECT_EQ(SeenOf(Ask<devgame::BuyItemRes>(cut)), Refused(devgame::INVALID_REQUEST_PARAMETER));
    // A confirmation whose id is no text.
    devgame::CompleteTransactionReq notText;
    // These two bytes are not valid UTF-8, which the parser demands of a string field. The body is
    // well formed otherwise, so this is a second way to fail, separate from the cut length above.
    notText.add_transactionids(std::string("\xff\xfe", 2));
    ASSERT_FALSE(devgame::CompleteTransactionReq().ParseFromString(notText.SerializeAsString()));
    const auto refused = Ask<devgame::CompleteTransactionRes>(notText);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), devgame::INVALID_REQUEST_PARAMETER);
    // Nothing was sold; a proper ask is answered.
    EXPECT_EQ(SeenOf(Ask<devgame::BuyItemRes>(Buy(devgame::ITEM_CODE_ONE_BLOCK_DEL))),
              (Seen{devgame::NONE, 0, 40, 0, true, 0, 0}));
    // One purchase, the proper one, and the wallet went from 50 to 40 just once. The cut request
    // had a complete purchase at its front, which must not have been carried out.
    EXPECT_EQ(server.Game()->Stats().itemsBought, 1);
    engine::Engine::ResetForTests();
}


// The sample master data as the client's lookups read it: the pill stages
// offer the pill item, the time stage the time item, both with the score
// and skill items; four in-game items; the continue's price and grants.
// The daily login bonus: refused without its event, then the next stamp
// of the scripted progress with the seconds to the next daily reset (or the
// scripted ones), kept for the next claim, until the card is full.
TEST_F(DevServerTest, TheLoginBonusClaimTakesTheNextStampUntilTheCardIsFull) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    // 2024-01-01 03:00 UTC.
    constexpr std::int64_t kNowMs = 1704078000000;
    // The server's clock is fixed, so the seconds to the next reset can be worked out below and
    // compared exactly. With a running clock the two sides could differ by a second.
    server.Game()->SetClockMilliseconds([] { return kNowMs; });
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));

    const auto none = Ask<devgame::ReceiveDailyLoginBonusEventRes>(devgame::ReceiveDailyLoginBonusEventReq());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->error(), devgame::EVENT_INVALID_EVENT_ID);

    // Two events run, and the login bonus is not the first, so the server has to find it by its
    // type. The progress entry belongs to it through the event id 9. One stamp of three is already
    // taken, so the next claim gives number 2.
    DevGameServerScript script;
    devgame::EventInfo stars;
    stars.set_eventid(4);
    stars.set_eventtype("CollectStars");
    devgame::EventInfo bonus;
    bonus.set_eventid(9);
    bonus.set_eventtype("LoginBonus");
    bonus.set_details(R"({"maxStampCount": 3, "Rewards": {}})");
    script.runningEvents = std::vector<devgame::EventInfo>{stars, bonus};
    devgame::EventProgressInfo progress;
    progress.set_eventid(9);
    progress.set_progress(1);
    script.eventProgress = {progress};
    server.Game()->SetScript(script);

    const auto master = LoadDevMasterData(options.masterFolder);
    ASSERT_TRUE(master);
    // The hour of the reset is read from the same master data the server loaded, so a change in
    // the sample does not break the test.
    const std::int32_t base = master.Value().Part(devgame::HEART_DATA).systembasedata().countresetbasetime();
    const UtcTime now{std::chrono::seconds(kNowMs / 1000)};
    const auto toReset = static_cast<std::int32_t>((NextDailyReset(now, base) - now).count());
    ASSERT_GT(toReset, 0);

    const auto second = Ask<devgame::ReceiveDailyLoginBonusEventRes>(devgame::ReceiveDailyLoginBonusEventReq());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->error(), devgame::NONE);
    EXPECT_EQ(second->receivedstampindex(), 2);
    EXPECT_EQ(second->remaintimetonextinsec(), toReset);
    ASSERT_EQ(server.Game()->Script().eventProgress.size(), 1u);
    // The stamp is stored in the server's own script, which moves from 1 to 2. The next claim
    // starts from there.
    EXPECT_EQ(server.Game()->Script().eventProgress[0].progress(), 2);

    // The script is read back from the server before it is edited. Sending the older local copy
    // would put the progress back to 1, and the next claim would give stamp 2 a second time.
    script = server.Game()->Script();
    script.loginBonusRemainSeconds = 5;
    server.Game()->SetScript(script);
    const auto third = Ask<devgame::ReceiveDailyLoginBonusEventRes>(devgame::ReceiveDailyLoginBonusEventReq());
    ASSERT_TRUE(third);
    EXPECT_EQ(third->error(), devgame::NONE);
    EXPECT_EQ(third->receivedstampindex(), 3);
    EXPECT_EQ(third->remaintimetonextinsec(), 5);

    const auto full = Ask<devgame::ReceiveDailyLoginBonusEventRes>(devgame::ReceiveDailyLoginBonusEventReq());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->error(), devgame::EVENT_DAILY_LOGIN_BONUS_END_OF_STAMP);
    // A claim on a full card is refused and leaves the progress at 3, the maxStampCount of the
    // event.
    EXPECT_EQ(server.Game()->Script().eventProgress[0].progress(), 3);
    // Claims count every request, the two refused ones included; stamps count the two that were
    // given.
    EXPECT_EQ(server.Game()->Stats().loginBonusClaims, 4);
    EXPECT_EQ(server.Game()->Stats().loginBonusStamps, 2);
    engine::Engine::ResetForTests();
}

TEST(DevServerSample, TheClientsLookupsFindTheStagesItemsAndTheContinue) {
    const auto sample = LoadDevMasterData(fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/master");
    ASSERT_TRUE(sample) << sample.Error().Describe();
    // The folder does not exist and the callback returns nothing, so the rows found below can only
    // come from the SaveMaster calls that follow.
    GlobalMaster master{"/nonexistent/tavor-devserver-sample", [] { return std::optional<std::string>(); }};
    for (const auto& [code, part] : sample->parts) master.SaveMaster(part);
    // A missing list gives no ids, and a row that points nowhere gives -1. Either shows up as a
    // readable mismatch in the comparison instead of a crash.
    const auto ids = [](const GlobalMaster::RowList<devgame::InReadyGameItemBaseData>& rows) {
        std::vector<std::int32_t> out;
        if (!rows) return out;
        for (const auto* row : *rows) out.push_back(row ? row->itemid() : -1);
        return out;
    };
    using ::testing::ElementsAre;
    for (const char* stage : {"1-1-0", "1-2-0"}) {
        EXPECT_THAT(ids(master.GetEquipItemDataFromStageData(stage)),
                    ElementsAre(devgame::ITEM_CODE_MOVECOUNT, devgame::ITEM_CODE_BONUS_SCORE, devgame::ITEM_CODE_SKILL_MAX))
            << stage;
    }
    EXPECT_THAT(ids(master.GetEquipItemDataFromStageData("1-3-0")),
                ElementsAre(devgame::ITEM_CODE_TIMEPLUS, devgame::ITEM_CODE_BONUS_SCORE, devgame::ITEM_CODE_SKILL_MAX));
    EXPECT_THAT(ids(master.GetActiveItemDataFromStageData("1-1-0")),
                ElementsAre(devgame::ITEM_CODE_ONE_BLOCK_DEL, devgame::ITEM_CODE_CAPSULE_DEL, devgame::ITEM_CODE_SKILL_FULL,
                            devgame::ITEM_CODE_BOOMERANG));
    const auto* continueRow = master.GetItemDataFromItemCode(devgame::ITEM_CODE_CONTINUE_MOVECOUNT);
    // Has to stop the test, because the next lines read the row through the pointer.
    ASSERT_NE(continueRow, nullptr);
    EXPECT_EQ(continueRow->pricetype(), devgame::ITEM_TYPE_DIAMOND);
    EXPECT_GT(continueRow->price(), 0);
    const auto& data = master.MasterData();
    EXPECT_GT(data.systembasedata().heartunlimitedstage(), 1);
    EXPECT_GT(data.drquillobasedata().game().relaygamelimit(), 0);
    EXPECT_GT(data.drquillobasedata().game().relaygametimelimit(), 0);
    EXPECT_GT(data.drquillobasedata().game().relaygamepillmovelimitcount(), 1);
    std::vector<std::int32_t> tutorials;
    // The ids the game server refers to are event ids, so they are collected from the rows and not
    // from the keys of the map.
    for (const auto& [key, row] : data.tutorialbasedata()) tutorials.push_back(row.eventid());
    EXPECT_THAT(tutorials, ::testing::IsSupersetOf({DevGameServer::kMoveCountItemTutorial, DevGameServer::kReadyItemTutorial}));
}

// League 1's box: 4 keys, 3 picks, the 6 rewards of group 4001.
TEST_F(DevServerTest, TheLeagueBoxOpensOnFullKeysGrantsItsPicksAndSellsTheEndOfItsCooldown) {
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    DevGameServerScript script;
    script.leagueBoxStartKeys = 4;
    // One of the three picks is given when the box opens, which leaves two to be asked for.
    script.leagueBoxGrantedAtOpen = 1;
    server.Game()->SetScript(script);
    server.Game()->SetWallets(Wallet(0, 40, 10));
    const auto settings = nlohmann::json::parse(ReadAll(options.settingsFile));
    RecordingSessionUi ui;
    ASSERT_TRUE(LogInClient(settings, ui, {}));

    // The answer is dereferenced at once, so a missing one would not be reported as a mismatch.
    // The pick is asked for before any box is open, and the server must refuse it without touching
    // the keys that the next request spends.
    EXPECT_EQ(Ask<devgame::SelectOpenLeagueBoxRes1_2>(devgame::SelectOpenLeagueBoxReq1_2())->error(),
              devgame::INVALID_REQUEST_PARAMETER)
        << "no box opened";
    const auto opened = Ask<devgame::OpenLeagueBoxRes1_2>(devgame::OpenLeagueBoxReq1_2());
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->error(), devgame::NONE);
    ASSERT_EQ(opened->previewdata_size(), 6);
    std::set<std::int32_t> candidates;
    for (const auto& reward : opened->previewdata()) candidates.insert(reward.idx());
    EXPECT_EQ(candidates.size(), 6u) << "every candidate has its own idx";
    ASSERT_EQ(opened->rewarddata_size(), 1);
    EXPECT_EQ(Ask<devgame::OpenLeagueBoxRes1_2>(devgame::OpenLeagueBoxReq1_2())->error(),
              devgame::NOT_ENOUGH_LEAGUE_BOX_KEY)
        << "the keys were spent";

    // Two picks are left after the granted one; each wins a new candidate.
    std::set<std::int32_t> won{opened->rewarddata(0).idx()};
    std::vector<bool> next;
    for (int pick = 0; pick < 2; ++pick) {
        const auto res = Ask<devgame::SelectOpenLeagueBoxRes1_2>(devgame::SelectOpenLeagueBoxReq1_2());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->error(), devgame::NONE);
        EXPECT_TRUE(candidates.contains(res->itemidx()));
        EXPECT_TRUE(won.insert(res->itemidx()).second) << "won once";
        next.push_back(res->isnextboxopen());
    }
    // The flag tells whether another pick is left after this one: true after the second of three,
    // false after the third.
    EXPECT_EQ(next, (std::vector<bool>{true, false}));
    EXPECT_EQ(Ask<devgame::SelectOpenLeagueBoxRes1_2>(devgame::SelectOpenLeagueBoxReq1_2())->error(),
              devgame::INVALID_REQUEST_PARAMETER)
        << "no pick left";

    // 50 diamonds a reset: short, then paid with a transaction to confirm.
    EXPECT_EQ(Ask<devgame::LeagueBoxInitCoolTimeRes1_2>(devgame::LeagueBoxInitCoolTimeReq1_2())->error(),
              devgame::NOT_ENOUGH_RUBY);
    server.Game()->SetWallets(Wallet(0, 60, 10));
    const auto reset = Ask<devgame::LeagueBoxInitCoolTimeRes1_2>(devgame::LeagueBoxInitCoolTimeReq1_2());
    ASSERT_TRUE(reset);
    ASSERT_EQ(reset->error(), devgame::NONE);
    EXPECT_EQ(reset->currentinitcount(), 1);
    EXPECT_EQ(reset->leagekeymax(), 4);
    EXPECT_FALSE(reset->transactionid().empty());
    EXPECT_EQ(server.Game()->Stats().issuedTransactions, std::vector<std::string>{reset->transactionid()});
    // The paid reset has already ended the cooldown, so a second one is refused as having nothing
    // to end, and no further diamonds are taken.
    EXPECT_EQ(Ask<devgame::LeagueBoxInitCoolTimeRes1_2>(devgame::LeagueBoxInitCoolTimeReq1_2())->error(),
              devgame::LEAGUE_BOX_COOL_TIME_END);
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.leagueBoxOpened, 1);
    EXPECT_EQ(stats.leagueBoxPicked, 2);
    EXPECT_EQ(stats.leagueBoxResetDone, 1);
}


// --start-at: the sample progress a new player starts with, by the stage.
TEST_F(DevServerTest, AStartingStageGivesThePlayerTheProgressThatOpensIt) {
    options.eventsFile = fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/events.json";
    // One starting stage and the progress it must bring: cleared stages of the event, cleared
    // stages of the event's world, whether stage 1-1-0 is in the player's record, and main stages
    // with three stars. The last is left empty for the cases that do not look at it.
    struct StartCase {
        std::string stage;
        std::vector<std::string> eventStagesCleared;
        std::vector<std::string> worldStagesCleared;
        bool firstStageCleared;
        // The main stages cleared with three stars (a hidden stage's world).
        std::vector<std::string> mainStagesCleared = {};
    };
    // A stage brings what lies before it and not itself: 5-2-3 clears all of round 1 and the first
    // two stages of round 2, and 6-4-0 clears 6-1-0 to 6-3-0. Stages outside the event's own
    // rounds still bring its first four stages. The lists are in text order, so 1-21-0 stands
    // between 1-2-1 and 1-3-0.
    const std::vector<StartCase> cases{
        {"5-1-1", {}, {}, false},
        {"5-1-5", {"5-1-1", "5-1-2", "5-1-3", "5-1-4"}, {}, false},
        {"5-2-3", {"5-1-1", "5-1-2", "5-1-3", "5-1-4", "5-1-5", "5-2-1", "5-2-2"}, {}, false},
        {"6-1-0", {"5-1-1", "5-1-2", "5-1-3", "5-1-4"}, {}, false},
        {"6-4-0", {"5-1-1", "5-1-2", "5-1-3", "5-1-4"}, {"6-1-0", "6-2-0", "6-3-0"}, false},
        {"7-10001-0", {"5-1-1", "5-1-2", "5-1-3", "5-1-4"}, {}, true},
        {"2-20-0",
         {"5-1-1", "5-1-2", "5-1-3", "5-1-4"},
         {},
         true,
         {"1-1-0", "1-2-0", "1-2-1", "1-21-0", "1-3-0", "1-4-0", "1-5-0", "1-6-0", "1-7-0"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.stage);
        options.startAt = c.stage;
        DevServer server(options);
        ASSERT_TRUE(server.Start()) << "start";
        const DevGameServerScript script = server.Game()->Script();
        ASSERT_TRUE(script.eventStageProgress);
        std::vector<std::string> cleared;
        // Only stages marked as cleared are collected, so the script may hold entries for stages
        // that are merely open without failing the comparison.
        for (const auto& [id, stage] : script.eventStageProgress->stagemap()) {
            if (stage.clear()) cleared.push_back(id);
            // Round 2's mission asks three stars.
            if (id.rfind("5-2-", 0) == 0) {
                EXPECT_EQ(stage.star(), 3) << id;
            }
        }
        // A protobuf map has no fixed order, so the ids are sorted before they are compared with
        // the lists above.
        std::sort(cleared.begin(), cleared.end());
        EXPECT_EQ(cleared, c.eventStagesCleared);
        EXPECT_EQ(script.richEventClearedStages, c.worldStagesCleared);
        // The script changes a new player's login answer through a function, which may be unset
        // when the stage needs no such change. Running it on a blank answer shows exactly what it
        // adds.
        devgame::GameLoginRes player;
        if (script.editNewPlayer) script.editNewPlayer(player);
        EXPECT_EQ(player.progressstate().singleprogressstate().stagemap().contains("1-1-0"), c.firstStageCleared);
        if (c.mainStagesCleared.empty()) continue;
        std::vector<std::string> threeStars;
        for (const auto& [id, stage] : player.progressstate().singleprogressstate().stagemap())
            if (stage.clear() && stage.star() == 3) threeStars.push_back(id);
        std::sort(threeStars.begin(), threeStars.end());
        EXPECT_EQ(threeStars, c.mainStagesCleared) << "world 1's stages, not world 2's 1-45-0";
        // Nine stages at three stars each make 27, so the total has to agree with the stages and
        // no other stage may add to it.
        EXPECT_EQ(player.progressstate().singleprogressstate().totalstars(), 27);
    }
}

TEST(DevServerSample, TheSampleEventsLoadWithInstantsFromThePushAndBadFilesNameTheirMember) {
    DevGameServerScript script;
    const auto loaded = LoadDevEvents(fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/events.json", script);
    ASSERT_TRUE(loaded) << loaded.Error().Describe();
    ASSERT_TRUE(script.runningEvents);
    // Seven events and seven different types below, so no type occurs twice and looking one up by
    // its type finds the single event.
    ASSERT_EQ(script.runningEvents->size(), 7u);
    EXPECT_TRUE(script.eventTimesFromPush);
    std::set<std::string> types;
    for (const auto& event : *script.runningEvents) types.insert(event.eventtype());
    EXPECT_EQ(types, (std::set<std::string>{"CollectStars", "EventStage", "LoginBonus", "FreeContinue",
                                            "HeartTimeInterval", "SpotDiamond", "ScoutPriceDown"}));
    const auto heart = std::find_if(script.runningEvents->begin(), script.runningEvents->end(),
                                    [](const auto& e) { return e.eventtype() == "HeartTimeInterval"; });
    // With eventTimesFromPush set, the times are offsets in milliseconds from the moment the
    // events are sent, so 5000 is no calendar time.
    EXPECT_EQ(heart->endtime(), 5000) << "five seconds after the push";
    // The client gets an event's details as a string that itself holds JSON, so it has to be
    // parsed once more before a member can be read.
    EXPECT_EQ(nlohmann::json::parse(heart->details())["heartTimeInterval"], 600) << "details written as text";
    EXPECT_EQ(script.eventProgress.size(), 6u);
    ASSERT_TRUE(script.eventStageProgress);
    EXPECT_EQ(script.eventStageProgress->stagemap().size(), 4u);
    ASSERT_EQ(script.eventItemDiscounts.size(), 1u);
    EXPECT_EQ(script.eventItemDiscounts[0].second.itemid(), 11010);
    ASSERT_EQ(script.scoutDiscounts.size(), 2u) << "the scout's sale prices";
    EXPECT_EQ(script.scoutDiscounts[0].paymenttype(), devgame::ITEM_TYPE_DIAMOND);
    EXPECT_EQ(script.scoutDiscounts[0].paymentcount(), 20);

    const fs::path bad = fs::temp_directory_path() / "tavor-devserver-bad-events.json";
    { std::ofstream(bad) << R"({"events": [{"eventId": 1, "eventType": "HeartBonus", "startSeconds": 0}]})"; }
    // Used for both bad files, so it also shows that neither failed load left anything behind. The
    // first lacks a member and the second has text where a number belongs.
    DevGameServerScript untouched;
    const auto refused = LoadDevEvents(bad, untouched);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().Describe().find("endSeconds"), std::string::npos) << refused.Error().Describe();
    EXPECT_FALSE(untouched.runningEvents) << "nothing taken from a bad file";
    { std::ofstream(bad) << R"({"scoutDiscounts": [{"paymentType": "ITEM_TYPE_DIAMOND", "paymentCount": "many"}]})"; }
    const auto badPrice = LoadDevEvents(bad, untouched);
    ASSERT_FALSE(badPrice);
    // The message names the entry by its index, so the faulty row can be found in a file with many
    // discounts.
    EXPECT_NE(badPrice.Error().Describe().find("scoutDiscounts[0]"), std::string::npos) << badPrice.Error().Describe();
    EXPECT_TRUE(untouched.scoutDiscounts.empty());
    fs::remove(bad);
}

}  // namespace
}  // namespace tavor::test
