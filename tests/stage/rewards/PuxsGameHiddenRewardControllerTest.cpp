// The hidden-stage hand-out: entering `HiddenStageReward` shows the
// controller and runs, in order, the badge sound, the hidden-stage badges'
// popup and their move into the collection, the clear rewards' popup with
// the rewards applied as it opens, and the room leave; a failed leave hides
// the indicator and offers the result again. Real player data over a fresh
// engine, recorded doors and a scripted link; frames of 1/64 s.
#include "stage/rewards/PuxsGameHiddenRewardController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "stage/field/PuxsGameField.h"
#include "support/FakeGameServer.h"
#include "support/RequiredHooksRows.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using LeaveRoom = PuxsStageLink::LeaveRoomResult;

proto::UserBadgeData Badge(proto::BadgeType type) {
    proto::UserBadgeData b;
    b.set_badgetype(type);
    return b;
}

proto::RewardData Reward(proto::ItemType type, std::int32_t quantity) {
    proto::RewardData r;
    r.set_itemtype(type);
    r.set_quantity(quantity);
    return r;
}

// Protobuf messages have no equality operator, so badge lists are reduced to their type numbers,
// in list order, before they are compared.
std::vector<std::int32_t> BadgeTypes(const std::vector<proto::UserBadgeData>& list) {
    std::vector<std::int32_t> out;
    for (const auto& b : list) out.push_back(b.badgetype());
    return out;
}

// Plays into `played` ("<key> once" / "<key> loop"); a music stop goes into
// `calls` beside the other doors, in order.
class HandOutSounds final : public Sounds {
public:
    using Sounds::Play;
    // Only references are kept, so both vectors must outlive this object; the fixture declares
    // them before it.
    HandOutSounds(std::vector<std::string>& played, std::vector<std::string>& calls)
        : _played(played), _calls(calls) {}
    // The data type is ignored, and any play type other than Once is written down as a loop.
    void Play(std::string_view key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE play) override {
        _played.push_back(std::string(key) + (play == SOUND_PLAY_TYPE::Once ? " once" : " loop"));
    }
    void Stop(SOUND_DATA_TYPE type) override {
        _calls.push_back(type == SOUND_DATA_TYPE::BGM ? "stopBgm" : "stop");
    }
    // Reports that nothing is playing, so no sound can be taken for one already started.
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::vector<std::string>& _played;
    std::vector<std::string>& _calls;
};

class PuxsGameHiddenRewardControllerTest : public ::testing::Test {
protected:
    // A power of two is exact in binary floating point, so adding up frames brings no rounding
    // error.
    static constexpr double kFrame = 1.0 / 64.0;

    // Builds everything from the bottom up: engine, tables, player data, the objects that read
    // them, and the controller last. The services must be set before OnInit, which subscribes to
    // the game state.
    void SetUp() override {
        engine::Engine::ResetForTests();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // A loop of cases sets up again: every record starts empty.
        closeAtOnce = false;
        sounds.clear();
        calls.clear();
        tracked.clear();
        scenes.clear();
        indicator = RecordingIndicator{};
        proto::MasterDataRes rows;
        rows.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(1);
        master.SaveMaster(rows);
        // Rebuilt on each set-up, so badges, rewards and coins from an earlier case cannot leak
        // into the next.
        my = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        my->coins.SetValue(100);
        rewards = std::make_unique<PuxRewardHelper>(*my);
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        auto map = std::make_shared<MapInfo>();
        map->id = "2-20-0";
        map->mapType = proto::GAME_MAP_TYPE_HIDDEN_STAGE;
        // The clear-reward popup is expected to receive this same value as its world number.
        map->worldIndex = 4;
        playInfo->PuxMapData = map;
        link = std::make_unique<ScriptedStageLink>(server);
        engine::GameObject* fieldObject = engine::Engine::Instance().CreateObject("Field");
        // The object is switched off before the field component is added, so that component joins
        // an inactive object.
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxsGameField>();
        controller = engine::Engine::Instance().CreateObject("HiddenReward")->AddComponent<PuxsGameHiddenRewardController>();
        controller->SetServices(Services());
        controller->OnInit(*field);
    }
    // The reward helper was built on the player data, so it is released first. The table-driven
    // test also calls this by hand between its cases.
    void TearDown() override {
        playInfo.reset();
        rewards.reset();
        my.reset();
        engine::Engine::ResetForTests();
        platform::SetPreferences(nullptr);
    }

