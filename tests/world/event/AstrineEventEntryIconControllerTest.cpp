// The lobby's entry icon: shown from the record's arrival, one reward check
// after the finish (kept only while a reward waits, blocked after a failed
// answer), hidden at the close; the tap behind the service gate.
#include "world/event/astrine/AstrineEventEntryIconController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "EventEntryFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tavor::test {
namespace {

using Answer = std::function<void(std::optional<proto::RichEventInfoRes>)>;

// Drives real icon controllers against a clock the tests set, an admission record that arrives on
// demand and reward requests that are caught instead of sent. A test starts the manager, lets the
// record arrive, builds an icon and runs frames so that the icon's timed check can fire. It then
// calls a stored callback to play the server's answer, which makes the state during a request as
// visible as the state after it. The order matters: the clock is set before the frames that should
// notice it, and an answer can be given once its request is in the list.
class AstrineEventEntryIconControllerTest : public EventEntryFixture {
protected:
    // The icon is wired by hand, so its private parts must be set here before a frame runs. The
    // root starts inactive, which means that a later shown state comes from the controller and not
    // from the set-up. Icons made in one test share the request list and the manager.
    AstrineEventEntryIconController* MakeIcon() {
        engine::GameObject* object = engine::Engine::Instance().CreateObject("AstrineEventEntryIcon");
        object->AddComponent<engine::RectTransform>();
        auto* icon = object->AddComponent<AstrineEventEntryIconController>();
        engine::GameObject* root = engine::GameObject::Create("Root", &object->transform());
        root->SetActive(false);
        icon->_root = root;
        root->AddComponent<engine::Image>();
        icon->_entryButton = root->AddComponent<engine::Button>();
        AstrineEventEntryIconController::Services s{.clock = clock};
        s.admission = manager.get();
        // The request is stored and nothing answers it, so it stays running until the test calls
        // the callback.
        s.requestEventInfo = [this](Answer onAnswer) { asks.push_back(std::move(onAnswer)); };
        icon->SetServices(std::move(s));
        return icon;
    }
    // The user holds 10 pieces and the reward needs 10, so it is reached in both variants. Whether
    // it waits depends on the received flag alone: Info(true) leaves it uncollected, Info(false)
    // marks it as taken.
    static proto::RichEventInfoRes Info(bool rewardWaiting) {
        proto::RichEventInfoRes res;
        res.set_currentusermainstarpiece(10);
        auto* reward = res.add_mainstarpiecerewardlist();
        reward->set_rewardcondition(10);
        reward->set_received(!rewardWaiting);
        return res;
    }

