// The lobby after a stage: the flags it derives, the choice of one
// sequence, the stage-clear and more-stars replays with their waits, the
// chapter reveal pan, the first half of chapter 1, the crossway notice, the
// bonus-stage shop return and the first visit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/lobby/LobbyDramaFixture.h"

namespace tavor::test {
namespace {

// Tests here put the wanted state into `single` and the fixture's fields before StartLobby(),
// because the flags and the choice of sequence are derived from it once the lobby runs. They then
// step until a condition holds. In tests that loop over rows, Restart() comes before a row's state
// is set, so the row starts from a fresh lobby.
class LobbyDramaTest : public LobbyDramaFixture {
protected:
    void SetUp() override {
        LobbyDramaFixture::SetUp();
        GiveNodesStarsAndAnchors();
    }

    // Stage `main` was just cleared for the first time with `stars`.
    void FirstClear(std::int32_t main, std::int32_t stars) {
        // For FirstClear(5, 3) stages 1 to 4 come from ClearUpTo() and stage 5 is cleared by hand.
        // The pointers below are written last, so they hold whatever ClearUpTo() leaves in
        // `single`.
        ClearUpTo(main - 1);
        StageOf(main)->stage.set_clear(true);
        StageOf(main)->stage.set_star(stars);
        single.highestStage = StageOf(main);
        // The marker starts on the cleared stage itself; the sequence is what moves it on, from 5
        // to 6 in the stage-clear test.
        single.userStage = StageOf(main);
        single.clearedStage = StageOf(main);
        // This is what tells a first clear from a replay: without it stage 10 or 20 raises no
        // chapter clear, as the unchanged row of the flag test shows.
        single.highestStageChanged = true;
        single.stagePlayed = true;
    }
    // The entry checks follow the chosen sequence, so their first call marks its end. A refused
    // service gate leaves the count at 0.
    bool Ended() const { return entryChecks > 0; }
};

// ---- Flags ----

TEST_F(LobbyDramaTest, TheHighestStageDecidesTheChapterClearAndItsCleaning) {
    struct Case {
        std::int32_t highest;
        bool changed;
        bool chapterClear;
        LobbyChapter::CleaningType type;
    };
    // A chapter has 20 stages, so 10 ends the first half of chapter 1, 20 its second half and 40
    // all of chapter 2. Only chapter 1 is cleaned in halves. The last two rows are the negatives:
    // 11 is no border, and 20 is a border that was not newly reached.
    for (const Case c : {Case{10, true, true, LobbyChapter::CleaningType::Half_Front},
                         Case{20, true, true, LobbyChapter::CleaningType::Half_Back},
                         Case{40, true, true, LobbyChapter::CleaningType::Normal},
                         Case{11, true, false, LobbyChapter::CleaningType::Normal},
                         Case{20, false, false, LobbyChapter::CleaningType::Normal}}) {
        SCOPED_TRACE(std::to_string(c.highest) + (c.changed ? " changed" : " unchanged"));
        // One world serves all the rows, so both outputs go back to their defaults first;
        // otherwise a value left by the row before could decide this one.
        world->dramaChapterClear = false;
        world->cleaningType = LobbyChapter::CleaningType::Normal;
        single.highestStage = StageOf(c.highest);
        single.highestStageChanged = c.changed;
        // Called directly, without StartLobby(), so the derivation is checked alone and no
        // sequence consumes the flags before they are read.
        world->ChangeState_FlowFlag();
        EXPECT_EQ(world->dramaChapterClear, c.chapterClear);
        EXPECT_EQ(world->CleaningType(), c.type);
        // No row gives its stage a second next id, so the crossway flag has to stay down even at a
        // chapter's end.
        EXPECT_FALSE(world->dramaUnlockTwoway);
    }
}

TEST_F(LobbyDramaTest, ACrosswayStartASubStageAndAHiddenOpeningSetTheirFlags) {
    // Two next ids make stage 5 a crossway: the main road to 6 and the side road to 1-5-1.
    maps[Id(5)]->nextId = {Id(6), "1-5-1"};
    single.highestStage = StageOf(5);
    single.highestStageChanged = true;
    single.clearedNewSubStage = true;
    single.dramaHiddenStageOpen = true;
    single.isGoToNextStage = true;
    world->ChangeState_FlowFlag();
    EXPECT_TRUE(world->dramaUnlockTwoway);
    EXPECT_TRUE(world->dramaTwowayBoxOpen);
    EXPECT_FALSE(world->dramaChapterClear);
    // The hidden stage's opening replaces the next stage's popup.
    EXPECT_FALSE(single.isGoToNextStage);
    // Deriving the flags does not use up the hidden opening; it is still set for whoever plays it.
    EXPECT_TRUE(single.dramaHiddenStageOpen);

    // Without the hidden opening the next stage stays wanted.
    single.dramaHiddenStageOpen = false;
    // The first call dropped this flag, so it has to be raised again before the second call can
    // show that it survives.
    single.isGoToNextStage = true;
    world->ChangeState_FlowFlag();
    EXPECT_TRUE(single.isGoToNextStage);
}

// ---- Selection ----

TEST_F(LobbyDramaTest, TheFirstMatchingCaseWinsAndClearsTheStageFlag) {
    // `set` prepares one row on a fresh lobby, `expected` is the first sequence that must start,
    // and `stagePlayedAfter` tells whether that choice leaves stagePlayed set.
    struct Case {
        const char* expected;
        std::function<void(SingleGameInfo&, LobbyDramaTest&)> set;
        bool stagePlayedAfter;
    };
    // Each case also carries the flags of every later case.
    auto later = [](SingleGameInfo& s, int from) {
        // From OnDramaGetMoreStar on, `from` is the row's index counted from 0, one less than the
        // number in the trace. later(s, 5) sets isGoToNextStage, isGotoShopFromBonusStage and
        // stagePlayed but leaves the first two flags alone, so row 5 is the highest match left.
        if (from <= 3) s.dramaGetMoreStar = true;
        if (from <= 4) s.clearedNewHiddenStage = true;
        if (from <= 5) s.isGoToNextStage = true;
        if (from <= 6) s.isGotoShopFromBonusStage = true;
        if (from <= 7) s.stagePlayed = true;
    };
    const std::vector<Case> cases{
        {"OnFirstStart",
         [&](SingleGameInfo& s, LobbyDramaTest&) {
             // The row also holds a complete first clear, which would give OnStageClear by itself;
             // the first entry after login has to win over it. It is the one row where stagePlayed
             // survives the choice.
             FirstClear(5, 3);
             s.isFirstEnterWorldmapAfterLogin = true;
             later(s, 3);
         },
         true},
        {"OnStageClear", [&](SingleGameInfo& s, LobbyDramaTest&) { FirstClear(5, 3);
             later(s, 3); }, false},
        {"OnChapterClear", [&](SingleGameInfo& s, LobbyDramaTest&) { FirstClear(40, 3);
             later(s, 3); }, false},
        {"OnDramaGetMoreStar",
         [&](SingleGameInfo& s, LobbyDramaTest&) {
             // ClearUpTo() is used here in place of FirstClear(), so this row does not raise
             // highestStageChanged. The cleared stage 3 lies below the highest one, as after a
             // replay.
             ClearUpTo(5);
             s.clearedStage = StageOf(3);
             later(s, 3);
         },
         false},
        {"OnHiddenStageClear", [&](SingleGameInfo& s, LobbyDramaTest&) { ClearUpTo(5);
             later(s, 4); }, false},
        {"OpenPopupNextStage",
         [&](SingleGameInfo& s, LobbyDramaTest&) {
             ClearUpTo(5);
             s.clearedStage = StageOf(5);
             later(s, 5);
         },
         false},
        {"OpenPopupShopFromBonusStage", [&](SingleGameInfo& s, LobbyDramaTest&) { ClearUpTo(5);
             later(s, 6); },
         false},
        {"quiet", [&](SingleGameInfo& s, LobbyDramaTest&) { ClearUpTo(5);
             later(s, 7); }, false},
        {"quiet", [&](SingleGameInfo&, LobbyDramaTest&) { ClearUpTo(5); }, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i + 1) + " " + cases[i].expected);
        // Restart() has to come before `set`, or it would wipe the state the row has just
        // prepared. The first row uses the lobby from SetUp().
        if (i > 0) Restart();
        cases[i].set(single, *this);
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return !Sequences().empty(); }, 10));
        // Only the front is compared, since a chapter clear can start a stage clear inside itself
        // and so add a second entry.
        EXPECT_EQ(Sequences().front(), cases[i].expected);
        EXPECT_EQ(single.stagePlayed, cases[i].stagePlayedAfter);
    }
}

