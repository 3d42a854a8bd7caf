/*
 * Runs a whole client host inside the test process and checks what it leaves behind: log lines,
 * saved preferences, downloaded bundles, popups and error texts. A host test fills options through
 * the fixture, then calls Start, Run and Shutdown in that order, and reads the results from the
 * data folder, the collected stderr lines or the process-wide singletons. Those singletons
 * (engine, Global, HTTP client, managers) are shared by the tests in one process, so the fixture
 * resets them around each test. Timing rests on simulated frames of 1/60 s and fixed steps of 0.02
 * s, which makes exact frame numbers testable. The tests at the end need no host: they feed
 * argument lists to the option parser and compare the options or the error text.
 */
#include "ClientHost.h"
#include "TavorSourceDir.h"
#include "HostTestSupport.h"
#include "TapPlayer.h"
#include "ToolTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalServerNotification.h"
#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/stores/GlobalFriend.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "assets/resources/AssetSource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "platform/preferences/FilePreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/system/SystemManager.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/RecordingHttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// Gives a test its own temporary folder with `res` (settings and tables the host reads) and `data`
// (what the host writes), plus a collector for stderr lines. Hosts are locals of the test bodies,
// so they are gone before TearDown deletes the folders.
class ClientHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The test's name is part of the path, so two tests of this fixture do not share a folder.
        // The folder is emptied first because a run that was killed would have left its files
        // there, and old preferences or logs would change the results.
        root = fs::temp_directory_path() / ("tavor-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "res");
        WriteSettings(R"({"managementServer":"https://mgmt.test/api"})");
    }
    // The process state is reset before the folder is deleted, so that nothing still set up by the
    // host refers to files that are already gone.
    void TearDown() override {
        Reset();
        fs::remove_all(root);
    }
    static void Reset() { ResetHostProcess(); }
    // Back to a fresh process and no data folder, for the next case of a table.
    void NewCase() {
        // Leaves `res` and any other file below the root as they are. A case that changes those
        // has to rebuild them itself, as the settings and folder tests do. Clearing the collected
        // lines makes later stderr checks speak of the current case alone.
        Reset();
        fs::remove_all(root / "data");
        stderrLines.clear();
    }
    void WriteSettings(const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a host can read it. An existing file is replaced.
        std::ofstream(root / "res" / "TavorSettings.json", std::ios::binary) << text;
    }
    // Options of a run whose stderr lines are collected in `stderrLines`.
    ClientHostOptions Options(std::int64_t frames, bool quiet = false) {
        ClientHostOptions o;
        o.dataFolder = root / "data";
        o.resourceFolder = root / "res";
        o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
        // The frame budget of one Run; 0 means open-ended, so such a test must end the run itself
        // through Stop or Quit.
        o.frames = frames;
        // The login road has its own test against a server.
        o.login = false;
        // Quiet turns off the log's copy to stderr and nothing else. The collector below is set in
        // both modes, which lets a test see what a quiet host still reports, such as a damaged
        // preference file.
        o.logToStderr = !quiet;
        // Captures the fixture by pointer, so a host made with these options must not outlive the
        // test.
        o.errorOutput = [this](const std::string& line) { stderrLines.push_back(line); };
        return o;
    }
    std::string Stderr() const {
        std::string all;
        for (const auto& l : stderrLines) all += l + "\n";
        return all;
    }
    // Reads the file anew at each call, so a result taken before Shutdown lacks the lines that
    // Shutdown adds.
    std::string Log() const { return ReadFile(root / "data" / "tavor.log"); }
    // A line of the log file with the tag ("[ERR]") that holds `text`.
    bool LogHas(const std::string& tag, const std::string& text) const {
        std::istringstream log(Log());
        for (std::string line; std::getline(log, line);) {
            // The tag has to open the line and the text has to be on that same line. Callers start
            // the text with "]" to pin it directly behind the tag: "]taps: " matches "[ERR]taps:
            // ..." but not a line that mentions taps further on.
            if (line.starts_with(tag) && line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Every file of the sample content tree, at its path below the server's root.
    static void ServeSampleContent(test::LoopbackHttpServer& server) {
        for (const auto& entry : fs::recursive_directory_iterator(TAVOR_SAMPLE_CONTENT_DIR)) {
            if (!entry.is_regular_file()) continue;
            test::ScriptedReply reply;
            reply.body = ReadFile(entry.path());
            // The route is the path below the content folder with forward slashes: the file
            // Android/1/popup.sample is served as /Android/1/popup.sample.
            server.Route("GET", "/" + entry.path().lexically_relative(TAVOR_SAMPLE_CONTENT_DIR).generic_string(),
                         reply);
        }
    }
    // The repository's sound table among the run's resources.
    void CopySoundTable() const {
        fs::create_directories(root / "res" / "AudioClipTable");
        // Copying fails when the target exists, so call this at most once per test folder.
        fs::copy_file(fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "AudioClipTable" / "AudioClipTable.json",
                      root / "res" / "AudioClipTable" / "AudioClipTable.json");
    }

    fs::path root;
    std::vector<std::string> stderrLines;
};

TEST_F(ClientHostTest, StartsRunsTheFrameBudgetAndKeepsPreferencesAcrossRuns) {
    {
        // 30 frames of 1/60 s make the 0.5 s of game time checked below. The inner block destroys
        // the host before the preference file is opened again.
        ClientHost host(Options(30));
        ASSERT_TRUE(host.Start()) << host.error();
        EXPECT_EQ(Configuration::ManagementServerAddress(), "https://mgmt.test/api");
        AdvancedPlayerPrefs::SetBool("tavor.bgm.on", false);
        EXPECT_EQ(host.Run(), 30);
        EXPECT_EQ(engine::Engine::Instance().time().frame(), 30);
        EXPECT_NEAR(engine::Engine::Instance().time().time(), 0.5, 1e-9);
        EXPECT_TRUE(host.Shutdown());
    }
    // A second store over the same folder has to read the file, so this shows that the value was
    // written to disk and not just held in memory. The boolean false comes back as the integer 0.
    platform::FilePreferenceStore reopened(root / "data");
    EXPECT_EQ(reopened.GetInt("tavor.bgm.on"), 0);

    std::string log = Log();
    EXPECT_NE(log.find("[DSC]"), std::string::npos);
    EXPECT_NE(log.find("client host started"), std::string::npos);
    EXPECT_NE(log.find("frames run: 30, game time 0.500 s"), std::string::npos);
    // Lines in the log file end in CR LF; code that splits the log at line feeds has to drop the
    // carriage return itself.
    EXPECT_NE(log.find("\r\n"), std::string::npos);
    // The stop line is expected exactly once, even though the host is shut down explicitly and
    // then destroyed at the end of its block.
    EXPECT_EQ(Count(Stderr(), "client host stopped"), 1u);
    EXPECT_TRUE(engine::Debug::Entries().empty());
}

TEST_F(ClientHostTest, ErrorValuesShowTheBuiltTextsInThePlayersLanguage) {
    struct Case {
        const char* language;  // the stored preference; none for a first run
        const char* canceled;
    };
    const Case cases[] = {
        {nullptr, "The request was canceled."},
        {"Japanese",
         "\xE3\x83\xAA\xE3\x82\xAF\xE3\x82\xA8\xE3\x82\xB9\xE3\x83\x88\xE3\x81\x8C\xE3\x82\xAD"
         "\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xBE"
         "\xE3\x81\x97\xE3\x81\x9F\xE3\x80\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "first run");
        NewCase();
        // The language is stored before the host starts, as an earlier run would have left it. The
        // block closes this store before the host opens the same file. Without a stored language
        // the English text is expected.
        if (c.language) {
            platform::FilePreferenceStore prefs(root / "data");
            prefs.SetString("Language", c.language);
            ASSERT_TRUE(prefs.Save());
        }
        ClientHost host(Options(1));
        ASSERT_TRUE(host.Start()) << host.error();
        EXPECT_EQ(Error(ErrorCode::USER_CANCELED).Message(), c.canceled);
        host.Run();
        ASSERT_TRUE(host.Shutdown());
        // The lookup goes with the host: a text is its label again.
        EXPECT_EQ(Error(ErrorCode::USER_CANCELED).Message(), "ErrorCode_0001");
    }
    // The formats are real texts too, filled by the error value.
    NewCase();
    ClientHost host(Options(1));
    ASSERT_TRUE(host.Start()) << host.error();
    // These two check that rich-text tags and line breaks survive the lookup: the message is the
    // whole marked-up text, not a plain version of it.
    EXPECT_EQ(Error(ErrorCode::NOT_ENOUGH_HEART).Message(), "Not enough <color=#ff5a5aff>hearts</color>.");
    EXPECT_EQ(Error(ErrorCode::VRK_INVALID_DEVICE_CLOCK).Message(),
              "<size=120%>Check the device clock.</size>\nSet the date and time to automatic.");
    EXPECT_TRUE(host.Shutdown());
    // Both lookups found their texts and the valid settings file gave no complaint, so the log of
    // this case holds no warning at all.
    EXPECT_EQ(Log().find("[WRN]"), std::string::npos) << Log();
}

TEST_F(ClientHostTest, EveryLineReachesFileAndStderrInOrderWithOneTag) {
    // An empty server address and a key that is not accepted produce one warning apiece, which
    // puts two start-up warnings at known places in the expected order.
    WriteSettings(R"({"managementServer":"", "crashReportApiKey":"short"})");
    ClientHost host(Options(5));
    ASSERT_TRUE(host.Start()) << host.error();
    // A library warning and an engine exception in the middle of the run.
    int frame = 0;
    auto sub = engine::Engine::Instance().AddFixedStepCallback([&] {
        // Five frames cover about 0.083 s, so four fixed steps run. The second one falls at 0.04
        // s, inside the third frame, which places both messages between the start lines and the
        // closing lines.
        if (++frame == 2) {
            engine::Debug::LogWarning("a library warns");
            engine::Debug::LogException("a task failed");
        }
    });
    host.Run();
    ASSERT_TRUE(host.Shutdown());

    const std::vector<std::string> expectedOrder = {
        "resources loaded",
        "text resources loaded",
        "crashReportApiKey is not",
        "no management server is set in",
        "client host started",
        "sound table: no text resource AudioClipTable/AudioClipTable",
        "sound: 0 sounds in the table",
        "a library warns",
        "a task failed",
        "scene LoginScene",
        "frames run: 5",
        "client host stopped"};
    const std::string log = Log();
    // Two cursors, one per output. Each search begins where the previous match was found, so a
    // text that appears only earlier in the output fails the test; that is what checks the order,
    // separately for file and stderr.
    std::size_t logAt = 0, errAt = 0;
    const std::string err = Stderr();
    for (const std::string& text : expectedOrder) {
        SCOPED_TRACE(text);
        const std::size_t inLog = log.find(text, logAt);
        const std::size_t inErr = err.find(text, errAt);
        ASSERT_NE(inLog, std::string::npos) << log;
        ASSERT_NE(inErr, std::string::npos) << err;
        logAt = inLog;
        errAt = inErr;
    }
    // The order check alone would let extra lines pass. Equal counts mean that stderr holds the
    // expected lines and no others, so a new log line at start or stop has to be added to the list
    // above.
    ASSERT_EQ(stderrLines.size(), expectedOrder.size()) << err;
    for (const std::string& line : stderrLines) {
        SCOPED_TRACE(line);
        const bool tagged = line.starts_with("[DSC]") || line.starts_with("[WRN]") || line.starts_with("[ERR]");
        EXPECT_TRUE(tagged);
        // Words such as "warning:" are counted together with the tags. A message that kept its
        // source's own prefix behind the host's tag would count as 2 and fail.
        std::size_t tags = Count(line, "[DSC]") + Count(line, "[WRN]") + Count(line, "[ERR]") + Count(line, "[EXP]") +
                           Count(line, "warning:") + Count(line, "error:");
        EXPECT_EQ(tags, 1u);
    }
    EXPECT_NE(log.find("[WRN]"), std::string::npos);
    EXPECT_NE(err.find("a library warns"), std::string::npos);
}

TEST_F(ClientHostTest, TheLogFollowsEachSceneEnteredAndEachStateOfThePlaySession) {
    // 60 frames are 1 s of game time. Steps 10, 20, 21 and 30 fall at 0.2, 0.4, 0.42 and 0.6 s,
    // that is in frames 12, 24, 26 and 36, so the last change still has 24 frames to reach the
    // log.
    ClientHost host(Options(60, true));
    ASSERT_TRUE(host.Start()) << host.error();
    // The login scene first, then the lobby, play and the versus game.
    int step = 0;
    auto sub = engine::Engine::Instance().AddFixedStepCallback([&] {
        Global& root = Global::Inst();
        switch (++step) {
            case 10: root.Scene().GoToScene(SCENE_TYPE::LobbyScene); break;
            // Setting Play here and again one step later must give a single "state Play" line,
            // since the log follows changes of the state and not calls of the setter.
            case 20: root.PlayInfo()->SetGameState(GameState::Play); break;
            case 21: root.PlayInfo()->SetGameState(GameState::Play); break;  // no change: no line
            case 30: root.Scene().GoToScene(SCENE_TYPE::PuxmGameScene); break;
            default: break;
        }
    });
    host.Run();
    ASSERT_TRUE(host.Shutdown());
    std::vector<std::string> lines;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The closing bracket of the tag belongs to the marker, so just messages that begin with
        // the word count. Cutting at one past the bracket turns "[DSC]scene LobbyScene" into
        // "scene LobbyScene".
        for (const char* marker : {"]scene ", "]state "}) {
            const std::size_t at = line.find(marker);
            if (at != std::string::npos) lines.push_back(line.substr(at + 1));
        }
    }
    // The versus field's start sets Loading.
    EXPECT_EQ(lines, (std::vector<std::string>{"scene LoginScene", "state Loading", "scene LobbyScene", "state Play",
                                               "state None", "scene PuxmGameScene", "state Loading"}))
        << Log();
}

TEST_F(ClientHostTest, TheRootRunsThePlayerDataAndTheClientTablesFromTheResourceFolder) {
    const char* source = TAVOR_SOURCE_DIR;
    // A null source folder falls back to the working directory, so the test then has to be started
    // from the repository's root.
    const fs::path shipped = fs::path(source ? source : ".") / "resources" / "Table";
    // Without the recursive option this copies the files directly in the folder and leaves out its
    // subfolders. Tables moved into a subfolder would not reach the test's resources.
    fs::copy(shipped, root / "res" / "Table");
    ClientHost host(Options(5, true));
    ASSERT_TRUE(host.Start()) << host.error();
    host.Run();
    Global& global = Global::Inst();
    ASSERT_TRUE(global.Available);
    // The root hands out an interface. The cast gives null when something other than the full
    // store is installed, hence the check before the first use.
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(global.MyInfo());
    ASSERT_NE(myInfo, nullptr);
    EXPECT_EQ(myInfo->global(), &global);
    // Two accessors of the root must lead to one object. The static cast moves the pointer to the
    // right base class first, so that the comparison is between equal types and addresses.
    EXPECT_EQ(global.MyInfoData(), static_cast<PlayerDataAccess*>(myInfo));
    // The location follows the scene flow: the login scene is "any other".
    myInfo->Location().SetValue(proto::SHOP);
    // The value was set to SHOP just before, so WORLD can only come from this call and not from a
    // starting value.
    myInfo->PrevLocation();
    EXPECT_EQ(myInfo->Location().Value(), proto::WORLD);
    const auto* tables = dynamic_cast<GlobalTable*>(global.ClientTable());
    ASSERT_NE(tables, nullptr);
    EXPECT_FALSE(tables->tableCharacterSetting.listData.empty());
    EXPECT_FALSE(tables->tableEffectAnimator.listData.empty());
    EXPECT_TRUE(tables->LoadProblems().empty());
    ASSERT_TRUE(host.Shutdown());
    EXPECT_EQ(Log().find("[GlobalTable]"), std::string::npos) << Log();
}

TEST_F(ClientHostTest, TheSystemManagerRunsTheServiceGateOverTheRootsServerNotices) {
    ClientHost host(Options(5, true));
    ASSERT_TRUE(host.Start()) << host.error();
    host.Run();
    SystemManager* gate = SystemManager::Inst();
    ASSERT_NE(gate, nullptr);
    // The gate has to be open first; otherwise the closed gate after the notice would prove
    // nothing.
    EXPECT_TRUE(gate->CheckServiceAvailable());
    auto* notices = dynamic_cast<GlobalServerNotification*>(Global::Inst().ServerNotification());
    ASSERT_NE(notices, nullptr);
    // A notice in the login scene runs the gate at once.
    proto::NoticeSigS notice;
    notice.add_notimsg(proto::NOTI_MAINTENANCE_BREAK);
    // The notice carries two pieces of news: maintenance, which closes the gate, and a content
    // version. Of "3-4" the part after the dash is the characters' version, so "4" is expected
    // below.
    notice.set_contentversion("3-4");
    notices->OnReceivedNotifications(notice);
    EXPECT_FALSE(gate->CheckServiceAvailable());
    // Stops the test when there is no version, because the next line dereferences the optional.
    ASSERT_TRUE(Global::Inst().Contents().LatestVersion().has_value());
    EXPECT_EQ(Global::Inst().Contents().LatestVersion()->Characters, "4");
    // Invite links reach the root's friend store.
    gate->OnOpenUrl("tovrask://invite?token=abc");
    auto* friends = dynamic_cast<GlobalFriend*>(Global::Inst().Friend());
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->CachedFriendInviteToken.Value(), "abc");
    // The maintenance box is up on the popup stack above the tutorial, once:
    // the notice's own check opened it and the explicit one opened no other.
    for (int i = 0; i < 3; ++i) host.RunFrame(1.0 / 60);
    PopupManager* stack = PopupManager::GetInstance();
    ASSERT_NE(stack, nullptr);
    // One handle although the gate was asked both by the notice and by the explicit check. A
    // second box would make this 2.
    ASSERT_EQ(stack->Handles().size(), 1u);
    const PopupHandle& shown = *stack->Handles().back();
    auto* box = dynamic_cast<PopupMsgBox*>(shown.Popup.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(shown.SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    // The expected text goes through the same lookup and the same rich-text step, with the box's
    // own font size, so a change of wording in the text resources does not break the test.
    EXPECT_EQ(box->messageText->text, Localization::Inst()
                                          .GetText(MS_FILE_TYPE::Popup_Login, "MSG_Maintenance")
                                          .GetRichText(box->messageText->fontSize));
    ASSERT_TRUE(host.Shutdown());
    // Both singletons must be null again after Shutdown; the pointers `gate`, `stack` and `box`
    // taken above must not be used from here on.
    EXPECT_EQ(SystemManager::Inst(), nullptr);
    EXPECT_EQ(PopupManager::GetInstance(), nullptr);
}

TEST_F(ClientHostTest, StopEndsAnOpenEndedRun) {
    ClientHost host(Options(0, true));
    ASSERT_TRUE(host.Start());
    // The tenth fixed step (0.2 s of game time, frame 12 at 60 fps) stops the
    // host; the open-ended loop must end with that frame.
    int steps = 0;
    auto sub = engine::Engine::Instance().AddFixedStepCallback([&] {
        // Stop is called from within a frame. That frame is finished and counted, and no further
        // one begins.
        if (++steps == 10) host.Stop();
    });
    EXPECT_EQ(host.Run(), 12);
    // No fixed step ran after the stopping one: 12 frames reach exactly 0.2 s, which is ten steps
    // of 0.02 s.
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(host.Shutdown());
    EXPECT_TRUE(stderrLines.empty()) << Stderr();
}

TEST_F(ClientHostTest, AQuitRequestEndsTheRunAfterTheQuitEvent) {
    ClientHost host(Options(0, true));
    ASSERT_TRUE(host.Start());
    auto& app = engine::Engine::Instance().application();
    // The engine's persistent data path is the host's data folder, so files that game code stores
    // there land beside the preferences and the log.
    EXPECT_EQ(app.persistentDataPath(), root / "data");
    int steps = 0, quits = 0;
    auto sub = engine::Engine::Instance().AddFixedStepCallback([&] {
        // Quit only records the request. The event goes out in the next frame, which is why this
        // run takes one frame more than the one ended by Stop.
        if (++steps == 10) app.Quit();  // in frame 12
    });
    auto quit = app.Quitting().Subscribe([&] { ++quits; });
    // Delivered at the start of frame 13, the last one run.
    EXPECT_EQ(host.Run(), 13);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(host.Shutdown());
}

TEST_F(ClientHostTest, EachFramePollsTheHttpClientAfterTheEngineFrame) {
    // The recording client counts time on the engine's unscaled clock.
    auto http = std::make_shared<platform::RecordingHttpClient>();
    // Installed before the host starts; the host keeps using this client, so the test can answer
    // its requests and control their time.
    platform::SetHttpClient(http);
    ClientHost host(Options(12, true));
    ASSERT_TRUE(host.Start()) << host.error();
    struct Done {
        platform::HttpOutcome outcome;
        std::int64_t frame;
    };
    std::vector<Done> done;
    auto send = [&](const std::string& url, double timeoutSeconds) {
        platform::HttpRequest request = platform::HttpRequest::Get(url, timeoutSeconds);
        request.onComplete = [&](const platform::HttpResponse& r) {
            // Notes the engine's frame number at the moment of the callback, which is what tells
            // in which frame, and on which side of the engine's own work, the client was polled.
            done.push_back({r.outcome, engine::Engine::Instance().time().frame()});
            if (r.outcome == platform::HttpOutcome::TimedOut) engine::Debug::LogWarning("asset list: " + r.error);
        };
        return platform::Http().Send(std::move(request));
    };
    platform::HttpCall answered = send("https://cdn.test/answered", 0);
    // The reply is queued, not delivered: the callback has to wait for the first poll, so its
    // frame number is 1 and not 0.
    ASSERT_TRUE(http->AnswerNext(platform::HttpReply::Ok("{}")));
    // 0.1 s is reached in the sixth frame of 1/60 s.
    platform::HttpCall silent = send("https://cdn.test/silent", 0.1);

    EXPECT_EQ(host.Run(), 12);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].outcome, platform::HttpOutcome::Completed);
    // Frame 1 means that the engine had already counted its first frame when the client was
    // polled. Polling before the engine frame would give 0 here.
    EXPECT_EQ(done[0].frame, 1);
    EXPECT_EQ(done[1].outcome, platform::HttpOutcome::TimedOut);
    EXPECT_EQ(done[1].frame, 6);
    EXPECT_EQ(http->ActiveCount(), 0u);
    // A callback's log line goes out with its frame's pump.
    EXPECT_LT(Log().find("asset list: timed out"), Log().find("frames run: 12"));
    EXPECT_TRUE(host.Shutdown());
}

TEST_F(ClientHostTest, WithAContentServerTheListedBundlesAreDownloadedOnceAndKept) {
    test::LoopbackHttpServer server;
    ServeSampleContent(server);
    platform::HttpClientSettings settings;
    // A proxy named in the environment would take the requests to the loopback server elsewhere,
    // so the tests do not depend on the machine's settings.
    settings.useEnvironmentProxy = false;
    auto options = [&] {
        ClientHostOptions o = Options(600, true);
        o.contentUrl = server.BaseUrl();
        o.bundles = {"popup.sample", "sprite.asset.resource", "sound.effect", "text.sample"};
        return o;
    };
    // One complete life of a host, with a fresh HTTP client. It returns the log after Shutdown so
    // that the closing lines are in it. The expectations inside do not end the test, so a failed
    // start also shows up in the checks of the returned text.
    auto run = [&] {
        platform::SetHttpClient(std::make_shared<platform::CurlHttpClient>(settings));
        ClientHost host(options());
        EXPECT_TRUE(host.Start()) << host.error();
        host.Run();
        EXPECT_TRUE(host.Shutdown());
        return ReadFile(host.LogFilePath());
    };

    const std::string first = run();
    EXPECT_EQ(Count(first, "content: downloading 4 bundles, "), 1u) << first;
    EXPECT_EQ(Count(first, "content: 4 bundles downloaded and verified"), 1u) << first;
    EXPECT_EQ(Count(first, "[AssetBundle Error]"), 0u) << first;
    for (const char* name : {"popup.sample", "sprite.asset.resource", "sound.effect", "text.sample"}) {
        // The cached file has the bundle's plain name and must equal the served file byte for
        // byte; the version folder Android/1 of the server's path is not part of the cache path.
        EXPECT_EQ(ReadFile(root / "data" / "AssetBundleCaches" / name),
                  ReadFile(fs::path(TAVOR_SAMPLE_CONTENT_DIR) / "Android" / "1" / name))
            << name;
    }

    // A new process: the cache index and files are kept.
    const std::size_t requests = server.Requests().size();
    Reset();
    // The bundle code keeps its state in statics, which would survive in this process. Clearing
    // them makes the second run learn about the cached bundles from disk, as a new process does;
    // the data folder is left alone on purpose.
    AssetBundleCache::ResetForTests();
    AssetBundleDownloadOperation::ResetForTests();
    AssetBundleUtils::ResetForTests();
    const std::string second = run();
    EXPECT_EQ(Count(second, "content: all 4 bundles are cached"), 1u) << second;
    // Only the manifest and the size table again.
    EXPECT_EQ(server.Requests().size(), requests + 2);
}

TEST_F(ClientHostTest, TheSoundManagerPlaysAClickFromTheDownloadedSoundBundle) {
    test::LoopbackHttpServer server;
    ServeSampleContent(server);
    // The host's own sound table.
    CopySoundTable();
    platform::HttpClientSettings settings;
    settings.useEnvironmentProxy = false;
    platform::SetHttpClient(std::make_shared<platform::CurlHttpClient>(settings));
    ClientHostOptions o = Options(600, true);
    o.contentUrl = server.BaseUrl();
    o.bundles = {"sound.effect"};
    ClientHost host(o);
    ASSERT_TRUE(host.Start()) << host.error();
    SoundManager* sound = SoundManager::GetInstance();
    // The sound manager and its panel must exist once Start has returned, before any frame has
    // run.
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->soundPanel(), nullptr);
    // The first Run brings the bundle. The sound is asked for afterwards, and a second Run gives
    // that request the frames it needs to load and play; the same host can be run more than once.
    host.Run();
    ASSERT_NE(Log().find("content: 1 bundles downloaded and verified"), std::string::npos) << Log();
    EXPECT_NE(Log().find("content: assets load from the asset-bundle loader"), std::string::npos);

    sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    host.Run();
    // The first effect lands on control 1.
    const engine::AudioSource* effect = sound->soundPanel()->_effectControls.at(1)->audioSource();
    // Stops the test when nothing was played, because the lines below read the first entry.
    ASSERT_EQ(effect->plays().size(), 1u) << Log();
    EXPECT_EQ(effect->plays()[0].clip, "Click_1");
    EXPECT_DOUBLE_EQ(effect->plays()[0].clipLength, 0.2);
    EXPECT_FLOAT_EQ(effect->plays()[0].volume, 0.7f);
    EXPECT_TRUE(host.Shutdown());
    const std::string log = Log();
    EXPECT_NE(log.find("sound: 4 sounds in the table"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "[AssetBundle Error]"), 0u) << log;
}

TEST_F(ClientHostTest, WithoutContentASoundOfADownloadableBundleFailsAtOnce) {
    // The sample table's sounds are built in: a table whose click lies in a
    // bundle that only a download brings.
    fs::create_directories(root / "res" / "AudioClipTable");
    // The entry names a bundle that this run neither has built in nor downloads, since no content
    // server is set in the options.
    std::ofstream(root / "res" / "AudioClipTable" / "AudioClipTable.json")
        << R"({"SOUND_COMMON.Click_1": {"clipName": "Click_1", "bundleName": "sound.stage"}})";
    // Three frames are enough for the error to be logged. A lookup that waited for a download
    // would still be pending at the end and leave no error line.
    ClientHost host(Options(3, true));
    ASSERT_TRUE(host.Start()) << host.error();
    SoundManager* sound = SoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    host.Run();
    // The control was given no clip: nothing audible was played.
    const engine::AudioSource* effect = sound->soundPanel()->_effectControls.at(1)->audioSource();
    EXPECT_EQ(effect->clip, nullptr);
    for (const engine::AudioPlay& play : effect->plays()) EXPECT_EQ(play.clip, "");
    EXPECT_TRUE(host.Shutdown());
    EXPECT_NE(Log().find("Failed to load AssetBundle.(BundleName: sound.stage, AssetName: Click_1)"),
              std::string::npos)
        << Log();
}

TEST_F(ClientHostTest, ADamagedPreferenceFileIsKeptAndReportedEvenWhenQuiet) {
    fs::create_directories(root / "data");
    const fs::path prefs = root / "data" / "preferences.json";
    // The text is cut off inside a string, as after an interrupted write, so it cannot be parsed.
    std::ofstream(prefs, std::ios::binary) << R"({"tavor.un": "12)";
    ClientHost host(Options(1, true));
    ASSERT_TRUE(host.Start()) << host.error();

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(root / "data")) {
        // The kept copy's name has a suffix that the test cannot know in advance, so it is found
        // by the fixed beginning of the name. Exactly one copy is expected.
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), R"({"tavor.un": "12)");
    // Losing settings is told to the user even in quiet mode, once. The line names the kept copy
    // so that it can be found.
    ASSERT_EQ(stderrLines.size(), 1u);
    EXPECT_TRUE(stderrLines[0].starts_with("tavor: preferences: ")) << stderrLines[0];
    EXPECT_NE(stderrLines[0].find(kept[0].string()), std::string::npos) << stderrLines[0];
    EXPECT_NE(Log().find("[WRN]"), std::string::npos);
    EXPECT_NE(Log().find(kept[0].string()), std::string::npos);

    // Writes the very key of the damaged file. The new value must go to a new preferences.json and
    // leave the kept copy as it was; both are read back below.
    AdvancedPlayerPrefs::SetString("tavor.un", "7");
    host.Run();
    ASSERT_TRUE(host.Shutdown());
    EXPECT_EQ(platform::FilePreferenceStore(root / "data").GetString("tavor.un"), "7");
    EXPECT_EQ(ReadFile(kept[0]), R"({"tavor.un": "12)");
    EXPECT_EQ(stderrLines.size(), 1u);
}