    // Reads the objects that SetUp creates, so it may be called only after they exist. It hands
    // out raw pointers, and the fixture keeps ownership.
    PuxsGameHiddenRewardServices Services() {
        PuxsGameHiddenRewardServices s{.sounds = handOutSounds, .analytics = analytics, .scenes = sceneFlow};
        s.playInfo = playInfo.get();
        s.myInfo = my.get();
        // Points into the player data, so it is valid only as long as that object lives.
        s.progress = &my->singleGameInfo;
        s.rewards = rewards.get();
        s.link = link.get();
        s.indicator = &indicator;
        PuxsGameHiddenRewardDoors& d = s.doors;
        // With closeAtOnce the callback runs inside the door itself. Otherwise it is stored, and
        // the hand-out stays at this popup until the test calls it.
        d.openBadgePopup = [this](BadgeGainHelper::GainPopupArgs args, PuxsGameHiddenRewardDoors::OnClosed done) {
            calls.push_back("badgePopup");
            badgeArgs = std::move(args);
            if (closeAtOnce) {
                done();
            } else {
                closeBadge = std::move(done);
            }
        };
        d.openClearRewardPopup = [this](PopupHiddenStageClearRewardArgs args, PuxsGameHiddenRewardDoors::OnClosed done) {
            calls.push_back("rewardPopup");
            rewardArgs = std::move(args);
            // The balance is taken inside the door, which separates opening from applying: a value
            // still at 100 shows that the rewards had not been added yet.
            coinsWhenRewardPopupOpened = my->coins.Value();
            if (closeAtOnce) {
                done();
            } else {
                closeReward = std::move(done);
            }
        };
        d.trackBadgeEvent = [this](BadgeGainHelper::BadgeReason reason, std::int32_t type) {
            tracked.push_back({static_cast<std::int32_t>(reason), type});
        };
        return s;
    }

    void Step(int n = 1) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Two frames carry the hand-out to its first waiting popup, or right through to the leave
    // request when popups close at once.
    void EnterHandOut() {
        playInfo->SetGameState(GameState::GameEnd);
        playInfo->SetGameState(GameState::HiddenStageReward);
        Step(2);
    }
    // The expected key goes through the same conversion as the game's own keys, and the suffix
    // matches the form HandOutSounds writes.
    static std::string BadgeSound() {
        return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_LOBBY::Reward_HiddenBox_Badge) + " once";
    }

    GlobalMaster master{"/nonexistent/tavor-hidden-reward-test", [] { return std::optional<std::string>(); }};
    FakeGameServer server;
    std::unique_ptr<GlobalMyInfo> my;
    std::unique_ptr<PuxRewardHelper> rewards;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    std::unique_ptr<ScriptedStageLink> link;
    RecordingIndicator indicator;
    // Both components belong to engine objects, so resetting the engine removes them and SetUp
    // assigns new ones.
    PuxsGameField* field = nullptr;
    PuxsGameHiddenRewardController* controller = nullptr;

    bool closeAtOnce = false;
    std::vector<std::string> sounds;
    std::vector<std::string> calls;
    // Must come after sounds and calls, whose references it stores.
    HandOutSounds handOutSounds{sounds, calls};
    std::optional<BadgeGainHelper::GainPopupArgs> badgeArgs;
    std::optional<PopupHiddenStageClearRewardArgs> rewardArgs;
    PuxsGameHiddenRewardDoors::OnClosed closeBadge;
    PuxsGameHiddenRewardDoors::OnClosed closeReward;
    std::optional<std::int32_t> coinsWhenRewardPopupOpened;
    std::vector<std::pair<std::int32_t, std::int32_t>> tracked;
    // Analytics writes into the same list as the popups and the music stop, which lets one
    // assertion check the order of "flush" among them.
    RecordingAnalytics analytics{calls};
    RecordingScenes sceneFlow;
    // An alias of the recorder's own list, so clearing it in SetUp clears the recorder as well.
    std::vector<SCENE_TYPE>& scenes = sceneFlow.moves;
};