TEST_F(LobbyDramaTest, TheStageBadgesAreShownAndMovedTheOthersStay) {
    // The values sit on both sides of the borders: 100001 and 100016 are shown while 100000 and
    // 100017 stay, and 300001 and 300002 are shown while 300003 stays.
    for (std::int32_t type : {100000, 100001, 100016, 100017, 300001, 300002, 300003}) {
        proto::UserBadgeData badge;
        badge.set_badgetype(static_cast<proto::BadgeType>(type));
        pendingBadges.push_back(badge);
    }
    ClearUpTo(5);
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Open("PopupBadgeGainReward") != nullptr; }, 10));
    std::vector<std::int32_t> shown;
    for (const auto& b : shownBadges) shown.push_back(b.badgetype());
    // The order is checked too: the popup gets the badges in the order in which they were pending.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{100001, 100016, 300001, 300002}));
    EXPECT_EQ(badgeRoot, static_cast<int>(BadgeGainHelper::EGainRoot::ETC));
    // The selection waits for the popup.
    Step(100);
    EXPECT_TRUE(Sequences().empty());
    ASSERT_TRUE(Close("PopupBadgeGainReward"));
    ASSERT_TRUE(StepUntil([this] { return !Sequences().empty(); }, 5));

    // Once the popup is closed, the badges not shown are still pending, in their old order, and
    // the shown ones have moved to badgeData.
    std::vector<std::int32_t> left;
    for (const auto& b : pendingBadges) left.push_back(b.badgetype());
    EXPECT_EQ(left, (std::vector<std::int32_t>{100000, 100017, 300003}));
    for (std::int32_t type : {100001, 100016, 300001, 300002})
        EXPECT_NE(badgeData.GetBadgeData(static_cast<proto::BadgeType>(type)), nullptr) << type;
    EXPECT_EQ(badgeData.GetBadgeData(static_cast<proto::BadgeType>(100000)), nullptr);
    // One event for each of the four moved badges, but a single flush for the whole batch.
    ASSERT_EQ(badgeEvents.size(), 4u);
    EXPECT_EQ(badgeEvents[0].first, static_cast<int>(BadgeGainHelper::BadgeReason::G_GAME_PLAY));
    EXPECT_EQ(flushes, 1);
}