TEST_F(ClientHostTest, AMissingOrDamagedSettingsFileIsNamedAndLogged) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table may not capture; they work on the
        // file path they are given.
        void (*make)(const fs::path& file);
        const char* says;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }, " is missing"},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, " is empty"},
        {"blank", [](const fs::path& f) { std::ofstream(f) << " \n\t"; }, " is empty"},
        {"damaged", [](const fs::path& f) { std::ofstream(f) << R"({"managementServer": )"; },
         " is damaged: it does not hold a JSON object"},
        {"not an object", [](const fs::path& f) { std::ofstream(f) << "[1]"; },
         " is damaged: it does not hold a JSON object"},
        {"a folder", [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f);
         },
         " is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase();
        // The previous case may have left a folder where the settings file goes, and NewCase does
        // not touch `res`. Each case therefore starts from a good settings file, which `make` then
        // spoils.
        fs::remove_all(root / "res");
        fs::create_directories(root / "res");
        WriteSettings(R"({"managementServer":"https://mgmt.test/api"})");
        const fs::path file = root / "res" / "TavorSettings.json";
        c.make(file);
        ClientHost host(Options(1, true));
        ASSERT_TRUE(host.Start()) << host.error();
        // A settings file that cannot be read does not stop the start. The address is empty
        // instead, and the log names the file and the reason.
        EXPECT_EQ(Configuration::ManagementServerAddress(), "");
        ASSERT_TRUE(host.Shutdown());
        const std::string expected = "the settings file " + file.string() + c.says + "; no management server is set";
        // Exactly one warning: the reason and the missing server are told in one line, not in two.
        EXPECT_EQ(Count(Log(), "[WRN]"), 1u) << Log();
        EXPECT_NE(Log().find(expected), std::string::npos) << Log();
        // Read once at start, not again at each lookup.
        EXPECT_EQ(Configuration::ManagementServerAddress(), "");
        // The engine's own list of messages is empty again, so the warning has been passed on to
        // the log and does not wait for a later host.
        EXPECT_TRUE(engine::Debug::Entries().empty());
    }
}

