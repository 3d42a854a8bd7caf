// Time in the running client, over the development server in-process: the
// hearts-full notification on the application's pause, the daily reset in
// the lobby, the stores' listening at each login, and the server clock's
// hand-over to network recovery when the server refuses it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "TapPlayer.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "Rank.pb.h"
#include "Shop.pb.h"
#include "User.pb.h"
#include "app/PubSubSystem.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalDrestle.h"
#include "app/time/UnScaledTime.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "platform/device/LocalNotifications.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/UIAuthentication.h"
#include "session/BrisaNet.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;
using namespace std::chrono_literals;

// The versus-opening tutorial step that lets the notification be scheduled.
constexpr std::int32_t kMultiOpenTutorial = GlobalMyInfo::MultiOpenTutorialEventId;

class TimeRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        notifications = std::make_shared<platform::RecordingLocalNotifications>();
        platform::SetLocalNotifications(notifications);
        server = std::make_unique<DevServer>(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        watches.clear();
        LoginRoadFixture::TearDown();
        platform::SetLocalNotifications(nullptr);
        server.reset();
    }

    test::DevGameServer& Game() { return *server->Game(); }
    void EditScript(const std::function<void(test::DevGameServerScript&)>& edit) {
        test::DevGameServerScript script = Game().Script();
        edit(script);
        Game().SetScript(script);
    }

    void StartHost() {
        LoginRoadFixture::StartHost();
        if (HasFatalFailure()) return;
        // What network recovery publishes: its retry prompt is up, a run healed.
        BrisaNet* net = BrisaNet::Inst();
        watches.push_back(net->IsShowNetworkRetry.SubscribeChanges([this](const bool& on) { retryShown += on; }));
        watches.push_back(net->IsReloggedIn.SubscribeChanges([this](const bool& on) { healed += on; }));
    }
    void RunFrames(int frames, double frameSeconds = 0.05) {
        RunUntil([] { return false; }, frames, frameSeconds);
    }
    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }

    std::unique_ptr<DevServer> server;
    std::shared_ptr<platform::RecordingLocalNotifications> notifications;
    std::vector<engine::Subscription> watches;
    int retryShown = 0;
    int healed = 0;
};

// ---- The hearts-full notification ----

struct HeartsRow {
    const char* name;
    std::optional<std::int32_t> hearts;  // of the new player; unset: the server's full count
    bool multiOpenCleared;
    bool scheduled;
};
void PrintTo(const HeartsRow& row, std::ostream* out) { *out << row.name; }

class TimeRoadHeartsTest : public TimeRoadTest, public ::testing::WithParamInterface<HeartsRow> {};