TEST_F(LobbyDramaTest, ARefusedServiceGateStopsEverything) {
    // A showable badge and a first clear are both ready, so either a popup or a sequence would
    // appear if the gate let anything through.
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(100001));
    pendingBadges.push_back(badge);
    FirstClear(5, 3);
    serviceAvailable = false;
    StartLobby();
    // Something that must not happen cannot be waited for, so the test runs a fixed number of
    // steps and then looks for traces.
    Step(800);
    EXPECT_TRUE(Sequences().empty());
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(entryChecks, 0);
    // The flag is cleared when a sequence is chosen; since none was, the played stage stays
    // recorded.
    EXPECT_TRUE(single.stagePlayed);
    // The indicator still comes down.
    ASSERT_FALSE(indicator.empty());
    EXPECT_EQ(indicator.back(), -1);
}

// ---- Stage clear ----

TEST_F(LobbyDramaTest, AStageClearStarsTheNodeLightsTheNextAndMovesTheMarker) {
    for (const std::int32_t stars : {3, 1}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        if (stars != 3) Restart();
        FirstClear(5, stars);
        // With this flag up OnFirstStart would be chosen ahead of the stage clear.
        single.isFirstEnterWorldmapAfterLogin = false;
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 30));
        EXPECT_EQ(Sequences(), std::vector<std::string>{"OnStageClear"});

        LobbyStageBase* cleared = Node(5);
        LobbyStageBase* next = Node(6);
        ASSERT_NE(cleared, nullptr);
        ASSERT_NE(next, nullptr);
        // Stars fill from index 0: with 1 star only starObj[0] is active, with 3 all of them are.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cleared->starObj[static_cast<std::size_t>(i)]->activeSelf(), i < stars);
        EXPECT_EQ(next->GetState(), LobbyStageBase::State::NotCleared);
        EXPECT_TRUE(next->HasCurrentEffect());
        // The highlight belongs to one node at a time, so it has to leave the cleared node when
        // the next one gets it.
        EXPECT_FALSE(cleared->HasCurrentEffect());
        // The marker stands on the next stage.
        ASSERT_NE(single.userStage, nullptr);
        EXPECT_EQ(single.userStage->stage.mapid(), Id(6));
        EXPECT_EQ(map->character->transform().position().x, next->transform().position().x);
        EXPECT_TRUE(map->character->IsShow());

        // The node's light, then (0.8 s of stars) star x 0.3 + 0.2 s, then
        // the next node's light.
        const std::vector<double> lights = SoundTimes("Base_Light");
        ASSERT_EQ(lights.size(), 2u);
        // For 3 stars the gap is 0.8 + 0.9 + 0.2 = 1.9 s, for 1 star 0.8 + 0.3 + 0.2 = 1.3 s.
        // Times fall on frame borders, hence the tolerance of two steps.
        EXPECT_NEAR(lights[1] - lights[0], 0.8 + stars * 0.3 + 0.2, 2 * kStep);
        // The sequence uses up the change, so the same clear is not taken as new again.
        EXPECT_FALSE(single.highestStageChanged);
        // A count other than 0 would mean that a block taken during the sequence was not given
        // back, or was given back twice.
        EXPECT_EQ(scene->InputBlockCount, 0);
        EXPECT_EQ(entryChecks, 1);
    }
}

