// The map view's focus on the player's stage, the my-position button, the
// friends' grouping, the pools and the shared current-stage effects.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "WorldMapFixture.h"

namespace tavor::test {
namespace {

// Five chapters of equal shape in world 1, with two main stages each, are ready before each test.
// A test still has to call MakeLobby, and also Start when it needs loaded chapters or filled
// pools.
class WorldMapFocusTest : public WorldMapFixture {
protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        SetLastChapter(5);
        AddChapters(5);
        // Equal shapes keep the numbers simple: the anchors lie at -500 and 500 in their chapter,
        // so an anchor at world x 0 means that the map really moved to it.
        for (int c = 1; c <= 5; ++c) shapes[c] = {2000, 500, -500};
    }
    // Gives just the map info of a stage that no table knows, as for a stage played outside the
    // main line.
    static std::shared_ptr<const MapInfo> Map(proto::GameMapType type, std::int32_t main, std::int32_t chapter) {
        return MakeStage(main, 0, type, 1, chapter)->mapInfo;
    }
    // Needs a current chapter, so callers check for one first. A missing anchor yields 1e9, which
    // makes the caller's comparison with 0 fail instead of dereferencing null.
    float AnchorWorldX(const SingleGameInfo::StagePtr& stage) {
        LobbyChapter::BaseData* base = map->CurrentChapter()->GetBaseData(stage.get());
        EXPECT_NE(base, nullptr);
        return base && base->baseTr ? base->baseTr->position().x : 1e9f;
    }
};

// The player's stage after the highest one: the next one, except at a world
// border that is still closed.
TEST_F(WorldMapFocusTest, UserStageIsTheNextStageUnlessAClosedWorldBorderHoldsIt) {
    std::map<std::string, std::shared_ptr<const MapInfo>> known;
    // The saved map data is simply the stage's id, see `link`, so reading it is a lookup in
    // `known`. Unknown bytes give null.
    master->SetStageMapReader([&known](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
        auto it = known.find(std::string(bytes.begin(), bytes.end()));
        return it == known.end() ? nullptr : it->second;
    });
    // Puts the world border between chapters 2 and 3. Each stage gets a changed copy of its map
    // info, because the border check needs the world on the stages as well as on the chapter.
    info->chapterInfo[3].set_worldindex(2);
    for (auto& stage : info->chapterStage[3]) {
        auto moved = std::make_shared<MapInfo>(*stage->mapInfo);
        moved->worldIndex = 2;
        stage->mapInfo = moved;
    }
    // Main index 40 closes chapter 2, whose range is 21 to 40. The fixture's own stages stop at
    // 22, so without this one the cleared case could not be set up.
    auto lastOfTwo = MakeStage(40, 0, proto::GAME_MAP_TYPE_STAGE, 1, 2);
    info->stageInfo[40][0] = lastOfTwo;
    info->chapterStage[2].push_back(lastOfTwo);
    // `from` names `to` as its next stage, and the master data knows `to`.
    auto link = [&](const SingleGameInfo::StagePtr& from, const SingleGameInfo::StagePtr& to) {
        // Works on a copy, as the stored info is const. The id stays the same, so earlier links to
        // `from` remain valid.
        auto map = std::make_shared<MapInfo>(*from->mapInfo);
        map->nextId = {to->mapInfo->id};
        from->mapInfo = map;
        known[to->mapInfo->id] = to->mapInfo;
        gameproto::MasterDataRes part;
        (*part.mutable_mapbasedata())[to->mapInfo->id].set_mapdata(to->mapInfo->id);
        master->SaveMaster(part);
    };
    // CheckUserStage is asked directly, so no Start and no chapter load is needed.
    MakeLobby();

    info->highestStage = Stage(1, 0);
    EXPECT_EQ(map->CheckUserStage(), Stage(1, 0)) << "no next stage";
    link(Stage(1, 0), Stage(1, 1));
    EXPECT_EQ(map->CheckUserStage(), Stage(1, 1)) << "next in the same world";
    // The flag holds the player on the highest stage although a next one is linked, and must be
    // cleared again for the cases below.
    info->highestStageChanged = true;
    EXPECT_EQ(map->CheckUserStage(), Stage(1, 0)) << "highest stage just changed";
    info->highestStageChanged = false;

    // Stage 22 is not the chapter's last one, so its link into world 2 is followed even though
    // that world is closed.
    info->highestStage = Stage(2, 1);
    link(Stage(2, 1), Stage(3, 0));
    EXPECT_EQ(map->CheckUserStage(), Stage(3, 0)) << "closed border, chapter not cleared";
    // Same target as before, but now from stage 40: the closed border keeps the player there until
    // world 1 is marked open.
    info->highestStage = lastOfTwo;
    link(lastOfTwo, Stage(3, 0));
    EXPECT_EQ(map->CheckUserStage(), lastOfTwo) << "closed border, chapter cleared";
    info->worldInfo[1].set_open(true);
    EXPECT_EQ(map->CheckUserStage(), Stage(3, 0)) << "open border";

    // No progress yields null, not a first stage; SetMyFocus has its own fallback for that, tested
    // further down.
    info->highestStage = nullptr;
    EXPECT_EQ(map->CheckUserStage(), nullptr);
}

TEST_F(WorldMapFocusTest, AfterBonusOrTutorialStageFocusesThePlayersStage) {
    for (proto::GameMapType played : {proto::GAME_MAP_TYPE_BONUS_STAGE, proto::GAME_MAP_TYPE_TUTORIAL}) {
        SCOPED_TRACE(static_cast<int>(played));
        // Each turn needs a fresh lobby. The first pass drops the one made by gtest, and gtest's
        // own TearDown ends the last.
        TearDown();
        SetUp();
        MakeLobby();
        ASSERT_NO_FATAL_FAILURE(Start());
        info->highestStage = Stage(2, 1);  // no next stage: the player stands on it
        // Index 9001 is in no table, and its chapter 1 differs from the player's chapter 2.
        // Landing on chapter 2 shows that the played stage was not used as the target.
        info->selectedMapInfo = Map(played, 9001, 1);
        // Selects the path for a return from play; with the flag unset SetMyFocus shows the
        // player's own chapter.
        info->stagePlayed = true;
        ASSERT_TRUE(Run(map->SetMyFocus()));
        EXPECT_EQ(info->userStage, Stage(2, 1));
        ASSERT_NE(map->CurrentChapter(), nullptr);
        EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 2);
        EXPECT_NEAR(AnchorWorldX(Stage(2, 1)), 0, 0.01);
    }
}

