// The Astrine event world: the tutorials told on entry, the event state and
// admission record each node takes, what a tap does before the finish,
// after it and after the close, the locked stage, the step after a played
// stage's update (the cleaning tutorial's wait, the server's badges), and
// the overlays the scene shows while it is active.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Canvas.h"
#include "ui/v2/UIManager.h"
#include "world/event/AstrineWorldFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Enters the real event world scene with scripted progress, admission records and event state,
// then watches what it asks for and shows. Each stage node makes its own request during set-up,
// but the answers land in state shared by all nodes, so one answer is enough to steer any tap. A
// test sets the record and progress before the visit, as they are read on the way in, and clears
// the recorded popups before the action it checks. The after-play tests leave and re-enter the
// scene, since the world's step forward happens on return.
class AstrineEventWorldTest : public AstrineWorldFixture {};

TEST_F(AstrineEventWorldTest, EnteringTellsTheTutorialsAndEveryNodeTakesTheEventState) {
    admission = Admission(3'600'000, 7'200'000);
    VisitEventWorld(Progress({}));
    Run(3);
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].first, proto::TUTORIAL_EVENT_CONDITION_TYPE_ASTRINE_ENTER);
    EXPECT_EQ(conditions[1].first, proto::TUTORIAL_EVENT_CONDITION_TYPE_ASTRINE_STAY);
    EXPECT_EQ(conditions[1].second - conditions[0].second, 1) << "one frame for the tutorials between them";

    // One ask and one lookup per node's set-up.
    EXPECT_EQ(infoAsks.size(), static_cast<std::size_t>(kStages));
    EXPECT_EQ(admissionIds, std::vector<std::string>(kStages, "AstrineEvent"));
    EXPECT_EQ(AstrineEventWorldStageBase::AdmissionInfo(), admission);
    EXPECT_FALSE(AstrineEventWorldStageBase::EventInfo());
    // The nodes share the last answer to arrive.
    proto::RichEventInfoRes first;
    first.set_currentusermainstarpiece(3);
    proto::RichEventInfoRes last;
    last.set_currentusermainstarpiece(7);
    // The answers come in reverse: node 4 stores 7 first, then node 0 stores 3. The result is 3,
    // so arrival decides, not the order of asking or the larger count.
    infoAsks[4](last);
    infoAsks[0](first);
    ASSERT_TRUE(AstrineEventWorldStageBase::EventInfo());
    EXPECT_EQ(AstrineEventWorldStageBase::EventInfo()->currentusermainstarpiece(), 3);

    // The world's own ask answers its caller while the world lives only.
    int answered = 0;
    eventWorld->GetEventInfo([&answered](const proto::RichEventInfoRes&) { ++answered; });
    // The callback is copied out before the scene goes, so that it can be called afterwards. The
    // world must then swallow the answer, because its caller may no longer exist.
    auto late = infoAsks.back();
    LeaveEventScene();
    late(last);
    EXPECT_EQ(answered, 0);
}

// What a tap on the current stage does, by the event's moments and the
// player's admission.
struct TapCase {
    const char* name;
    bool record;
    // Both moments are offsets from the current server time; zero is this very moment and a
    // negative value lies in the past.
    std::int64_t finishInMs;
    std::int64_t closeInMs;
    std::optional<bool> paid;  // none: no event state answered
    bool enters;
    const char* notice;  // the box's message label, or null
    bool lobby;          // closing the box goes to the lobby
    // GoogleTest finds this through argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class AstrineEventTapTest : public AstrineEventWorldTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(AstrineEventTapTest, TheEventsMomentsDecideWhetherATapEnters) {
    const TapCase& c = GetParam();
    if (c.record) admission = Admission(c.finishInMs, c.closeInMs);
    VisitEventWorld(Progress({}));
    if (c.paid) {
        proto::RichEventInfoRes info;
        info.set_paidstate(*c.paid);
        // Any of the pending requests would do, since the nodes share the state. When the case has
        // no paid value, no request is answered and the tap is decided without an event state.
        infoAsks.back()(info);
    }
    popups.clear();
    AstrineEventWorldStageBase* node = EventNode(1);
    ASSERT_NE(node, nullptr);
    Tap(*node);
    if (c.enters) {
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].kind, "ready");
        EXPECT_EQ(popups[0].mapId, "6-1-0");
        ASSERT_TRUE(WorldProgressState::SelectedStage());
        EXPECT_EQ(WorldProgressState::SelectedStage()->mapid(), "6-1-0");
        EXPECT_TRUE(notices.empty());
        // What follows applies to refused taps, which show a notice in place of the ready popup.
        return;
    }
    EXPECT_TRUE(popups.empty()) << "no ready popup";
    ASSERT_THAT(notices, ElementsAre(c.notice));
    EXPECT_EQ(lobbyLoads, 0) << "only once the box has closed";
    // The close callback is set just when something follows the box. After the finish notice it is
    // empty, so the player stays in the event world.
    EXPECT_EQ(static_cast<bool>(closeNotice), c.lobby) << "nothing follows the finish notice";
    if (closeNotice) closeNotice();
    EXPECT_EQ(lobbyLoads, c.lobby ? 1 : 0);
}