TEST_F(PuxsGameHiddenRewardControllerTest, HiddenUntilTheRewardStateThenHandsOutInOrderAndLeavesForTheLobby) {
    // Two of the four pending badges qualify for this hand-out, World 3 and the single high score.
    // The other two are mixed in to show that they are left pending.
    my->gainBadgeList = {Badge(proto::BADGE_TYPE_WORLD_3), Badge(proto::BADGE_TYPE_WORLD_END),
                         Badge(proto::BADGE_TYPE_SINGLE_HIGHSCORE), Badge(proto::BADGE_TYPE_MULTI_LEAGUE)};
    my->singleGameInfo.rewardsList = {Reward(proto::ITEM_TYPE_COIN, 500)};
    // A non-zero start value makes the reset to 0 visible once the hand-out begins.
    playInfo->User[0].characterInfo[0].sp.SetValue(40.0f);
    EXPECT_FALSE(controller->gameObject().activeSelf());
    playInfo->SetGameState(GameState::Result);
    Step(2);
    EXPECT_THAT(calls, IsEmpty()) << "only HiddenStageReward starts the hand-out";

    EnterHandOut();
    EXPECT_TRUE(controller->gameObject().activeSelf());
    EXPECT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 0.0f);
    EXPECT_THAT(sounds, ElementsAre(BadgeSound()));
    ASSERT_THAT(calls, ElementsAre("badgePopup"));
    EXPECT_EQ(badgeArgs->GainRoot, BadgeGainHelper::EGainRoot::HiddenBox);
    EXPECT_THAT(BadgeTypes(badgeArgs->BadgeList), ElementsAre(proto::BADGE_TYPE_WORLD_3, proto::BADGE_TYPE_SINGLE_HIGHSCORE));
    EXPECT_THAT(BadgeTypes(my->badge.List()), IsEmpty()) << "badges move only once their popup has closed";

    // Closing the popup releases the next stage: the shown badges move over, the flush follows,
    // and the reward popup opens.
    closeBadge();
    Step(2);
    // The order inside the collection is not part of the check, while the badges left pending must
    // keep theirs.
    EXPECT_THAT(BadgeTypes(my->badge.List()),
                ::testing::UnorderedElementsAre(proto::BADGE_TYPE_WORLD_3, proto::BADGE_TYPE_SINGLE_HIGHSCORE));
    EXPECT_THAT(BadgeTypes(my->gainBadgeList),
                ElementsAre(proto::BADGE_TYPE_WORLD_END, proto::BADGE_TYPE_MULTI_LEAGUE));
    const std::int32_t treasureBox = static_cast<std::int32_t>(BadgeGainHelper::BadgeReason::G_TREASUREBOX);
    // One event is tracked for each badge that moved, in pending order, and none for the two left
    // behind.
    EXPECT_THAT(tracked, ElementsAre(std::pair{treasureBox, static_cast<std::int32_t>(proto::BADGE_TYPE_WORLD_3)},
                                     std::pair{treasureBox, static_cast<std::int32_t>(proto::BADGE_TYPE_SINGLE_HIGHSCORE)}));
    ASSERT_THAT(calls, ElementsAre("badgePopup", "flush", "rewardPopup"));
    EXPECT_EQ(rewardArgs->worldNumber, 4);
    ASSERT_EQ(rewardArgs->RewardItems.size(), 1u);
    EXPECT_EQ(coinsWhenRewardPopupOpened, 100);
    // 100 + 500, read while the popup is still open.
    EXPECT_EQ(my->coins.Value(), 600) << "the rewards are applied as their popup opens, before it closes";
    // Leaving the room waits for the reward popup to close.
    EXPECT_TRUE(link->leaves.empty());

    closeReward();
    Step(2);
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::FULL));
    EXPECT_THAT(calls, ElementsAre("badgePopup", "flush", "rewardPopup", "stopBgm"));
    ASSERT_EQ(link->leaves.size(), 1u);
    // Asking to leave is not enough to change the scene; the lobby is entered only after the link
    // reports success.
    EXPECT_THAT(scenes, IsEmpty());
    ASSERT_TRUE(link->AnswerLeave(LeaveRoom::LEAVE_ROOM_SUCCESS));
    EXPECT_THAT(scenes, ElementsAre(SCENE_TYPE::LobbyScene));
    EXPECT_THAT(sounds, ElementsAre(BadgeSound())) << "the sound plays once";
}