TEST_F(WorldMapFocusTest, AfterAStageFocusesThePlayedStage) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(2, 1);
    // The played stage lies in chapter 1 and the highest in chapter 2, so the result tells which
    // of the two the focus follows.
    info->selectedMapInfo = Stage(1, 1)->mapInfo;
    info->stagePlayed = true;
    ASSERT_TRUE(Run(map->SetMyFocus()));
    ASSERT_NE(map->CurrentChapter(), nullptr);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 1);
    EXPECT_NEAR(AnchorWorldX(Stage(1, 1)), 0, 0.01);
}

TEST_F(WorldMapFocusTest, AfterAHiddenStageFocusesTheHiddenNode) {
    // Has to be set before the chapter is loaded, since Template writes the hidden node into the
    // layout at that time.
    hiddenChapter = 2;
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(2, 1);
    // No table holds this stage, so the focus has to find the hidden node through the chapter, not
    // through a stage's anchor.
    info->selectedMapInfo = Map(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 40, 2);
    info->stagePlayed = true;
    ASSERT_TRUE(Run(map->SetMyFocus()));
    ASSERT_NE(map->CurrentChapter(), nullptr);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 2);
    LobbyHiddenStageBase* hidden = map->CurrentChapter()->HiddenStageBase();
    ASSERT_NE(hidden, nullptr);
    // The node sits at x 0 of its chapter, so centring it brings the chapter's own position to 0
    // too.
    EXPECT_NEAR(hidden->transform().position().x, 0, 0.01);
    EXPECT_NEAR(WorldX(map->CurrentChapter()), 0, 0.01);  // moved from its left end
}

TEST_F(WorldMapFocusTest, WithoutAPlayShowsThePlayersChapter) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(3, 0);
    ASSERT_TRUE(Run(map->SetMyFocus()));
    ASSERT_NE(map->CurrentChapter(), nullptr);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 3);

    // No progress at all: chapter 1.
    TearDown();
    SetUp();
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Run(map->SetMyFocus()));
    ASSERT_NE(map->CurrentChapter(), nullptr);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 1);
    EXPECT_EQ(info->userStage, nullptr);
}

