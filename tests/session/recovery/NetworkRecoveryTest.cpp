// Network recovery on the engine clock with scripted operations: the phase
// lists, attempts and time-outs per phase, the prompts and their answers,
// one location signal on success, late answers of older attempts, and runs
// during matchmaking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "session/recovery/NetworkRecovery.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using Type = NetworkRecovery::ERecoveryType;
using Status = NetworkRecovery::EDeviceStatus;
using Done = NetworkRecoveryServices::Done;

// Runs NetworkRecovery without a server: each operation is a stub that records its call and either
// answers at once from answers or leaves its callback in pending for the test to call later.
// Frames move the clock, RunUntil waits for a prompt or for the end of the run, and the tests then
// read the calls, send times, prompts and device status. The plain bool members play the host's
// state and are read through callbacks, so a change made during a run counts from the next time
// the run asks.
class NetworkRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        recovery.emplace(engine::Engine::Instance().tasks(), Services());
        statusWatch = recovery->DeviceStatus.SubscribeChanges([this](const Status& s) { statuses.push_back(s); });
    }
    void TearDown() override {
        // The subscription ends before the object it watches is destroyed, and the recovery ends
        // before its engine is reset.
        statusWatch = {};
        recovery.reset();
        engine::Engine::ResetForTests();
    }

    // Each operation: recorded with its send time; answered at once with
    // `answers[name]` when set, else held in `pending`.
    std::function<void(Done)> Operation(const std::string& name) {
        // Copies the name, because the function lives on in the services after the argument is
        // gone.
        return [this, name](Done done) {
            calls.push_back(name);
            sentAt[name].push_back(engine::Engine::Instance().time().unscaledTime());
            if (auto it = answers.find(name); it != answers.end()) {
                // Calls back before the operation has returned, so a run must also cope with an
                // answer that arrives during its own call.
                done(it->second);
            } else {
                // Kept in the order of sending, so index 0 is the first attempt and can still be
                // answered long after it has timed out.
                pending[name].push_back(std::move(done));
            }
        };
    }
    NetworkRecoveryServices Services() {
        NetworkRecoveryServices s{.indicator = indicator};
        s.loadServiceState = Operation("state");
        s.retryAuthenticate = Operation("auth");
        s.getWalletBalance = Operation("wallet");
        s.reconnect = Operation("login");
        s.requestServerClock = Operation("clock");
        s.isAvailableServiceState = [this] { return serviceUsable; };
        s.isMatchingInVersusLobby = [this] { return matching; };
        s.isLoginScene = [this] { return loginScene; };
        s.isGameServerLoggedIn = [this] { return loggedIn; };
        s.canHideIndicator = [] { return true; };
        // Two retries on top of the first try give the three sends that the Login and Clock rows
        // expect.
        s.requestRetryCount = [] { return 2; };
        s.requestTimeout = [] { return 20.0; };
        s.setShowNetworkRetry = [this](bool v) { showRetry = v; };
        s.setReloggedIn = [this](bool v) { reloggedIn.push_back(v); };
        s.sendUserLocation = [this] { ++locations; };
        s.report = [this](int code, const char* text) { reports.push_back(std::to_string(code) + " " + text); };
        s.popupRetryNetworkError = [this](std::function<void(bool)> answer) {
            prompts.push_back("retry");
            // Keeps the callback, so a test can choose later whether the player retries or gives
            // up.
            retryAnswer = std::move(answer);
        };
        s.popupGotoLoginErrorCode = [this](int code, std::function<void()> onClose) {
            prompts.push_back("error " + std::to_string(code));
            errorClose = std::move(onClose);
        };
        s.popupApplicationQuit = [this] { prompts.push_back("quit"); };
        s.checkServiceState = [this] { prompts.push_back("state notice"); };
        s.popupAuthenticationRetry = [this](std::function<void(bool)>) { prompts.push_back("login network box"); };
        s.restartGame = [this] { ++restarts; };
        return s;
    }

    void Frame(double seconds) { engine::Engine::Instance().Frame(seconds); }
    // Frames of `step` seconds until `done`; false at `maxFrames`.
    template <typename Done_>
    bool RunUntil(Done_ done, double step = 0.1, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame(step);
        return done();
    }
    bool Ended() const { return !recovery->IsRunningRecovery(); }
    // Sets code 0 for all five operations. A test that needs one to fail overrides its entry
    // afterwards, and one that needs it to hang erases the entry.
    void SucceedAll() {
        for (const char* name : {"state", "auth", "wallet", "login", "clock"}) answers[name] = 0;
    }

    std::optional<NetworkRecovery> recovery;
    engine::Subscription statusWatch;
    std::vector<Status> statuses;
    std::map<std::string, int> answers;
    std::map<std::string, std::vector<Done>> pending;
    std::map<std::string, std::vector<double>> sentAt;
    std::vector<std::string> calls;
    std::vector<std::string> prompts;
    std::vector<std::string> reports;
    std::vector<bool> reloggedIn;
    std::function<void(bool)> retryAnswer;
    std::function<void()> errorClose;
    bool serviceUsable = true, matching = false, loginScene = false, loggedIn = true, showRetry = false;
    RecordingBusyIndicator indicator;
    int locations = 0, restarts = 0;
};