constexpr std::int64_t kHour = 3'600'000;

// Both limits are inclusive: at 0 ms the finish has not passed and at -1 it has, and the close
// behaves alike. Payment opens a stage after the close but not between finish and close:
// FinishedStays is paid and refused, ClosedAndPaidEnters is paid and let in. A missing event state
// counts as unpaid after the close, and a missing record lets the tap through.
INSTANTIATE_TEST_SUITE_P(
    Cases, AstrineEventTapTest,
    ::testing::Values(
        TapCase{"NoRecordEnters", false, 0, 0, std::nullopt, true, nullptr, false},
        TapCase{"RunningEnters", true, kHour, 2 * kHour, false, true, nullptr, false},
        TapCase{"AtTheFinishMomentStillEnters", true, 0, kHour, false, true, nullptr, false},
        TapCase{"FinishedStays", true, -1, kHour, true, false, "AstrineEvent_Event_End_Popup_1", false},
        TapCase{"AtTheCloseMomentStillFinished", true, -kHour, 0, false, false, "AstrineEvent_Event_End_Popup_1",
                false},
        TapCase{"ClosedAndPaidEnters", true, -2 * kHour, -1, true, true, nullptr, false},
        TapCase{"ClosedGoesToTheLobby", true, -2 * kHour, -1, false, false, "AstrineEvent_Event_End_Popup_2", true},
        TapCase{"ClosedWithoutTheStateGoesToTheLobby", true, -2 * kHour, -1, std::nullopt, false,
                "AstrineEvent_Event_End_Popup_2", true}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(AstrineEventWorldTest, ALockedStageTakesNoTapAndAMovedPointerIsNoTap) {
    VisitEventWorld(Progress({}));
    popups.clear();
    // With no progress stage 1 is the current one, so stage 3 is still locked.
    AstrineEventWorldStageBase* locked = EventNode(3);
    ASSERT_NE(locked, nullptr);
    Tap(*locked);
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(WorldProgressState::SelectedStage());

    AstrineEventWorldStageBase* current = EventNode(1);
    engine::PointerEventData down;
    down.position = {10.0f, 10.0f};
    engine::PointerEventData up;
    up.position = {11.0f, 10.0f};
    // The pointer went down at x = 10 and comes up at 11, and this single unit is already enough
    // to make it a drag.
    current->OnPointerDown(down);
    current->OnPointerUp(up);
    EXPECT_TRUE(popups.empty()) << "a drag";
}

// After a cleared play of stage 1, with badges the server granted pending.
class AstrineEventAfterPlayTest : public AstrineEventWorldTest {
protected:
    // The badges become pending after the first visit has ended, so that visit cannot use them up.
    // The second visit brings the progress with stage 1 cleared, and its step forward is what the
    // tests watch. Popups of the first visit are dropped.
    void ReturnFromAPlay() {
        VisitEventWorld(Progress({}));
        PlayStage(1);
        LeaveEventScene();
        pending = {Badge(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE), Badge(proto::BADGE_TYPE_SINGLE_ALLSCORE)};
        popups.clear();
        VisitEventWorld(Progress({Played(1, true, 2, {true, false, true}, false)}));
    }
    // The thumbnail may not exist yet while the scene builds up, so it is checked before its stage
    // is read.
    bool MovedOn() const { return eventWorld->MyThumbnail() && eventWorld->MyThumbnail()->Stage() == EventNode(2); }
};

TEST_F(AstrineEventAfterPlayTest, TheWorldWaitsForTheCleaningTutorialThenShowsTheEventBadges) {
    ReturnFromAPlay();
    ASSERT_TRUE(RunUntil([this] { return !needs.empty(); }));
    EXPECT_THAT(needs, ElementsAre(std::make_pair(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_ASTRINE_EVENT_CLEANING, true)));
    // The wait has no time limit of its own within these 120 frames: neither the badges nor the
    // move to stage 2 may happen before the tutorial is cleared.
    Run(120);
    EXPECT_TRUE(gainPopups.empty()) << "the tutorial is not cleared yet";
    EXPECT_FALSE(MovedOn());

    cleaningCleared = true;
    ASSERT_TRUE(RunUntil([this] { return !gainPopups.empty(); }, 5));
    ASSERT_EQ(gainPopups.size(), 1u);
    EXPECT_EQ(gainPopups[0].root, BadgeGainHelper::EGainRoot::ETC);
    // Two badges are pending, but this popup takes just the event's own; the other must still be
    // pending at the end.
    ASSERT_EQ(gainPopups[0].list.size(), 1u);
    EXPECT_EQ(gainPopups[0].list[0].badgetype(), proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE);
    Run(30);
    EXPECT_FALSE(MovedOn()) << "the world waits for the badges";
    // Closing the popup is what lets the world go on, so the order is tutorial, badges, then the
    // move.
    closeGainPopup();
    ASSERT_TRUE(RunUntil([this] { return MovedOn(); }));
    EXPECT_THAT(badgeEvents, ElementsAre(std::make_pair(BadgeGainHelper::BadgeReason::G_EVENT_REWARD,
                                                        static_cast<std::int32_t>(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE))));
    EXPECT_NE(badges.GetBadgeData(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE), nullptr);
    EXPECT_THAT(PendingTypes(), ElementsAre(proto::BADGE_TYPE_SINGLE_ALLSCORE)) << "left for a later sequence";
}

TEST_F(AstrineEventAfterPlayTest, APlatinumStarPieceBadgeOrATableWithoutTheTutorialDoesNotWait) {
    // The badge is owned before the return, so the cleaning tutorial is not even requested and the
    // granted badge shows without a wait.
    badges.AddBadge(Badge(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE, proto::BADGE_GRADE_TYPE_PLATINUM));
    ReturnFromAPlay();
    ASSERT_TRUE(RunUntil([this] { return !gainPopups.empty(); }));
    EXPECT_TRUE(needs.empty()) << "no tutorial asked for";
    closeGainPopup();
    ASSERT_TRUE(RunUntil([this] { return MovedOn(); }));
    LeaveEventScene();

    // No platinum badge, and a tutorial table without the cleaning tutorial.
    badges.Init();
    tableHasCleaning = false;
    needs.clear();
    gainPopups.clear();
    PlayStage(2);
    LeaveEventScene();
    pending.clear();
    VisitEventWorld(Progress({Played(1, true, 2, {true, false, true}, false), Played(2, true, 1, {true, false, false}, false)}));
    ASSERT_TRUE(RunUntil([this] { return eventWorld->MyThumbnail() && eventWorld->MyThumbnail()->Stage() == EventNode(3); }));
    // The tutorial is still requested here, unlike in the platinum case; with no such entry in the
    // table the request does not hold the world up.
    EXPECT_EQ(needs.size(), 1u);
    EXPECT_TRUE(gainPopups.empty()) << "the server granted nothing, nothing is made here";
    EXPECT_TRUE(badges.List().empty());
}

// ---- The scene's overlays ----

class TestOverlay final : public UIObjectBase {};

TEST_F(AstrineEventWorldTest, TheSceneShowsItsOverlaysWhileItIsActive) {
    auto& resources = engine::Engine::Instance().resources();
    // The overlay is requested by type alone, so both prototypes must be registered under their
    // class names before the scene is entered.
    auto& root = resources.CreatePrototype("UI.V2/UIRootCanvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<UIRootCanvas>();
    resources.CreatePrototype("UI.V2/TestOverlay").AddComponent<TestOverlay>();

    VisitEventWorld(Progress({}), {&typeid(TestOverlay)});
    // This test never creates the manager itself, so finding one shows that the visit has brought
    // it up.
    UIManager* manager = UIManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    TestOverlay* overlay = manager->GetUI<TestOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeSelf());

    // The overlay follows the scene object's active state in both directions, not just its
    // creation and end.
    eventScene->gameObject().SetActive(false);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    eventScene->gameObject().SetActive(true);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    LeaveEventScene();
    EXPECT_FALSE(overlay->gameObject().activeSelf()) << "the overlay outlives the scene, hidden";
}

}  // namespace
}  // namespace tavor::test