    std::vector<Answer> asks;
};

TEST_F(AstrineEventEntryIconControllerTest, ShowsUntilTheCloseAndAfterTheFinishOnlyWhileARewardWaits) {
    manager->OnStart();
    AnswerRecord();
    AstrineEventEntryIconController* icon = MakeIcon();
    Frames(1);
    ASSERT_NE(icon->AdmissionInfo(), nullptr);
    EXPECT_TRUE(icon->IsShown());
    EXPECT_TRUE(Logged("event entry icon: shown AstrineEvent"));

    // Open: the checks ask nothing. Exactly at the finish it is still open.
    Frames(8);
    // The finish moment still counts as open, so eight frames here must bring no request. The
    // single tick added below is the smallest step past it, which pins the comparison as strictly
    // later than the finish.
    clock.now = AtMs(kFinishMs);
    Frames(8);
    EXPECT_TRUE(asks.empty());
    // One tick later: one ask, the button blocked while it runs.
    *clock.now += Ticks(1);
    Frames(4);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_FALSE(icon->_entryButton->interactable);
    Frames(8);
    EXPECT_EQ(asks.size(), 1u) << "never a second ask while one runs";
    // The callback takes effect at once, so the result and the unblocked button are checked
    // without running a frame.
    asks[0](Info(true));
    EXPECT_EQ(icon->IsRewardExist(), std::optional<bool>(true));
    EXPECT_TRUE(icon->_entryButton->interactable);
    EXPECT_TRUE(icon->IsShown());
    Frames(8);
    EXPECT_EQ(asks.size(), 1u) << "the check runs once per icon life";

    // Closed: hidden for good, the timer stopped.
    clock.now = AtMs(kCloseMs) + Ticks(1);
    // The reward is still waiting at this point, but past the close that no longer keeps the icon.
    // Frames are needed because moving the clock calls nothing by itself.
    Frames(4);
    EXPECT_FALSE(icon->IsShown());
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_TRUE(Logged("event entry icon: hidden AstrineEvent"));
}

TEST_F(AstrineEventEntryIconControllerTest, AfterTheFinishNoRewardHidesAndAFailedAnswerLeavesTheButtonBlocked) {
    manager->OnStart();
    AnswerRecord();
    clock.now = AtMs(kFinishMs + 1000);
    // Both icons start after the finish, so each sends its own request. The checks below rely on
    // the requests arriving in creation order: index 0 belongs to this icon and index 1 to the
    // failing one.
    AstrineEventEntryIconController* nothingWaits = MakeIcon();
    AstrineEventEntryIconController* failing = MakeIcon();
    Frames(5);
    ASSERT_EQ(asks.size(), 2u);
    asks[0](Info(false));
    EXPECT_FALSE(nothingWaits->IsShown());
    EXPECT_EQ(nothingWaits->IsRewardExist(), std::optional<bool>(false));

    // Two kinds of failure are covered: an answer that carries an error, and further down no
    // answer at all. Neither says that no reward waits, so the icon stays shown, while its button
    // stays blocked.
    proto::RichEventInfoRes refused;
    refused.set_error(proto::INTERNAL_SERVER_ERROR);
    asks[1](refused);
    Frames(12);
    EXPECT_TRUE(failing->IsShown());
    EXPECT_FALSE(failing->_entryButton->interactable);
    EXPECT_FALSE(failing->IsRewardExist().has_value());
    EXPECT_EQ(asks.size(), 2u) << "a failed check is not sent again";
    // Emptying the list makes the next icon's request index 0 again.
    asks.clear();
    AstrineEventEntryIconController* unanswered = MakeIcon();
    Frames(5);
    ASSERT_EQ(asks.size(), 1u);
    asks[0](std::nullopt);
    EXPECT_TRUE(unanswered->IsShown());
    EXPECT_FALSE(unanswered->_entryButton->interactable);
}

TEST_F(AstrineEventEntryIconControllerTest, WithoutAServerClockOrARecordItNeverChecks) {
    manager->OnStart();
    AnswerRecord();
    clock.now.reset();
    AstrineEventEntryIconController* icon = MakeIcon();
    Frames(12);
    EXPECT_TRUE(icon->IsShown()) << "no server clock: open, however late it is";
    EXPECT_TRUE(asks.empty());

    // A record the answer lacks: the icon hides at once.
    FakeGameServer otherServer;
    // This manager has its own server, whose reply knows a different event id. It has therefore
    // been answered, yet holds no record for this icon, which differs from a manager still waiting
    // for its first reply.
    RichEventAdmissionInfoManager other(otherServer);
    other.OnStart();
    proto::RichEventAdmissionInfoRes res;
    res.add_eventadmissioninfolist()->set_eventid("Other");
    otherServer.ScriptReply(FakeGameServer::Reply::Of(res));
    otherServer.AnswerNext();
    // MakeIcon first injects the fixture's manager, which does know the event. The services are
    // replaced before any frame runs, so the icon is judged by the other manager.
    AstrineEventEntryIconController* none = MakeIcon();
    AstrineEventEntryIconController::Services s{.clock = clock};
    s.admission = &other;
    s.requestEventInfo = [this](Answer onAnswer) { asks.push_back(std::move(onAnswer)); };
    none->SetServices(std::move(s));
    Frames(2);
    EXPECT_FALSE(none->IsShown());
    EXPECT_EQ(none->AdmissionInfo(), nullptr);
    // The missing id was asked again; its answer drops the pending call.
    otherServer.ScriptReply(FakeGameServer::Reply::Of(res));
    otherServer.AnswerNext();
    EXPECT_FALSE(none->IsShown());
}

TEST_F(AstrineEventEntryIconControllerTest, ATapLoadsTheEventWorldBehindTheServiceGate) {
    // This icon is built and tapped before the manager starts, so there is no record to act on.
    AstrineEventEntryIconController* early = MakeIcon();
    Frames(1);
    early->OnClick();
    EXPECT_EQ(worldLoads, 0) << "no record yet";

    manager->OnStart();
    AnswerRecord();
    AstrineEventEntryIconController* icon = MakeIcon();
    Frames(1);
    ASSERT_TRUE(icon->_entryButton->Click());
    EXPECT_EQ(worldLoads, 1);
    connection.serviceOpen = false;
    icon->OnClick();
    EXPECT_EQ(worldLoads, 1);
    // Three taps leave a gate count of two and a load count of one. Swapping the gate check and
    // the record check would change the gate count, so their order is pinned here.
    EXPECT_EQ(connection.gatePasses, 2);
}

}  // namespace
}  // namespace tavor::test