struct ListCase {
    const char* name;
    Type type;
    std::vector<std::string> calls;
    friend void PrintTo(const ListCase& row, std::ostream* os) { *os << row.name; }
};

class RecoveryPhaseListTest : public NetworkRecoveryTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RecoveryPhaseListTest, RunsItsPhasesThenSucceedsOnce) {
    SucceedAll();
    recovery->StartRecovery(GetParam().type);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    // One more frame after the end, so that a second location signal would be counted.
    Frame(0.1);
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Available);
    EXPECT_EQ(locations, 1);
    // Observers saw the relogin once, and it ends false.
    ASSERT_FALSE(reloggedIn.empty());
    EXPECT_EQ(std::count(reloggedIn.begin(), reloggedIn.end(), true), 1);
    EXPECT_FALSE(reloggedIn.back());
    // A single show for the whole run, not one for each phase.
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    EXPECT_FALSE(indicator.shown);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(recovery->RecoveryType(), Type::None);
}

// The calls are compared in order. An in-game run skips the service state and authentication, and
// a resumed run that is still connected asks for the server clock instead of logging in again.
INSTANTIATE_TEST_SUITE_P(
    Types, RecoveryPhaseListTest,
    ::testing::Values(ListCase{"InGame", Type::InGame, {"wallet", "login"}},
                      ListCase{"Disconnected", Type::BackToForeground_Disconnected, {"state", "auth", "wallet", "login"}},
                      ListCase{"Connected", Type::BackToForeground_Connected, {"state", "wallet", "clock"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkRecoveryTest, ResumingPicksTheRunByTheLoginAndPausingMakesTheDeviceUnavailable) {
    SucceedAll();
    recovery->OnApplicationPause(true);
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Unavailable);
    // Read when the application resumes, so it must be set before the pause ends; logged out, the
    // resume picks the disconnected list.
    loggedIn = false;
    recovery->OnApplicationPause(false);
    EXPECT_EQ(recovery->RecoveryType(), Type::BackToForeground_Disconnected);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    calls.clear();
    loginScene = true;
    recovery->OnApplicationPause(false);
    // Gives a run that should not have started the chance to make its first call.
    Frame(0.1);
    EXPECT_TRUE(calls.empty()) << "no run in the login scene";
}

// A gap of 0 means that the next attempt follows without a pause, or that there is only one send.
struct RetryCase {
    const char* name;
    Type type;
    const char* operation;
    int code;
    std::size_t sends;
    double gap;  // between sends
    std::string prompt;
    friend void PrintTo(const RetryCase& row, std::ostream* os) { *os << row.name; }
};

class RecoveryFailureTest : public NetworkRecoveryTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RecoveryFailureTest, TriesAsOftenAsThePhaseAllowsThenPrompts) {
    const RetryCase& c = GetParam();
    SucceedAll();
    // Only the operation under test fails; the phases before it pass, so the run does reach it.
    answers[c.operation] = c.code;
    recovery->StartRecovery(c.type);
    ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
    EXPECT_EQ(sentAt[c.operation].size(), c.sends);
    // Starts at the second send, so rows with a single send have no gap to check.
    for (std::size_t i = 1; i < sentAt[c.operation].size(); ++i) {
        // The tolerance is slightly wider than one frame of 0.1 s, the step at which a wait can
        // end.
        EXPECT_NEAR(sentAt[c.operation][i] - sentAt[c.operation][i - 1], c.gap, 0.15) << "wait before attempt " << i;
    }
    EXPECT_EQ(prompts, std::vector<std::string>{c.prompt});
    EXPECT_EQ(recovery->ResultCode(), c.code);
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Unavailable);
    EXPECT_TRUE(showRetry);
    EXPECT_EQ(reports, std::vector<std::string>{std::to_string(c.code) + " Failed to reconnect to server"});
    EXPECT_EQ(locations, 0);
}