// What opens and what is flushed for the pending badges and the rewards;
// every case ends in the leave. The popups close at once (as a popup whose
// template is missing does).
TEST_F(PuxsGameHiddenRewardControllerTest, PopupsAndFlushByWhatIsPending) {
    // In each case, calls is the exact expected order of doors, and left is what must remain in
    // the pending badge list.
    struct Case {
        const char* name;
        std::vector<proto::BadgeType> pending;
        bool rewards;
        std::vector<std::string> calls;
        std::vector<std::int32_t> left;
    };
    // The flush follows from a pending badge, not from a popup. A lone WorldEnd badge opens
    // nothing and stays pending, yet the flush happens; with an empty list there is none. In the
    // last row three badges move and SINGLE_END stays.
    const std::vector<Case> cases = {
        {"nothing: only the sound, no flush", {}, false, {"stopBgm"}, {}},
        {"only rewards", {}, true, {"rewardPopup", "stopBgm"}, {}},
        {"only a WorldEnd badge: no popup, still a flush",
         {proto::BADGE_TYPE_WORLD_END},
         false,
         {"flush", "stopBgm"},
         {proto::BADGE_TYPE_WORLD_END}},
        {"World1, World16 and the all-score badge",
         {proto::BADGE_TYPE_WORLD_1, proto::BADGE_TYPE_WORLD_16, proto::BADGE_TYPE_SINGLE_ALLSCORE,
          proto::BADGE_TYPE_SINGLE_END},
         true,
         {"badgePopup", "flush", "rewardPopup", "stopBgm"},
         {proto::BADGE_TYPE_SINGLE_END}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each case first takes that state down
        // and then builds a fresh one.
        TearDown();
        SetUp();
        // Must be set after SetUp, which turns it off again.
        closeAtOnce = true;
        for (auto type : c.pending) my->gainBadgeList.push_back(Badge(type));
        if (c.rewards) my->singleGameInfo.rewardsList = {Reward(proto::ITEM_TYPE_COIN, 5)};
        EnterHandOut();
        EXPECT_THAT(sounds, ElementsAre(BadgeSound()));
        EXPECT_THAT(calls, ElementsAreArray(c.calls));
        EXPECT_THAT(BadgeTypes(my->gainBadgeList), ElementsAreArray(c.left));
        // 100 coins at the start, plus 5 in the cases that carry a reward.
        EXPECT_EQ(my->coins.Value(), c.rewards ? 105 : 100);
        // Exactly one leave request, even when there was nothing to show.
        EXPECT_EQ(link->leaves.size(), 1u);
    }
}

// With no badges and no rewards the hand-out goes straight to the leave, so the failed answer is
// the only event under test. The state returns to Result, and no scene change follows.
TEST_F(PuxsGameHiddenRewardControllerTest, AFailedLeaveHidesTheIndicatorAndOffersTheResultAgain) {
    closeAtOnce = true;
    EnterHandOut();
    ASSERT_EQ(link->leaves.size(), 1u);
    EXPECT_TRUE(indicator.shown);
    ASSERT_TRUE(link->AnswerLeave(LeaveRoom::LEAVE_ROOM_FAIL_CONTENT));
    EXPECT_FALSE(indicator.shown);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Result);
    EXPECT_THAT(scenes, IsEmpty());
}

TEST_F(PuxsGameHiddenRewardControllerTest, ASecondInitReplacesTheSubscriptionAndALateLeaveAnswerDoesNothing) {
    closeAtOnce = true;
    // SetUp has already called OnInit, so this is the second call. If the first subscription
    // stayed active, the badge sound would be recorded twice.
    controller->OnInit(*field);
    EnterHandOut();
    EXPECT_THAT(sounds, ElementsAre(BadgeSound())) << "one hand-out for two inits";
    ASSERT_EQ(link->leaves.size(), 1u);
    // Destruction takes effect as frames run, so one step is needed before the answer arrives.
    engine::Destroy(&controller->gameObject());
    Step();
    // The link still has the request and accepts the answer, but with the controller gone no move
    // to the lobby may happen.
    EXPECT_TRUE(link->AnswerLeave(LeaveRoom::LEAVE_ROOM_SUCCESS));
    EXPECT_THAT(scenes, IsEmpty());
}

// Keeps the controller's list of required services in step with this one: a service added there or
// dropped must be changed here too.
TEST_F(PuxsGameHiddenRewardControllerTest, DeclaresEveryServiceRequired) {
    using S = PuxsGameHiddenRewardServices;
    // The factory supplies only sounds, analytics and scenes, and each entry then fills in one
    // further service by name. The nine entries are six pointers and three doors, and the match
    // must be exact.
    ExpectDeclaresExactly(MakeRequiredHooksRow<S>(
        "PuxsGameHiddenRewardController", [this] { return S{.sounds = handOutSounds, .analytics = analytics, .scenes = sceneFlow}; },
        {{"playInfo", [this](S& s) { s.playInfo = playInfo.get(); }},
         {"myInfo", [this](S& s) { s.myInfo = my.get(); }},
         {"progress", [this](S& s) { s.progress = &my->singleGameInfo; }},
         {"rewards", [this](S& s) { s.rewards = rewards.get(); }},
         {"link", [this](S& s) { s.link = link.get(); }},
         {"indicator", [this](S& s) { s.indicator = &indicator; }},
         TAVOR_HOOK(S, doors.openBadgePopup),
         TAVOR_HOOK(S, doors.openClearRewardPopup), TAVOR_HOOK(S, doors.trackBadgeEvent)}));
}

}  // namespace
}  // namespace tavor::test