TEST_P(TimeRoadHeartsTest, PausingSchedulesTheHeartsFullNotificationAndResumingCancelsIt) {
    const HeartsRow& row = GetParam();
    EditScript([&](test::DevGameServerScript& script) {
        if (row.hearts) {
            devgame::UserHeartsData hearts;
            hearts.set_hearts(*row.hearts);
            hearts.set_remainingtime(100);  // the next heart in 100 s
            script.newPlayerHearts = hearts;
        }
        if (row.multiOpenCleared) script.loginTutorials = {kMultiOpenTutorial};
    });
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(MyInfo().hearts.Value(), row.hearts.value_or(5)) << "the sample's heart table holds 5";
    EXPECT_TRUE(notifications->Pending().empty());
    const int clockRequestsBefore = Game().Stats().clockRequests;

    // The event comes at the next frame's start, on that frame's clock.
    double pausedAt = -1;
    auto& app = engine::Engine::Instance().application();
    const auto watchPause = app.PauseChanged().Subscribe([&](const bool& paused) {
        if (paused) pausedAt = UnscaledSecondsSinceStart();
    });
    app.NotifyPause(true);
    RunFrames(1);
    ASSERT_GE(pausedAt, 0);
    ASSERT_EQ(notifications->Pending().size(), row.scheduled ? 1u : 0u) << All();
    EXPECT_EQ(notifications->PermissionQuestions(), row.scheduled ? 1 : 0) << "asked only with a wait to announce";
    if (row.scheduled) {
        const auto& scheduled = notifications->Pending().front();
        EXPECT_EQ(scheduled.title,
                  Localization::Inst().GetText(MS_FILE_TYPE::Popup_HeartShop, Global::HeartFullTitleKey).Text());
        EXPECT_EQ(scheduled.body,
                  Localization::Inst().GetText(MS_FILE_TYPE::Popup_HeartShop, Global::HeartFullMessageKey).Text());
        EXPECT_EQ(scheduled.timeZoneName, "UTC");
        // One heart after the next one at 1,800 s, plus what is left of the
        // next one's 100 s: the due time counts from the login, whole seconds.
        const std::int64_t leftOfNext = MyInfo().remainingHeartTime.Value() - static_cast<std::int64_t>(pausedAt);
        EXPECT_EQ(scheduled.delayMilliseconds, (1800 + leftOfNext) * 1000);
        EXPECT_LE(scheduled.delayMilliseconds, 1'900'000);
        EXPECT_GE(scheduled.delayMilliseconds, 1'900'000 - static_cast<std::int32_t>(std::ceil(pausedAt)) * 1000);
    }

    // Back to the foreground: nothing stays scheduled, and network recovery
    // synchronises the clock again.
    app.NotifyPause(false);
    RunFrames(1);
    EXPECT_TRUE(notifications->Pending().empty());
    ASSERT_TRUE(RunUntil([&] { return healed > 0 || retryShown > 0; })) << All();
    EXPECT_EQ(healed, 1) << All();
    EXPECT_EQ(Game().Stats().clockRequests, clockRequestsBefore + 1);
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeRoadHeartsTest,
                         ::testing::Values(HeartsRow{"ThreeOfFive", 3, true, true},
                                           HeartsRow{"BeforeTheVersusTutorial", 3, false, false},
                                           HeartsRow{"Full", std::nullopt, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The daily reset ----

// 2026-03-02 04:59:00 UTC; the sample's daily counts reset at 05:00 UTC.
constexpr std::int64_t kBeforeTheReset = 1772427540000;
const ServerTime kReset = ServerTime(std::chrono::milliseconds(kBeforeTheReset + 60'000));

TEST_F(TimeRoadTest, TheDailyResetAtFiveReachesTheLobbyOnTheBus) {
    Game().SetClockMilliseconds([] { return kBeforeTheReset; });
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    std::vector<ServerTime> resets;
    const auto key = PubSubSystem::AddListener<EventDailyLimitResetMessage>(
        this, [&](const EventDailyLimitResetMessage&) { resets.push_back(*Global::Inst().ServerClock()); });
    auto* bonus = dynamic_cast<GlobalBonusStage*>(Global::Inst().BonusStage());
    ASSERT_NE(bonus, nullptr);
    int bonusResets = 0;
    const auto watchBonus = bonus->OnNotifyBonusStage.SubscribeChanges([&](const bool& on) { bonusResets += on; });

    // The lobby's first entry check arms it, once the first visit's reveal
    // has run.
    ASSERT_TRUE(RunUntil([&] { return MyInfo().IsCountResetTimerRunning(); }, 1000)) << "armed by the lobby's checks";
    RunFrames(30);  // its timer ticks
    ASSERT_TRUE(Global::Inst().ServerClock());
    ASSERT_LT(*Global::Inst().ServerClock(), kReset - 5s) << "the login took too long to see the crossing";
    EXPECT_EQ(MyInfo().targetResetTime(), kReset);
    EXPECT_TRUE(resets.empty());

    ASSERT_TRUE(RunUntil([&] { return !resets.empty(); }, 2000)) << All();
    EXPECT_GE(resets.front(), kReset);
    EXPECT_LT(resets.front(), kReset + 2s) << "checked once a second";
    RunFrames(100);  // five seconds more: one reset a day
    EXPECT_EQ(resets.size(), 1u);
    EXPECT_EQ(bonusResets, 1) << "the bonus-stage store hears it once";
    EXPECT_EQ(MyInfo().targetResetTime(), kReset + 24h);
    PubSubSystem::RemoveListener<EventDailyLimitResetMessage>(key);
}

// ---- Listening at each login ----

// Each login starts the stores' push listening on the user (end, then
// start, so a re-login leaves one listener each) and the promotion service.
TEST_F(TimeRoadTest, ALoginRestartsTheStoresListeningAndStartsThePromotionService) {
    StartHost();
    auto* drestle = dynamic_cast<GlobalDrestle*>(Global::Inst().Drestle());
    ASSERT_NE(drestle, nullptr);
    EXPECT_FALSE(drestle->PendingInit() || drestle->Initilized());
    ASSERT_TRUE(ReachTheLobby());
    // The login starts the promotion service; the SDK's stand-in answers
    // the start by its callback key.
    ASSERT_TRUE(RunUntil([&] { return drestle->Initilized(); }, 200)) << All();
    EXPECT_FALSE(drestle->PendingInit());
    EXPECT_EQ(Count("promotion initialized, key 0"), 1) << All();
    const auto listening = [] {
        BrisaUser& user = BrisaNet::Inst()->User();
        return std::vector<bool>{user.HasSubscriber(devgame::NickChangedByAdminSig::descriptor()->full_name()),
                                 user.HasSubscriber(devgame::NoticeSigS::descriptor()->full_name()),
                                 user.HasSubscriber(devgame::SpecialOfferListSigS::descriptor()->full_name()),
                                 user.HasSubscriber(devgame::ChangeLeagueRankDisplayModeSig::descriptor()->full_name())};
    };
    EXPECT_EQ(listening(), std::vector<bool>(4, true));
    EXPECT_EQ(PubSubSystem::ListenerCount<EventDailyLimitResetMessage>(), 2u)
        << "the bonus-stage store and the event registry";

    ASSERT_EQ(Game().DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return healed > 0 || retryShown > 0; }, 20000, 0.002)) << All();
    ASSERT_EQ(healed, 1) << All();
    EXPECT_EQ(Game().Stats().logins, 2);
    EXPECT_EQ(listening(), std::vector<bool>(4, true));
    EXPECT_EQ(PubSubSystem::ListenerCount<EventDailyLimitResetMessage>(), 2u);
}

// ---- The clock's hand-over to network recovery ----

class TimeRoadClockTest : public TimeRoadTest {
protected:
    // The server refuses the clock until the synchronisation gives up; the
    // login waits at its clock step meanwhile.
    // The network retry prompt on top of the popup stack, once it shows.
    static PopupMsgNetworkErrorBox* RetryPrompt() { return Top<PopupMsgNetworkErrorBox>(); }
    static bool TapToStartShown() {
        auto* screen = engine::Engine::Instance().FindObjectOfType<UIAuthentication>();
        return screen && screen->btnTapToStart && screen->btnTapToStart->gameObject().activeInHierarchy();
    }
    ::testing::AssertionResult RefuseTheClockUntilTheHandOver() {
        EditScript([](test::DevGameServerScript& script) { script.clockError = devgame::SERVER_TOO_BUSY; });
        StartHost();
        // Its pauses grow from 1 s to 30 s: about two minutes of game time.
        if (!RunUntil([&] { return Logged("network recovery takes over"); }, 4000, 0.25)) {
            return ::testing::AssertionFailure() << "no hand-over\n" << All();
        }
        if (Game().Stats().clockRequests != 8) {
            return ::testing::AssertionFailure() << Game().Stats().clockRequests << " clock requests\n" << All();
        }
        if (Logged("scene LobbyScene") || !Controller() ||
            Controller()->loadingState() != AuthenticationController::LoadingState::InProgress) {
            return ::testing::AssertionFailure() << "the login did not wait at its clock step\n" << All();
        }
        return ::testing::AssertionSuccess();
    }
    void AnswerTheClock() {
        EditScript([](test::DevGameServerScript& script) { script.clockError = devgame::NONE; });
    }
};

TEST_F(TimeRoadClockTest, WhenTheServerAnswersAgainRecoverySetsTheClockAndTheLoginReachesTheLobby) {
    ASSERT_TRUE(RefuseTheClockUntilTheHandOver());
    EXPECT_TRUE(Logged("network recovery takes over (logged in)")) << All();
    AnswerTheClock();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(healed, 1) << "one recovery run, healed\n" << All();
    EXPECT_EQ(retryShown, 0) << All();
    EXPECT_FALSE(Logged("box:")) << All();
    EXPECT_TRUE(Global::Inst().ServerClock());
    const auto stats = Game().Stats();
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.clockRequests, 9) << "recovery's one request set the clock";
    EXPECT_EQ(Count("scene LobbyScene"), 1);
}

TEST_F(TimeRoadClockTest, WhileTheServerStillRefusesRecoveryPromptsAndTheNextTapReachesTheLobby) {
    ASSERT_TRUE(RefuseTheClockUntilTheHandOver());
    // Recovery tries the clock three times, then prompts; a player who gives
    // up (Cancel) restarts, which in the login scene pauses at tap to start.
    auto& engine = engine::Engine::Instance();
    if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    ASSERT_TRUE(RunUntil([&] { return RetryPrompt() != nullptr; })) << All();
    ASSERT_TRUE(RetryPrompt()->cancelButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("login: paused") || TapToStartShown(); })) << All();
    EXPECT_EQ(retryShown, 1) << All();
    EXPECT_EQ(Count("box: network retry"), 1) << All();
    EXPECT_EQ(healed, 0);
    EXPECT_EQ(Game().Stats().clockRequests, 11);

    AnswerTheClock();
    auto* screen = engine::Engine::Instance().FindObjectOfType<UIAuthentication>();
    ASSERT_TRUE(screen && screen->btnTapToStart && screen->btnTapToStart->gameObject().activeInHierarchy());
    ASSERT_TRUE(screen->btnTapToStart->Click());
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(Count("scene LobbyScene"), 1);
    const auto stats = Game().Stats();
    EXPECT_EQ(stats.logins, 1) << "the session stayed logged in";
    EXPECT_EQ(stats.clockRequests, 12);
    EXPECT_TRUE(Global::Inst().ServerClock());
}

}  // namespace
}  // namespace tavor