// Phase and code decide together. The wallet request is sent four times, one second apart, for
// 9018, but only once for 5, 7 or 9; of these, 5 ends in the error box and the others in the retry
// prompt. Login and clock repeat without a pause.
INSTANTIATE_TEST_SUITE_P(
    Phases, RecoveryFailureTest,
    ::testing::Values(RetryCase{"WalletVrk", Type::InGame, "wallet", 9018, 4, 1.0, "retry"},
                      RetryCase{"AuthVrk", Type::BackToForeground_Disconnected, "auth", 9018, 3, 1.0, "retry"},
                      RetryCase{"WalletOther", Type::InGame, "wallet", 5, 1, 0, "error 5"},
                      RetryCase{"WalletTimeoutCode", Type::InGame, "wallet", 7, 1, 0, "retry"},
                      RetryCase{"WalletNetwork", Type::InGame, "wallet", 9, 1, 0, "retry"},
                      RetryCase{"Login", Type::InGame, "login", 3018, 3, 0, "retry"},
                      RetryCase{"Clock", Type::BackToForeground_Connected, "clock", 9, 3, 0, "retry"},
                      RetryCase{"ManagementDown", Type::BackToForeground_Connected, "state", 2004, 1, 0, "retry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkRecoveryTest, AnUnusableServiceStateShowsItsNoticeInsteadOfTheRetryPrompt) {
    SucceedAll();
    // The state request itself answers 0; the run stops because the host then calls the state
    // unusable, so the wallet request is not reached.
    serviceUsable = false;
    recovery->StartRecovery(Type::BackToForeground_Connected);
    ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
    EXPECT_EQ(prompts, std::vector<std::string>{"state notice"});
    EXPECT_FALSE(showRetry);
    EXPECT_EQ(calls, std::vector<std::string>{"state"});
}

TEST_F(NetworkRecoveryTest, AReconnectWithoutAnswerFailsAfter20SecondsWithoutASecondAttempt) {
    SucceedAll();
    // With no entry the answer is held back, so the login phase can end only by its time-out. A
    // login that answers with an error is tried three times, as the Login row shows, while one
    // that times out is not repeated.
    answers.erase("login");
    recovery->StartRecovery(Type::InGame);
    ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }, 0.25, 200));
    EXPECT_EQ(sentAt["login"].size(), 1u);
    // No operation returned this code; it comes from the time-out.
    EXPECT_EQ(recovery->ResultCode(), 7);
    // The time-out passes in the first frame after 20 s; the prompt a frame later.
    EXPECT_NEAR(engine::Engine::Instance().time().unscaledTime() - sentAt["login"][0], 20.5, 0.3);
}

