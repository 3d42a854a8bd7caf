#pragma once
// The client host against the development server in-process: a scratch
// folder per test, the host started on the server's settings (the settings
// and the host's options edited when asked), its stderr lines collected and
// counted, and frames run until a condition holds, each after a bounded wait
// for the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "StagePlayer.h"
#include "TapPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "support/DevGameServer.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/Input.h"
#include "platform/device/DeviceInfo.h"
#include "platform/native/YlemNativeStandIn.h"
#include "platform/http/HttpClient.h"
#include "realtime/queue/Communicator.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "support/TestPaths.h"

namespace tavor {

// The frame length of the road tests that run the host's frames themselves.
inline constexpr double kFrameSeconds = 0.05;

// Dates the road tests set the server's clock to, in epoch milliseconds.
inline constexpr std::int64_t kNewYear2026Ms = 1'767'225'600'000;   // 2026-01-01 00:00 UTC
inline constexpr std::int64_t kMarch2nd2026Ms = 1'772'424'000'000;  // 2026-03-02 04:00 UTC
inline constexpr std::int64_t kDayMs = 86'400'000;

// The sample master data's event-world stages "6-1-0" to "6-5-0".
inline constexpr int kEventStages = 5;
inline std::string EventMapId(int main) { return "6-" + std::to_string(main) + "-0"; }

// The seed of every stage board the road tests play.
inline constexpr std::int32_t kRoadBoardSeed = 1;

class LoginRoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHostProcess();
        // An English device, whatever the machine's locale.
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        // Named after the suite too: the suites deriving from this one run
        // side by side under ctest.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tavor-") + test->test_suite_name() + "-" +
                           std::to_string(::getpid()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        serverOptions.settingsFile = folder / "settings.json";
        serverOptions.masterFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/master";
    }
    void TearDown() override {
        host.reset();
        ResetHostProcess();
        std::filesystem::remove_all(folder);
    }

    // Serves a copy of the sample master data (beside a copy of the stage
    // maps it names) whose table `file` is edited by `edit`.
    void EditMasterTable(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        namespace fs = std::filesystem;
        const fs::path source(TAVOR_SOURCE_RESOURCE_DIR);
        const fs::path copy = folder / "resources";
        fs::create_directories(copy / "devserver");
        fs::copy(source / "devserver/master", copy / "devserver/master", fs::copy_options::recursive);
        fs::copy(source / "stages", copy / "stages", fs::copy_options::recursive);
        const fs::path table = copy / "devserver/master" / file;
        nlohmann::json json;
        {
            std::ifstream in(table);
            json = nlohmann::json::parse(in);
        }
        edit(json);
        std::ofstream(table) << json.dump();
        serverOptions.masterFolder = copy / "devserver/master";
    }

    // Serves the sample's tutorial rows with `eventId` as a lesson of its own
    // (row 6, from 1-1-1 on), so that a login listing it counts it as done.
    void ServeLessonRow(std::int32_t eventId) {
        EditMasterTable("table-07.json", [eventId](nlohmann::json& json) {
            json["tutorialBaseData"]["6"] = {{"idx", 6},
                                             {"tutorialType", 1},
                                             {"eventId", eventId},
                                             {"eventConditionType", 7},
                                             {"stageLvConditionStart", "1-1-1"},
                                             {"stageLvConditionEnd", "0"},
                                             {"firstEvent", 1}};
        });
    }