TEST_F(WorldMapFocusTest, MyPositionButtonPointsToThePlayersChapter) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Run(map->SetChapter(2)));
    // Set directly instead of through SetMyFocus, which would also move the view to the player's
    // chapter.
    info->userStage = Stage(1, 0);
    map->RefreshMyPosButton();
    info->userStage = Stage(3, 1);
    map->RefreshMyPosButton();
    // Chapter 1 is left of the shown chapter 2 and chapter 3 is right of it. The exact list also
    // shows that neither Start nor SetChapter reported the button on its own.
    EXPECT_EQ(myPos, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
}

TEST_F(WorldMapFocusTest, WithoutAPlayFocusesTheCharacterOnThePlayersStage) {
    // Must come before MakeLobby, which creates the character.
    withCharacter = true;
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(3, 1);
    ASSERT_TRUE(Run(map->SetMyFocus()));
    ASSERT_EQ(map->CurrentChapter(), map->GetChapter(3));
    EXPECT_EQ(map->character->Chapter(), map->GetChapter(3));
    // Anchor and character are checked apart: the view could be centred on the stage while the
    // character stood elsewhere.
    EXPECT_NEAR(AnchorWorldX(Stage(3, 1)), 0, 0.01);
    EXPECT_NEAR(map->character->transform().position().x, 0, 0.01);
}

TEST_F(WorldMapFocusTest, PlacingAnotherChapterKeepsTheShownOneAndTheCharacterStill) {
    withCharacter = true;
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(3, 0);
    ASSERT_TRUE(Run(map->SetMyFocus()));
    LobbyChapter* third = map->GetChapter(3);
    // World positions are kept, as these are what the player sees. Local ones may change when a
    // chapter is added on the left.
    const float chapterX = WorldX(third);
    const float characterX = map->character->transform().position().x;
    ASSERT_TRUE(Run(map->SetChapter(2)));  // laid out left of 3: everything shifts
    EXPECT_NEAR(WorldX(third), chapterX, 0.01);
    EXPECT_NEAR(map->character->transform().position().x, characterX, 0.01);
    // Proves that chapter 2 really was laid out to the left, so the unchanged positions above are
    // not just the result of nothing having happened.
    EXPECT_LT(map->GetChapter(2)->transform().localPosition.x, third->transform().localPosition.x);
    EXPECT_EQ(map->character->Chapter(), third);
}

TEST_F(WorldMapFocusTest, MyPositionButtonFollowsTheCharacterInTheSameChapter) {
    withCharacter = true;
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    info->highestStage = Stage(1, 0);
    ASSERT_TRUE(Run(map->SetMyFocus()));
    map->RefreshMyPosButton();
    // The character now stands in view on the player's stage, so the first refresh hides the
    // button. The place is kept to put it back after the two moves.
    const engine::Vector3 at = map->character->transform().position();
    // Far outside the canvas width of 960. The chapter stays the same, so the direction can come
    // from the character's position alone.
    map->character->transform().SetPosition({-100000, 0, 0});
    map->RefreshMyPosButton();
    map->character->transform().SetPosition({100000, 0, 0});
    map->RefreshMyPosButton();
    map->character->transform().SetPosition(at);
    EXPECT_EQ(myPos, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}, {true, false}}));
}

// ---- Friends ----

FriendStageInfo Friend(std::int64_t userNo, std::int32_t main, FriendshipType type = FriendshipType::GAME) {
    FriendStageInfo f;
    f.userNo = userNo;
    f.stage = main;
    f.friendship = type;
    f.thumbnail = "t" + std::to_string(userNo);
    // A game friend has no social picture, so the URL stays empty.
    f.snsProfileImageUrl = type == FriendshipType::GAME ? "" : "https://sns.test/" + std::to_string(userNo) + ".png";
    return f;
}