TEST_F(NetworkRecoveryTest, AClockRequestWithoutAnswerIsSentThreeTimesAndLateAnswersAreIgnored) {
    SucceedAll();
    answers.erase("clock");
    recovery->StartRecovery(Type::BackToForeground_Connected);
    ASSERT_TRUE(RunUntil([&] { return pending["clock"].size() == 2; }, 0.25, 200));
    // The limit of 20 s is noticed at a frame, and the frames are 0.25 s long, so the second
    // request may go out one frame later.
    EXPECT_NEAR(sentAt["clock"][1] - sentAt["clock"][0], 20.25, 0.3);
    // The first attempt's answer comes after its time-out: it counts for nothing.
    pending["clock"][0](0);
    Frame(0.25);
    EXPECT_TRUE(recovery->IsRunningRecovery());
    // The third request shows that the late answer did not end the run: the second attempt ran
    // into its own time-out.
    ASSERT_TRUE(RunUntil([&] { return pending["clock"].size() == 3; }, 0.25, 200));
    // Index 2 is the attempt now running, so this answer does complete the run.
    pending["clock"][2](0);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Available);
    EXPECT_EQ(locations, 1);
    // An answer of a finished run changes nothing either.
    pending["clock"][1](5);
    Frame(0.1);
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Available);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(NetworkRecoveryTest, TheRetryPromptsAnswerStartsTheNextRun) {
    struct Case {
        Type failed;
        const char* failing;
        Type next;
    };
    // Only a failed login of an in-game run is repeated with the same list. A failed clock or
    // wallet request leads to the disconnected run, which starts over with the service state and
    // authentication.
    for (const Case& c : {Case{Type::InGame, "login", Type::InGame},
                          Case{Type::BackToForeground_Connected, "clock", Type::BackToForeground_Disconnected},
                          Case{Type::InGame, "wallet", Type::BackToForeground_Disconnected}}) {
        SCOPED_TRACE(c.failing);
        SucceedAll();
        answers[c.failing] = 9;
        prompts.clear();
        recovery->StartRecovery(c.failed);
        ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
        ASSERT_TRUE(retryAnswer);
        // Done before the prompt is answered, because the answer starts the next run and its
        // operations must find their codes.
        SucceedAll();
        retryAnswer(true);
        EXPECT_FALSE(showRetry);
        EXPECT_EQ(recovery->RecoveryType(), c.next);
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    }
    SucceedAll();
    answers["login"] = 9;
    prompts.clear();
    recovery->StartRecovery(Type::InGame);
    ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
    // Declining restarts the game instead of starting another run.
    retryAnswer(false);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(recovery->IsRunningRecovery());
}

TEST_F(NetworkRecoveryTest, MatchmakingStartsNoRunAndAFailedRunThereEndsQuietly) {
    SucceedAll();
    matching = true;
    recovery->StartRecovery(Type::InGame);
    Frame(0.1);
    EXPECT_TRUE(calls.empty());
    matching = false;
    answers["login"] = 9;
    recovery->StartRecovery(Type::InGame);
    // The run was allowed to start, so this shows that matchmaking is asked about again when a run
    // fails, not only at its start.
    matching = true;  // matchmaking began while the run went on
    // Taken during the run, so that only a hide after this point satisfies the last check.
    const int hidesBefore = indicator.hides;
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    Frame(0.1);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Unavailable);
    EXPECT_GT(indicator.hides, hidesBefore);
}

TEST_F(NetworkRecoveryTest, LostConnectionsAndAccountErrors) {
    // A lost connection in the lobby starts an in-game run; a second one during it is ignored.
    answers["wallet"] = 0;
    recovery->OnCallbackNetworkDisconnect(9, false);
    EXPECT_EQ(recovery->RecoveryType(), Type::InGame);
    // One frame takes the run past the wallet, which answers at once, to the login, which has no
    // entry in answers. The run is therefore still open when the second loss arrives.
    Frame(0.1);
    recovery->OnCallbackNetworkDisconnect(9, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"wallet", "login"}));
    pending["login"][0](0);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));

    // An account error with code 0 changes nothing; another code shows its box.
    recovery->OnCallbackHalvernError(0);
    EXPECT_TRUE(prompts.empty());
    recovery->OnCallbackHalvernError(4001);
    EXPECT_EQ(prompts, std::vector<std::string>{"error 4001"});
    EXPECT_EQ(recovery->DeviceStatus.Value(), Status::Unavailable);
    // While that prompt is up, lost connections start nothing.
    calls.clear();
    recovery->OnCallbackNetworkDisconnect(9, false);
    EXPECT_TRUE(calls.empty());
    // Closing the error box restarts the game.
    errorClose();
    EXPECT_EQ(restarts, 1);

    // A forced close with a code shows its box; without one, the quit box.
    prompts.clear();
    // The second argument marks a forced close: code 3001 gets the error box here, whereas the
    // unforced calls above start a run or are ignored.
    recovery->OnCallbackNetworkDisconnect(3001, true);
    recovery->OnCallbackForceNetworkDisconnect();
    EXPECT_EQ(prompts, (std::vector<std::string>{"error 3001", "quit"}));
    // In the login scene: the network box, once at a time.
    loginScene = true;
    prompts.clear();
    recovery->OnCallbackNetworkDisconnect(9, false);
    // The first box has not been answered, so this second loss must not open another.
    recovery->OnCallbackNetworkDisconnect(9, false);
    EXPECT_EQ(prompts, std::vector<std::string>{"login network box"});
}

}  // namespace
}  // namespace tavor::test