    // Starts the host on the server's settings (edited by `edit`), with its
    // options edited by `editOptions` last.
    void StartHost(const std::function<void(nlohmann::json&)>& edit = {},
                   const std::function<void(ClientHostOptions&)>& editOptions = {}) {
        std::filesystem::path settings = serverOptions.settingsFile;
        if (edit) {
            std::ifstream in(settings);
            nlohmann::json json = nlohmann::json::parse(in);
            edit(json);
            settings = folder / "edited.json";
            std::ofstream(settings) << json.dump();
        }
        ClientHostOptions o;
        o.tapsFile = tapsFile;
        o.dataFolder = folder / "data";
        o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
        o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
        o.settingsFile = settings;
        o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
        // A stage plays the same pills however long the server took.
        o.boardSeed = kRoadBoardSeed;
        if (editOptions) editOptions(o);
        host = std::make_unique<ClientHost>(o);
        ASSERT_TRUE(host->Start()) << host->error();
    }
    // Starts the host on the server's settings with its options edited.
    void StartHost(const std::function<void(ClientHostOptions&)>& editOptions) { StartHost({}, editOptions); }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
    // The lines (of `among`, else all) that hold `text`.
    static int Count(const std::vector<std::string>& among, const std::string& text) {
        int n = 0;
        for (const std::string& line : among) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    int Count(const std::string& text) const { return Count(lines, text); }
    bool Logged(const std::string& text) const { return Count(text) > 0; }
    // Each text found in a line after the one before it, from line `from`
    // on; the first one missing ("" when all came in order).
    std::string FirstOutOfOrder(const std::vector<std::string>& texts, std::size_t from = 0) const {
        std::size_t at = from;
        for (const std::string& text : texts) {
            while (at < lines.size() && lines[at].find(text) == std::string::npos) ++at;
            if (at >= lines.size()) return text;
            ++at;
        }
        return "";
    }
    // Frames that each advance by the wall time they took, for a run beside
    // another host that keeps the wall clock: both clients' game time then
    // runs alike, as on two phones. At most `seconds` of wall time.
    bool RunOnTheClock(const std::function<bool()>& done, int seconds) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
            if (done()) return true;
            platform::Http().WaitForActivity(std::chrono::milliseconds(2));
            if (BrisaNet* net = BrisaNet::GetInstance()) {
                net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(2));
            }
            const auto now = std::chrono::steady_clock::now();
            const double took = std::chrono::duration<double>(now - last).count();
            last = now;
            host->RunFrame(std::max(took, 0.001));
        }
        return done();
    }
    // Frames of `frameSeconds` game time (0: `frameLength`), each after
    // waiting (bounded) for the network, until `done`; false after
    // `maxFrames` frames (0: `frameBound`) or at the wall-clock bound.
    // `eachFrame` runs after every frame.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 0, double frameSeconds = 0,
                  const std::function<void()>& eachFrame = {}) {
        if (maxFrames == 0) maxFrames = frameBound;
        if (frameSeconds == 0) frameSeconds = frameLength;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            platform::Http().WaitForActivity(std::chrono::milliseconds(2));
            if (BrisaNet* net = BrisaNet::GetInstance()) {
                net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(2));
            }
            host->RunFrame(frameSeconds);
            if (eachFrame) eachFrame();
        }
        return done();
    }
    // Runs the login on until the lobby has been entered `times` times; a
    // failure when the login pauses (again) before that.
    ::testing::AssertionResult ReachTheLobby(int times = 1) {
        const int pauses = Count("login: paused");
        if (RunUntil([&] { return Count("scene LobbyScene") >= times || Count("login: paused") > pauses; }) &&
            Count("scene LobbyScene") >= times) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the lobby was not reached\n" << All();
    }
    // The index of the first line holding `text`; past the end when none does.
    std::size_t LineOf(const std::string& text) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return i;
        }
        return lines.size() + 1;
    }
    static void SetDevice(const std::string& language, const std::string& country) {
        platform::FixedDeviceInfo::Facts facts;
        facts.locale = platform::DeviceLocale{language, country, language};
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    }
    AuthenticationController* Controller() const {
        return engine::Engine::Instance().FindObjectOfType<AuthenticationController>();
    }

    // The host's scripted player gone: from here on the test taps.
    static void DismissHostPlayer() {
        auto& engine = engine::Engine::Instance();
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }
    // Frames until the popup stack takes taps and keys again after an opening.
    void WaitOutBackKeyGuard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    // A tap on `button` once the stack takes it.
    void TapWhenAllowed(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        WaitOutBackKeyGuard();
        ASSERT_TRUE(button->Click()) << All();
    }
    // The host's stage played until a pill is down, then the placer stopped
    // and the board at rest, still in play.
    ::testing::AssertionResult PlayThenStop(int frames = 20000) {
        const auto state = [] { return Global::Inst().PlayInfo()->gameState.Value(); };
        if (!RunUntil([&] { return host->Stage() && host->Stage()->Pills() >= 1 && state() == GameState::Play; },
                      frames))
            return ::testing::AssertionFailure() << "no play\n" << All();
        host->Stage()->Stop();
        // The pill under way lands and the board comes to rest.
        RunUntil([] { return false; }, 60);
        if (state() != GameState::Play) return ::testing::AssertionFailure() << "the play ended\n" << All();
        return ::testing::AssertionSuccess();
    }
    // The top popup once it is a T the player can tap (null after `frames`).
    template <class T>
    T* WaitForTop(int frames = 400) {
        RunUntil([] { return Top<T>() != nullptr; }, frames);
        return Top<T>();
    }

    // One finger from x0 to x1 across the middle of the screen, a step a
    // frame, then lifted.
    void Drag(float x0, float x1, int steps) {
        auto& input = engine::Engine::Instance().input();
        const float y = static_cast<float>(engine::Engine::Instance().screen().height()) / 2;
        input.InjectPointer({engine::PointerPhase::Down, 1, x0, y});
        host->RunFrame(frameLength);
        for (int i = 1; i <= steps; ++i) {
            input.InjectPointer({engine::PointerPhase::Drag, 1, x0 + (x1 - x0) * i / steps, y});
            host->RunFrame(frameLength);
        }
        input.InjectPointer({engine::PointerPhase::Up, 1, x1, y});
        host->RunFrame(frameLength);
    }

    static std::size_t OpenPopups() {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->Handles().size() : 0;
    }
    // The top popup when it is a T a player can tap now (shown, no blocker).
    template <class T>
    static T* Top() {
        PopupManager* stack = PopupManager::GetInstance();
        if (!stack || stack->IsBlocking() || stack->Handles().empty()) return nullptr;
        const auto& top = stack->Handles().back();
        return top->Visible ? dynamic_cast<T*>(top->Popup.Get()) : nullptr;
    }

    // The login's screens as a new player answers them, then the box `box`
    // the player closes with OK (a road that ends in a box).
    void UseBoxTaps(const std::string& box) {
        WriteTaps(
            "screen PopupSelectCountry optional\n  pick game-language\n"
            "screen PopupRestoreUserData optional\n  tap NewUser\n"
            "screen PopupMsgBox optional\n  tap ok\n"
            "screen PopupSelectCountry optional\n  pick US\n"
            "screen PopupUserAgreement optional\n  tap Agree\n"
            "screen " + box + "\n  tap ok\n");
    }

    // A tap script of the test's own instead of the resource folder's.
    void WriteTaps(const std::string& text) {
        tapsFile = folder / "test.taps";
        std::ofstream(tapsFile) << text;
    }

    // RunUntil's frame length and frame bound when a call names none.
    double frameLength = 0.05;
    int frameBound = 4000;
    std::filesystem::path folder;
    std::filesystem::path tapsFile;
    DevServerOptions serverOptions;
    std::unique_ptr<ClientHost> host;
    std::vector<std::string> lines;
};

// The login road against a development server started for each test.
class DevServerRoadFixture : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }

    // A login edit: the player has cleared stage 1-1-0 with 3 stars (the
    // server's own record of it, once there is one, is kept).
    static void ClearedFirstStage(test::devgame::GameLoginRes& res) { test::DevGameServer::ClearFirstStage(res); }

    // The world lobby with its chapter shown, nothing open and no indicator;
    // from then on the test taps instead of the host's scripted player.
    void ReachTheLobbyAsThePlayer() {
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
        DismissHostPlayer();
    }
    static bool LobbyReady() {
        auto* world = engine::FindObjectOfType<LobbyWorld>();
        LobbyChapter* chapter = world && world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
        return chapter && chapter->IsInitComplete() && !Global::Inst().Indicator().IsShow();
    }

    std::optional<DevServer> server;
};

// A road over the development server with the messenger stand-in emptied
// before and after (its accounts and friends outlive a client).
class MessengerRoadFixture : public DevServerRoadFixture {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        DevServerRoadFixture::SetUp();
    }
    void TearDown() override {
        DevServerRoadFixture::TearDown();
        YlemStandIn_Reset();
    }
};

}  // namespace tavor