TEST_F(LobbyDramaTest, MoreStarsOnAReplayShowTheOldStarsThenWait) {
    ClearUpTo(6, 3);
    StageOf(4)->stage.set_star(3);
    // The old count is 1 and the new one 3, so two stars are gained; both the first picture of the
    // node and the final wait depend on this pair.
    single.prevStar = 1;
    single.clearedStage = StageOf(4);
    single.userStage = StageOf(7);
    single.dramaGetMoreStar = true;
    single.stagePlayed = true;
    StartLobby();
    // The replayed node first shows the old count, before its new base.
    ASSERT_TRUE(StepUntil([this] { return Logged("lobby: sequence OnDramaGetMoreStar"); }, 10));
    // The log line marks the start of the sequence; one step later the old star count has to be on
    // the node.
    Step();
    ASSERT_NE(Node(4), nullptr);
    EXPECT_EQ(Node(4)->GetState(), LobbyStageBase::State::Cleared);
    // No light sound yet proves that the old stars are seen before the new base, not along with
    // it.
    EXPECT_TRUE(SoundTimes("Base_Light").empty());
    EXPECT_TRUE(Node(4)->starObj[0]->activeSelf());
    EXPECT_FALSE(Node(4)->starObj[1]->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 30));
    const std::vector<double> lights = SoundTimes("Base_Light");
    ASSERT_EQ(lights.size(), 1u);
    // 0.8 s of the new base, then (3 - 1) x 0.3 + 1.2 = 1.8 s.
    EXPECT_NEAR(now - lights[0], 0.8 + 1.8, 2 * kStep);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Node(4)->starObj[static_cast<std::size_t>(i)]->activeSelf());
    EXPECT_FALSE(single.dramaGetMoreStar);
}

TEST_F(LobbyDramaTest, TheFirstHalfOfChapterOneCleansThenLightsStageEleven) {
    // Stage 10 ends a half and not a chapter, yet it goes through the chapter-clear sequence, with
    // Half_Front as its cleaning.
    FirstClear(10, 3);
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 60));
    EXPECT_EQ(world->CleaningType(), LobbyChapter::CleaningType::Half_Front);
    // The order matters: the cleaning runs first, and the stage clear that lights stage 11 starts
    // from within it.
    EXPECT_EQ(Sequences(), (std::vector<std::string>{"OnChapterClear", "OnStageClear"}));
    // One light for stage 10's stars, one for stage 11: the inner
    // stage-clear sequence does not replay the stars.
    EXPECT_EQ(SoundTimes("Base_Light").size(), 2u);
    ASSERT_NE(Node(11), nullptr);
    EXPECT_EQ(Node(11)->GetState(), LobbyStageBase::State::NotCleared);
    EXPECT_TRUE(Node(11)->HasCurrentEffect());
    EXPECT_EQ(single.userStage->stage.mapid(), Id(11));
    // The flag has to be down at the end, or the chapter clear would still be pending.
    EXPECT_FALSE(world->dramaChapterClear);
    EXPECT_EQ(sequential, std::vector<std::int32_t>{21});
    EXPECT_EQ(scene->InputBlockCount, 0);
}