TEST_F(ClientHostTest, FoldersThatCannotServeStopTheStartWithAClearError) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& root, ClientHostOptions& o);
        const char* error;
    };
    // "{root}" stands for the test folder, which is not known when the table is built. Where the
    // system adds its own words, the entry ends at the colon before them.
    const Case cases[] = {
        {"data folder is a file",
         [](const fs::path& r, ClientHostOptions& o) {
             std::ofstream(r / "plain");
             o.dataFolder = r / "plain";
         },
         "the data folder {root}/plain is not a folder"},
        {"data folder below a file",
         [](const fs::path& r, ClientHostOptions& o) {
             std::ofstream(r / "plain");
             o.dataFolder = r / "plain" / "data";
         },
         "cannot create the data folder {root}/plain/data: Not a directory"},
        // A folder that exists but takes no new files, for any user.
        {"data folder cannot be written", [](const fs::path&, ClientHostOptions& o) { o.dataFolder = "/proc/self"; },
         "cannot write in the data folder /proc/self: "},
        {"preference file is a folder",
         [](const fs::path& r, ClientHostOptions&) { fs::create_directories(r / "data" / "preferences.json"); },
         "cannot use the preference file: {root}/data/preferences.json is a folder, not a file"},
        {"no resource folder", [](const fs::path& r, ClientHostOptions& o) { o.resourceFolder = r / "nowhere"; },
         "the resource folder {root}/nowhere does not exist"},
        {"resource folder is a file",
         [](const fs::path& r, ClientHostOptions& o) {
             std::ofstream(r / "plain");
             o.resourceFolder = r / "plain";
         },
         "the resource folder {root}/plain is not a folder"},
        {"no text folder", [](const fs::path& r, ClientHostOptions& o) { o.textFolder = r / "nowhere"; },
         "the text resource folder {root}/nowhere does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase();
        // Two cases make a plain file here and another wants the name again, while NewCase removes
        // just the data folder.
        fs::remove_all(root / "plain");
        // Not quiet, so the empty stderr below is the host's own doing: a failed start leaves the
        // message in error() and prints nothing.
        ClientHostOptions o = Options(1);
        c.make(root, o);
        std::string expected = c.error;
        // 6 is the length of "{root}". An entry without the mark, such as the one for /proc/self,
        // stays as it is.
        if (auto at = expected.find("{root}"); at != std::string::npos) expected.replace(at, 6, root.string());
        ClientHost host(o);
        EXPECT_FALSE(host.Start());
        // Compares the beginning, because some messages go on with the system's reason.
        EXPECT_TRUE(host.error().starts_with(expected)) << host.error();
        // Run after a failed start is allowed and runs no frame.
        EXPECT_EQ(host.Run(), 0);
        // The error is the caller's to show.
        EXPECT_TRUE(stderrLines.empty()) << Stderr();
    }
}