TEST_F(WorldMapFocusTest, FriendsGroupByStageOfTheChapterInTheOrderMet) {
    MakeLobby();
    // Lets friends of this kind through the filter. The messenger friend in the list stays out, as
    // nothing logs that account in.
    account.facebookLoggedIn = true;
    const std::vector<FriendStageInfo> list = {
        Friend(1, 22),                             // chapter 2, stage 2
        Friend(2, 21),                             // chapter 2, stage 1
        Friend(3, 22),                             //
        Friend(4, 1),                              // chapter 1: skipped
        Friend(5, 21, FriendshipType::ZINNET),     // messenger, not logged in: skipped
        Friend(6, 21, FriendshipType::FACEBOOK),   // logged in: kept
        Friend(7, 35),                             // not a stage of the chapter
    };
    auto groups = map->CreateFriendStageData(2, &list);
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), 2u);
    // Stage 22 comes first because the first usable row names it, not because of its index. Friend
    // 3 joins that group later without changing the order.
    EXPECT_EQ((*groups)[0].stage, Stage(2, 1).get());
    EXPECT_EQ((*groups)[0].friendUserNos, (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ((*groups)[1].stage, Stage(2, 0).get());
    EXPECT_EQ((*groups)[1].friendUserNos, (std::vector<std::int64_t>{2, 6}));
    ASSERT_EQ((*groups)[1].friends.size(), 2u);
    // Ids and icon data run in parallel, so position 1 is friend 6 in both lists.
    EXPECT_EQ((*groups)[1].friends[1].thumbnail, "t6");
    EXPECT_EQ((*groups)[1].friends[1].friendship, FriendshipType::FACEBOOK);
    // The social picture goes on to the icon.
    EXPECT_EQ((*groups)[1].friends[1].snsProfileImageUrl, "https://sns.test/6.png");

    // No list and a chapter without stages both give no value at all, which is distinct from an
    // empty set of groups.
    EXPECT_FALSE(map->CreateFriendStageData(2, nullptr).has_value());
    EXPECT_FALSE(map->CreateFriendStageData(9, &list).has_value());
}

TEST_F(WorldMapFocusTest, FriendsStageReplyTakesIconsAndAnErrorTakesNone) {
    MakeLobby();
    std::vector<std::int32_t> asked;
    Error answerError(proto::NONE);
    std::optional<std::vector<FriendStageInfo>> answer;
    LobbyWorldMap::Services services = *map->GetServices();
    // Answers within the call from the two variables above, so the test changes the next reply by
    // assigning them. An unset `answer` is passed on as null.
    services.loadFriendsStageList = [&](std::int32_t worldIndex, social::FriendsManager::FriendsStageResult onReply) {
        asked.push_back(worldIndex);
        onReply(answerError, answer ? &*answer : nullptr);
    };
    // Done before Start, so the map uses the replaced loader from the beginning.
    map->SetServices(services);
    ASSERT_NO_FATAL_FAILURE(Start());
    // Counts icons handed out by the pool, not its size, since returned icons stay in it.
    auto inUse = [this] {
        int n = 0;
        map->friendIconPool->ForEach([&n](LobbyFriends* icon) { n += icon->IsUsing() ? 1 : 0; });
        return n;
    };

    // A refusal places nothing, even with rows beside it.
    answerError = Error(proto::UNKNOWN);
    answer = std::vector<FriendStageInfo>{Friend(1, 1)};
    // Showing a chapter asks for its friends by itself, which is the first entry in `asked`.
    ASSERT_TRUE(Run(map->SetChapter(1)));
    Frames(3);
    EXPECT_EQ(asked, std::vector<std::int32_t>{1});
    EXPECT_EQ(inUse(), 0);

    answerError = Error(proto::NONE);
    // Friends 1 and 3 share stage 1 and friend 2 is on stage 2, so three rows need two icons.
    answer = std::vector<FriendStageInfo>{Friend(1, 1), Friend(2, 2), Friend(3, 1)};
    map->GetFriendsStageList(1);
    Frames(3);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(inUse(), 2);  // one per stage

    // A refusal now leaves the icons placed; a success without rows takes
    // them back.
    answerError = Error(proto::UNKNOWN);
    map->GetFriendsStageList(1);
    Frames(3);
    EXPECT_EQ(inUse(), 2);
    answerError = Error(proto::NONE);
    answer.reset();
    map->GetFriendsStageList(1);
    Frames(3);
    // One request from SetChapter and three made directly; the refused ones were not repeated.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(WorldMapFocusTest, LinkChangeAsksForTheShownChaptersFriendsAgain) {
    MakeLobby();
    engine::ReactiveProperty<bool> linked{false};
    std::vector<std::int32_t> asked;
    LobbyWorldMap::Services services = *map->GetServices();
    services.friendLinkChanged = &linked;
    services.loadFriendsStageList = [&asked](std::int32_t worldIndex, auto) { asked.push_back(worldIndex); };
    map->SetServices(services);
    ASSERT_NO_FATAL_FAILURE(Start());
    // Setting the value and putting it back leaves the later `true` a real change. With no chapter
    // shown there is nothing to ask for.
    linked.SetValue(true);  // nothing shown yet
    linked.SetValue(false);
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(Run(map->SetChapter(2)));
    // This request comes from showing the chapter, and the counts below build on it.
    ASSERT_EQ(asked.size(), 1u);
    linked.SetValue(true);
    EXPECT_EQ(asked.size(), 2u);
    linked.SetValue(false);
    // Losing the link asks for nothing; a change to `true` does.
    EXPECT_EQ(asked.size(), 2u);

    // Ends with the view's disabling.
    map->gameObject().SetActive(false);
    linked.SetValue(true);
    EXPECT_EQ(asked.size(), 2u);
}

// ---- Pools and effects ----

TEST_F(WorldMapFocusTest, PoolsHandOutFreeCopiesAndGrowOnDemand) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(map->stageBasePool->Count(), 20);
    EXPECT_EQ(map->lobbyCoinPool->Count(), 20);
    EXPECT_EQ(map->friendIconPool->Count(), 5);

    std::set<LobbyStageBase*> nodes;
    // One more than the 20 prepared copies, so the last call has to create a new one.
    for (int i = 0; i < 21; ++i) {
        LobbyStageBase* node = map->PopEmptyStageBase();
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->IsUsing());
        // Moved out of the pool's parent, so that the check after the return can see the node
        // being put back.
        node->transform().SetParent(map->chapterParentTr);
        nodes.insert(node);
    }
    // A set of 21 addresses means that no copy was handed out twice. A pool size of 21 shows that
    // it grew by just the one missing.
    EXPECT_EQ(nodes.size(), 21u);
    EXPECT_EQ(map->stageBasePool->Count(), 21);

    LobbyStageBase* back = *nodes.begin();
    map->ReturnStageBase(back);
    EXPECT_FALSE(back->IsUsing());
    EXPECT_EQ(back->transform().parent(), map->objectPoolTr);
    // All other nodes are still in use, so the returned one is the sole free copy and has to come
    // back without further growth.
    EXPECT_EQ(map->PopEmptyStageBase(), back);

    LobbyCoin* coin = map->PopEmptyLobbyCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsUsing());
    map->ReturnLobbyCoin(coin);
    EXPECT_FALSE(coin->IsUsing());
    // Returning null must be harmless for these two pools; the test passes if nothing crashes.
    map->ReturnLobbyCoin(nullptr);
    map->ReturnFriendIcon(nullptr);
}