TEST_F(LobbyDramaTest, TheCrosswayNoticeClosedByTheStackLetsTheSequenceGoOn) {
    // Whatever result the popup is closed with, the sequence has to continue; one that waited for
    // OK alone would hang with the input blocked.
    for (const POPUP_RESULT_ID result : {POPUP_RESULT_ID::FORCE, POPUP_RESULT_ID::NONE, POPUP_RESULT_ID::OK}) {
        SCOPED_TRACE(static_cast<int>(result));
        if (result != POPUP_RESULT_ID::FORCE) {
            Restart();
        }
        // Set after Restart() and before StartLobby(), because the crossway flag is derived from
        // the next ids when the lobby runs.
        maps[Id(5)]->nextId = {Id(6), "1-5-1"};
        FirstClear(5, 2);
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return Open("PopupOpenCrossway") != nullptr; }, 30));
        EXPECT_TRUE(world->dramaUnlockTwoway);
        // Fifty steps with the notice open show that the sequence really waits for it.
        Step(50);
        EXPECT_FALSE(Ended());
        ASSERT_TRUE(Close("PopupOpenCrossway", result));
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 10));
        EXPECT_FALSE(world->dramaUnlockTwoway);
        EXPECT_EQ(scene->InputBlockCount, 0);
        // Stage 5 gets its single road back, so the crossway does not depend on what Restart()
        // keeps of the maps.
        maps[Id(5)]->nextId = {Id(6)};
    }
}

// ---- Coins ----

TEST_F(LobbyDramaTest, TheStageCoinsAreCreditedTheShopReturnLeavesTheBar) {
    // `bar` is the amount expected on the coin bar when the sequence is chosen, not the player's
    // total.
    struct Case {
        bool shop;
        std::int32_t bar;
    };
    for (const Case c : {Case{false, 50}, Case{true, 0}}) {
        SCOPED_TRACE(c.shop ? "shop" : "quiet");
        if (c.shop) {
            Restart();
        }
        ClearUpTo(5);
        single.stagePlayed = true;
        single.isGotoShopFromBonusStage = c.shop;
        // The player's coins go from 100 to 150 in both rows. The bar starts at 0, so it shows
        // just what was added: 50 on a quiet return, 0 on the way to the shop.
        clearGain = 50;
        coins = 100;
        barCoins = 0;
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return !Sequences().empty(); }, 10));
        EXPECT_EQ(coins, 150);
        EXPECT_EQ(barCoins, c.bar);
        // The gain is emptied by exactly one reset; if it stayed at 50, the next visit could
        // credit it again.
        EXPECT_EQ(clearGain, 0);
        EXPECT_EQ(gainResets, 1);
        if (c.shop) {
            ASSERT_TRUE(StepUntil([this] { return Open("PopupShop") != nullptr; }, 10));
            Step(100);
            EXPECT_FALSE(Ended());
            // The wish is dropped while the shop is still open, so closing the shop does not open
            // it again.
            EXPECT_FALSE(single.isGotoShopFromBonusStage);
            ASSERT_TRUE(Close("PopupShop"));
        }
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 10));
    }
}

// With the navigation bar up, the bonus stage's shop is the bar's.
TEST_F(LobbyDramaTest, TheBonusStagesShopOpensThroughTheBarWhileItIsUp) {
    shops.barShown = true;
    ClearUpTo(5);
    single.stagePlayed = true;
    single.isGotoShopFromBonusStage = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return !shops.opened.empty(); }, 10));
    // Exactly one opening, and it is recorded as the bar's.
    EXPECT_EQ(shops.Pages(), std::vector<std::string>{"bar 1"});
    EXPECT_EQ(Open("PopupShop"), nullptr) << "the lobby opens no shop of its own";
}

// ---- Reveal pan ----