// The tap script's end is the run's: a failure ends the run at once, a run
// that ends before the script is a failure, and optional screens left over
// are not waited for.
TEST_F(ClientHostTest, TheTapScriptDecidesTheRunsOutcome) {
    struct Case {
        const char* name;
        const char* script;
        std::int64_t frames;
        // Compared with the budget this shows who ended the run. A failed wait cuts 600 frames
        // down to 92, while a finished script does not end the run early: "finished" still takes
        // its 60.
        std::int64_t ran;
        // Not the opposite of a failure: with just an optional screen left over, the script is
        // neither done nor failed.
        bool done;            // "taps: FILE done" logged
        const char* failure;  // the run's; "{taps}" stands for the script's path
        const char* logged;   // the error line logged; empty: none
    };
    const Case cases[] = {
        {"finished", "scene LoginScene\nwait 0.25\n", 60, 60, true, "", ""},
        // 0.99 s of waiting ends in frame 61; the popup's wait, 0.51 s from
        // then, in frame 92.
        {"a screen that never shows", "wait 0.99\nscreen PopupMsgBox within 0.51\n    tap ok\n", 600, 92, false,
         "the tap script failed: {taps}:2: PopupMsgBox did not show within 0.51 s",
         "taps: {taps}:2: PopupMsgBox did not show within 0.51 s"},
        // Named by the screen it waits for, not the optional one before it.
        {"ends short", "scene LoginScene\nscreen PopupMsgBox optional\n    tap ok\nscene LobbyScene\n", 30, 30, false,
         "the run ended at {taps}:4 (waiting for LobbyScene), before the tap script did",
         "taps: the run ended at {taps}:4 (waiting for LobbyScene), before the tap script did"},
        {"optional screens left over", "scene LoginScene\nscreen PopupMsgBox optional\n    tap ok\n", 30, 30, false,
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase();
        const fs::path script = root / "t.taps";
        std::ofstream(script) << c.script;
        // Puts the script's real path in place of the mark. The errors have the form path:line, so
        // a wrong line number in them fails the test too.
        auto named = [&](std::string text) {
            if (auto at = text.find("{taps}"); at != std::string::npos) text.replace(at, 6, script.string());
            return text;
        };
        ClientHostOptions o = Options(c.frames, true);
        o.tapsFile = script;
        ClientHost host(o);
        ASSERT_TRUE(host.Start()) << host.error();
        EXPECT_EQ(host.Run(), c.ran);
        EXPECT_EQ(host.runFailure(), named(c.failure));
        EXPECT_TRUE(host.Shutdown());
        EXPECT_TRUE(LogHas("[DSC]", "]taps: following " + script.string())) << Log();
        EXPECT_EQ(LogHas("[DSC]", "]taps: " + script.string() + " done"), c.done) << Log();
        // An empty text means that no error line is expected, and then the log is searched for any
        // error of the tap script at all.
        if (*c.logged) {
            EXPECT_TRUE(LogHas("[ERR]", "]" + named(c.logged))) << Log();
        } else {
            EXPECT_FALSE(LogHas("[ERR]", "]taps: ")) << Log();
        }
    }
}

// A script that cannot be read stops the start; one that names a screen
// the client lacks fails the run before its first frame.
TEST_F(ClientHostTest, ATapScriptThatCannotServeEndsTheRunWithAClearError) {
    // Made once for the whole table. NewCase removes the data folder alone, so the pipe and the
    // folder below last through the loop.
    test::NamedPipe pipe((root / "pipe.taps").string());
    ASSERT_TRUE(pipe.Made());
    fs::create_directories(root / "folder.taps");
    struct Case {
        const char* name;
        const char* script;  // null: the file is `file` as it stands
        const char* file;
        // Splits the table in two: a file that cannot be read or parsed is refused by Start, while
        // unknown screen names let Start succeed and fail the run before a frame is run.
        bool starts;
        const char* error;  // after the file's path
    };
    const Case cases[] = {
        {"a line that does not parse", "screen PopupMsgBox\n  tap ok\n  tap\n", "t.taps", false,
         ":3: tap needs a button name"},
        {"no such file", nullptr, "none.taps", false, " does not exist"},
        {"a folder", nullptr, "folder.taps", false, " is a directory"},
        {"a pipe", nullptr, "pipe.taps", false, " is not a regular file"},
        {"a popup the client lacks", "screen PopupRestoreUserData\nscreen PopupNoSuch optional\n", "t.taps", true,
         ":2: the client has no popup named PopupNoSuch"},
        {"a scene the client lacks", "scene LobbyScene\nscene LobbySceen\n", "t.taps", true,
         ":2: the client has no scene named LobbySceen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase();
        const fs::path file = root / c.file;
        // Writes just the cases that bring a text. Opening the pipe for writing would block, since
        // nothing reads from it.
        if (c.script) std::ofstream(file) << c.script;
        ClientHostOptions o = Options(10, true);
        o.tapsFile = file;
        ClientHost host(o);
        const std::string error = file.string() + c.error;
        if (!c.starts) {
            EXPECT_FALSE(host.Start());
            // The same detail appears behind different openings: "tap script: " from a refused
            // start, "the tap script failed: " from a run. The log uses "tap script: " and "taps:
            // " in the same way.
            EXPECT_EQ(host.error(), "tap script: " + error);
            EXPECT_EQ(host.Run(), 0);
            EXPECT_TRUE(LogHas("[ERR]", "]tap script: " + error)) << Log();
            continue;
        }
        ASSERT_TRUE(host.Start()) << host.error();
        EXPECT_EQ(host.Run(), 0);
        EXPECT_EQ(host.runFailure(), "the tap script failed: " + error);
        EXPECT_TRUE(host.Shutdown());
        EXPECT_TRUE(LogHas("[ERR]", "]taps: " + error)) << Log();
    }
    EXPECT_TRUE(stderrLines.empty()) << Stderr();
    // The pipe has no writer, so a host that opened it to read could hang. The type of the file
    // has to be checked before it is opened.
    EXPECT_FALSE(pipe.Released()) << "the host waited on the pipe";
}

// With the login and no script of its own, the host takes the resource
// folder's; when that is missing it says so and starts.
TEST_F(ClientHostTest, WithoutTheResourceFoldersLoginScriptTheHostStartsAndSaysSo) {
    ClientHostOptions o = Options(1, true);
    // The fixture turns the login off. With it on and no script named, the host looks for
    // host/login.taps in the resource folder, which the fixture does not create.
    o.login = true;
    ClientHost host(o);
    ASSERT_TRUE(host.Start()) << host.error();
    ASSERT_NE(host.Player(), nullptr);
    // The player exists but follows nothing and already counts as finished, so the absent script
    // leaves no unfinished steps behind.
    EXPECT_FALSE(host.Player()->Following());
    EXPECT_TRUE(host.Player()->Finished());
    EXPECT_TRUE(host.Shutdown());
    EXPECT_TRUE(LogHas("[WRN]", "]no tap script: " + (root / "res" / "host" / "login.taps").string() +
                                    " is missing, so no screen is answered"))
        << Log();
}

TEST_F(ClientHostTest, ASettingsFileThatIsAPipeIsRefusedWithoutWaiting) {
    test::NamedPipe pipe((root / "settings.json").string());
    ASSERT_TRUE(pipe.Made());
    ClientHostOptions o = Options(1, true);
    // A settings file named in the options is held to a stricter rule than the default one: a
    // folder in the place of the default file gives a warning and an empty address, while this one
    // stops the start.
    o.settingsFile = pipe.Path();
    ClientHost host(o);
    EXPECT_FALSE(host.Start());
    EXPECT_EQ(host.error(), "the settings file " + pipe.Path() + " is not a file");
    EXPECT_FALSE(pipe.Released()) << "the host waited on the pipe";
    // The refused start is also in the log, so the log is already open when the settings file is
    // checked.
    EXPECT_NE(Log().find("the settings file " + pipe.Path() + " is not a file"), std::string::npos) << Log();
}

TEST_F(ClientHostTest, AFailedSaveAtShutdownIsAnError) {
    ClientHost host(Options(1, true));
    ASSERT_TRUE(host.Start()) << host.error();
    host.Run();
    // A folder where the file goes: the new file cannot replace it.
    fs::remove_all(root / "data" / "preferences.json");
    // The saved file has to be removed first, because a folder cannot be created where a file of
    // that name stands. The save at Shutdown then meets a folder that holds another one.
    fs::create_directories(root / "data" / "preferences.json" / "inside");
    // Shutdown returns false and error() gives the reason, so a caller that ignores the result
    // would not notice the lost preferences. In quiet mode the log file is the other place that
    // tells of it.
    EXPECT_FALSE(host.Shutdown());
    EXPECT_TRUE(host.error().starts_with("preferences not saved: " + (root / "data" / "preferences.json").string() +
                                         " cannot be replaced: "))
        << host.error();
    EXPECT_NE(Log().find("[ERR]"), std::string::npos);
    EXPECT_TRUE(stderrLines.empty()) << Stderr();
}

TEST_F(ClientHostTest, ALogFileThatCannotBeWrittenIsReportedOnce) {
    // A folder in the place of the log file makes it impossible to open. The host still starts and
    // runs, with stderr as its remaining output.
    fs::create_directories(root / "data" / "tavor.log");
    ClientHost host(Options(10));
    ASSERT_TRUE(host.Start()) << host.error();
    auto sub = engine::Engine::Instance().AddFixedStepCallback([] { engine::Debug::LogWarning("tick"); });
    host.Run();
    EXPECT_TRUE(host.Shutdown());
    const std::string err = Stderr();
    // Many lines are logged during the run and none reaches the file, yet the failure is told a
    // single time.
    EXPECT_EQ(Count(err, "cannot write the log file"), 1u) << err;
    EXPECT_EQ(Count(err, "[EXP]cannot write the log file \"" + (root / "data" / "tavor.log").string() + "\""), 1u)
        << err;
    // Ten frames cover about 0.167 s, which holds eight fixed steps of 0.02 s with one warning
    // each. The stderr copy goes on after the file has failed.
    EXPECT_GE(Count(err, "[WRN]"), 8u) << err;
    EXPECT_TRUE(engine::Debug::Entries().empty());
}

TEST(ClientHostOptionsTest, AFriendBattleRoleIsAVersusRunThatChallengesOrAnswers) {
    struct Role {
        const char* arg;
        FriendBattleRole::Kind kind;
        // Filled from the number behind "challenge:"; the other roles name no friend and leave it
        // 0.
        std::int64_t friendUserNo;
    };
    for (const Role& r : {Role{"challenge:100002", FriendBattleRole::Kind::Challenge, 100002},
                          Role{"accept", FriendBattleRole::Kind::Accept, 0},
                          Role{"decline", FriendBattleRole::Kind::Decline, 0},
                          Role{"ignore", FriendBattleRole::Kind::Ignore, 0}}) {
        std::string err;
        auto o = ParseClientHostOptions({"--friend-battle", r.arg}, err);
        ASSERT_TRUE(o) << err;
        // The role alone makes the run a versus run; no further option is passed here.
        EXPECT_TRUE(o->versus) << r.arg;
        ASSERT_TRUE(o->friendBattle) << r.arg;
        EXPECT_EQ(o->friendBattle->kind, r.kind) << r.arg;
        EXPECT_EQ(o->friendBattle->friendUserNo, r.friendUserNo) << r.arg;
    }
}

TEST(ClientHostOptionsTest, ParsesArgumentsAndReadsSecondsAsAtLeastOneFrame) {
    struct Good {
        std::vector<std::string> args;
        std::int64_t frames;
        double frameSeconds;
    };
    // Seconds become frames after all arguments are read, so 2 s at 30 fps give 60 in either
    // order. 0.001 s is 0.06 of a frame and counts as 1, and so does 1e-400, which is too small
    // for a double but still above zero. 10000000 s at 1000 fps give 10000000000, the same number
    // as the highest --frames value.
    const Good cases[] = {
        {{}, 300, 1.0 / 60},
        {{"--frames", "12"}, 12, 1.0 / 60},
        {{"--frames", "0"}, 0, 1.0 / 60},
        {{"--fps", "30", "--seconds", "2"}, 60, 1.0 / 30},
        {{"--seconds", "2", "--fps", "30"}, 60, 1.0 / 30},
        {{"--seconds", "0.001"}, 1, 1.0 / 60},
        {{"--seconds", "1e-400"}, 1, 1.0 / 60},
        {{"--seconds", "10000000", "--fps", "1000"}, 10'000'000'000, 1.0 / 1000},
    };
    for (const Good& g : cases) {
        std::string err;
        auto o = ParseClientHostOptions(g.args, err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->frames, g.frames) << ::testing::PrintToString(g.args);
        EXPECT_DOUBLE_EQ(o->frameSeconds, g.frameSeconds);
        EXPECT_FALSE(o->help);
    }

    std::string err;
    auto o = ParseClientHostOptions({"--data", "d", "--resources", "r", "--texts", "t", "--realtime", "--quiet"}, err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dataFolder, fs::path("d"));
    EXPECT_EQ(o->resourceFolder, fs::path("r"));
    EXPECT_EQ(o->textFolder, fs::path("t"));
    EXPECT_TRUE(o->realtime);
    EXPECT_FALSE(o->logToStderr);
    o = ParseClientHostOptions({"--content", "http://127.0.0.1:8000", "--bundles", "scenes,sound.effect",
                                "--content-version", "12"},
                               err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->contentUrl, "http://127.0.0.1:8000");
    EXPECT_EQ(o->bundles, (std::vector<std::string>{"scenes", "sound.effect"}));
    EXPECT_EQ(o->contentVersion, 12);
    // The first id of the list is the stage to play and the rest follow in `nextStages`; a single
    // id leaves that list empty.
    o = ParseClientHostOptions({"--stage", "1-1-0"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->stage, "1-1-0");
    EXPECT_TRUE(o->nextStages.empty());
    o = ParseClientHostOptions({"--stage", "1-1-0,1-2-0,1-3-0"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->stage, "1-1-0");
    EXPECT_EQ(o->nextStages, (std::vector<std::string>{"1-2-0", "1-3-0"}));
    o = ParseClientHostOptions({"--taps", "road.taps"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->tapsFile, fs::path("road.taps"));
    EXPECT_TRUE(ParseClientHostOptions({}, err)->tapsFile.empty());
    // Help wins wherever it stands, even beside a bad argument.
    for (const char* help : {"--help", "-h"}) {
        // "--frames x" alone is an error, but with a help option behind it the parse succeeds, so
        // the arguments are searched for help before they are judged.
        o = ParseClientHostOptions({"--frames", "x", help}, err);
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->help);
    }
}

TEST(ClientHostOptionsTest, BadArgumentsSayWhatIsWrong) {
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // A value may start with one dash but not with two: "-1" is read and fails the range check,
    // while "--quiet" behind "--data" means that the value is missing. Numbers too large for their
    // type are reported as out of range on the side of their sign, not as unreadable. The stage
    // message speaks of a list once the text holds a comma, and the id of 33 digits is one over
    // its limit.
    const Bad cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--data", "--quiet"}, "--data needs a value"},
        {{"--data", ""}, "--data needs a value"},
        {{"--frames", "-1"}, "--frames -1 is below the minimum of 0"},
        {{"--frames", "3x"}, "--frames 3x is not a whole number"},
        {{"--frames", "1e3"}, "--frames 1e3 is not a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames 99999999999999999999 is above the limit of 10000000000"},
        {{"--frames", "-99999999999999999999"}, "--frames -99999999999999999999 is below the minimum of 0"},
        {{"--frames", "10000000001"}, "--frames 10000000001 is above the limit of 10000000000"},
        {{"--seconds", "1e9"}, "--seconds 1e9 is above the limit of 10000000"},
        {{"--seconds", "inf"}, "--seconds inf is above the limit of 10000000"},
        {{"--seconds", "1e400"}, "--seconds 1e400 is above the limit of 10000000"},
        {{"--seconds", "0"}, "--seconds 0 is not above 0 (--frames 0 runs until interrupted)"},
        {{"--seconds", "-1"}, "--seconds -1 is not above 0 (--frames 0 runs until interrupted)"},
        {{"--seconds", "-1e400"}, "--seconds -1e400 is not above 0 (--frames 0 runs until interrupted)"},
        {{"--seconds", "nan"}, "--seconds nan is not a number"},
        {{"--seconds", "two"}, "--seconds two is not a number"},
        {{"--fps", "0"}, "--fps 0 is below the minimum of 1"},
        {{"--fps", "5000"}, "--fps 5000 is above the limit of 1000"},
        {{"--fps", "60.5"}, "--fps 60.5 is not a whole number"},
        {{"--frames", "3", "--seconds", "1"}, "--frames and --seconds cannot be used together"},
        {{"--what"}, "unknown option: --what"},
        {{"frames"}, "unexpected argument: frames (options start with --)"},
        {{"--frames", std::string(100, '7')}, "--frames 7777777777777777777777777777777777777777... is above the limit "
                                              "of 10000000000"},
        {{"--content", "http://cdn.test"}, "--content needs --bundles"},
        {{"--bundles", "a,b"}, "--bundles needs --content"},
        {{"--taps"}, "--taps needs a value"},
        {{"--content", "http://cdn.test", "--bundles", "a,,b"}, "--bundles a,,b holds an empty name"},
        {{"--content", "http://cdn.test", "--bundles", "a,"}, "--bundles a, holds an empty name"},
        {{"--stage", "1-1-0/"}, "--stage 1-1-0/: not a stage id (letters, digits and '-', at most 32)"},
        {{"--stage", "1-1-0,,1-2-0"},
         "--stage 1-1-0,,1-2-0: not a list of stage ids (letters, digits and '-', at most 32 each, split by commas)"},
        {{"--stage", "1-1-0,"},
         "--stage 1-1-0,: not a list of stage ids (letters, digits and '-', at most 32 each, split by commas)"},
        {{"--stage", "1-1-0,123456789012345678901234567890123"},
         "--stage 1-1-0,123456789012345678901234567890123: not a list of stage ids (letters, digits and '-', at "
         "most 32 each, split by commas)"},
        {{"--content", "http://cdn.test", "--bundles", "a", "--content-version", "-2"},
         "--content-version -2 is below the minimum of 0"},
        {{"--friend-battle"}, "--friend-battle needs a value"},
        {{"--friend-battle", "refuse"}, "--friend-battle refuse: not challenge:USERNO, accept, decline or ignore"},
        {{"--friend-battle", "challenge:"}, "--friend-battle challenge:: not challenge:USERNO, accept, decline or ignore"},
        {{"--friend-battle", "challenge:0"}, "--friend-battle challenge:0: not challenge:USERNO, accept, decline or ignore"},
        {{"--friend-battle", "challenge:12x"},
         "--friend-battle challenge:12x: not challenge:USERNO, accept, decline or ignore"},
    };
    for (const Bad& b : cases) {
        std::string err;
        EXPECT_FALSE(ParseClientHostOptions(b.args, err)) << ::testing::PrintToString(b.args);
        // The whole message is compared, so a change of wording or of a limit in the parser has to
        // be made in the table as well.
        EXPECT_EQ(err, b.error);
    }
}

}  // namespace
}  // namespace tavor