TEST_F(WorldMapFocusTest, SharedEffectsGoBackUnderThePoolWithScaleOne) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(map->_stageBaseEffect_Normal, nullptr);
    ASSERT_NE(map->_stageBaseEffect_Crossroad, nullptr);
    ASSERT_NE(map->_stageBaseCurrent_Normal, nullptr);
    EXPECT_EQ(map->_stageBaseEffect_Normal->transform().parent(), map->objectPoolTr);

    auto* node = engine::GameObject::Create("Node", map->chapterParentTr);
    // Borrows all three shared objects as a node would, with a changed scale that the return has
    // to undo.
    for (engine::Transform* t : {&map->_stageBaseEffect_Normal->transform(),
                                 &map->_stageBaseEffect_Crossroad->transform(),
                                 &map->_stageBaseCurrent_Normal->transform()}) {
        t->SetParent(&node->transform());
        t->localScale = {2, 2, 2};
    }
    // Takes back the normal effect and the current-stage marker together.
    map->ReturnNormalStageBaseEffect();
    EXPECT_EQ(map->_stageBaseEffect_Normal->transform().parent(), map->objectPoolTr);
    EXPECT_EQ(map->_stageBaseCurrent_Normal->transform().parent(), map->objectPoolTr);
    EXPECT_FLOAT_EQ(map->_stageBaseCurrent_Normal->transform().localScale.x, 1);
    // The crossroad effect has its own return and must stay on the node until that is called.
    EXPECT_EQ(map->_stageBaseEffect_Crossroad->transform().parent(), &node->transform());
    map->ReturnCrossroadStageBaseEffect();
    EXPECT_EQ(map->_stageBaseEffect_Crossroad->transform().parent(), map->objectPoolTr);
    EXPECT_FLOAT_EQ(map->_stageBaseEffect_Crossroad->transform().localScale.y, 1);
}

}  // namespace
}  // namespace tavor::test