TEST_F(LobbyDramaTest, TheRevealPanWaitsByTheCurveAndMirrorsOnTheLeft) {
    ClearUpTo(5);
    // The lobby first runs to its end, so that the pan started by hand below is the only thing
    // that moves the map, blocks input or changes nodes.
    StartLobbyAndFocus();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 10));
    // The curve rises from 0 to 2, so each node has a wait of its own and a curve read at the
    // wrong index would show up.
    map->curve = engine::AnimationCurve::Linear(0, 0, 1, 2);
    struct Case {
        bool firstLogin;
        float mapX;
    };
    for (const Case c : {Case{false, 10}, Case{true, -10}}) {
        SCOPED_TRACE(c.firstLogin ? "first login" : "next chapter");
        // The sign of the map's x picks the direction; -10 is the mirrored case.
        map->transform().localPosition = {c.mapX, 0, 0};
        LobbyChapter* chapter = Chapter();
        const std::size_t n = chapter->baseData.size();
        ASSERT_EQ(n, 20u);
        // Scroll() has to reach its first wait within this call: the nodes are checked as disabled
        // before any step, and the loop below would end at once if the input were not blocked yet.
        world->StartTask(world->Scroll(c.firstLogin));
        for (const auto& base : chapter->baseData) EXPECT_EQ(base.stageBase->GetState(), LobbyStageBase::State::Disabled);
        // -1 stands for a node not lit yet, so only the first frame in which it is NotCleared is
        // recorded.
        std::vector<double> lit(n, -1);
        const double began = now;
        // The pan is over when it releases the input; the 10 s bound keeps a pan that never does
        // so from hanging the test.
        while (now - began < 10 && scene->InputBlockCount > 0) {
            Step();
            for (std::size_t i = 0; i < n; ++i)
                if (lit[i] < 0 && chapter->baseData[i].stageBase->GetState() == LobbyStageBase::State::NotCleared)
                    lit[i] = now;
        }
        const double f = c.firstLogin ? 0.075 : 0.05;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // The wait between node i and the next uses the curve at (i + 1) / n. With n = 20 the
            // first value is 0.1, giving 1.1 x 0.05 = 0.055 s, or 0.0825 s on a first login; the
            // last is 1.9, giving 0.145 s or 0.2175 s.
            const double curve = 2.0 * static_cast<double>(i + 1) / static_cast<double>(n);
            EXPECT_NEAR(lit[i + 1] - lit[i], (curve + 1) * f, 1.5 * kStep) << i;
        }
        // First tween: start to end, mirrored for a map left of zero.
        const float cx = chapter->transform().localPosition.x;
        // Mirroring negates both ends and swaps them. If the right-hand pan went from 1 to 5, the
        // left-hand one would go from -5 to -1, so both move towards larger x.
        const float start = c.mapX < 0 ? -(cx + chapter->endXPos) : cx + chapter->startXPos;
        const float end = c.mapX < 0 ? -(cx + chapter->startXPos) : cx + chapter->endXPos;
        // The second tween runs back from end to start.
        EXPECT_FLOAT_EQ(map->Tweener()->from.x, end);
        EXPECT_FLOAT_EQ(map->Tweener()->to.x, start);
        EXPECT_NEAR(map->Tweener()->duration, c.firstLogin ? 0.5 : 0.4, 1e-6);
        EXPECT_EQ(scene->InputBlockCount, 0);
    }
}

// ---- First visit ----

TEST_F(LobbyDramaTest, ANewPlayerGetsThePanAndStartsOnStageOne) {
    // No stage is cleared and no user stage is set here, which is what makes the player new.
    single.isFirstEnterWorldmapAfterLogin = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
    EXPECT_EQ(Sequences(), std::vector<std::string>{"OnFirstStart"});
    // The pan disables the nodes before it lights them, so this line in the log is the trace that
    // it ran; the next test relies on its absence.
    EXPECT_TRUE(Logged("lobby node " + Id(2) + ": Disabled"));
    ASSERT_NE(single.userStage, nullptr);
    EXPECT_EQ(single.userStage->stage.mapid(), Id(1));
    EXPECT_EQ(Node(1)->GetState(), LobbyStageBase::State::Current);
    // The live flag is used up by the first visit, while the world's cached copy keeps the answer
    // for later readers.
    EXPECT_FALSE(single.isFirstEnterWorldmapAfterLogin);
    EXPECT_TRUE(world->bCachedisFirstEnterWorldmapAfterLogin);
    EXPECT_EQ(conditions.back(), "WorldMapStay");
    EXPECT_EQ(scene->InputBlockCount, 0);
}

TEST_F(LobbyDramaTest, HiddenTutorialsOrAKnownStageSkipThePan) {
    // Either condition alone is enough: the first pass has no known stage but hides the tutorials,
    // the second shows them but already stands on stage 4.
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "tutorials hidden" : "known stage");
        if (!hidden) {
            Restart();
            ClearUpTo(3);
            single.userStage = StageOf(4);
        }
        tutorialsHidden = hidden;
        single.isFirstEnterWorldmapAfterLogin = true;
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
        EXPECT_FALSE(Logged("lobby node " + Id(2) + ": Disabled"));
        // With the tutorials hidden no starting stage is assigned, so userStage stays null; in the
        // other pass the known stage is kept.
        EXPECT_EQ(single.userStage == nullptr, hidden);
        EXPECT_FALSE(single.isFirstEnterWorldmapAfterLogin);
    }
}

}  // namespace
}  // namespace tavor::test
