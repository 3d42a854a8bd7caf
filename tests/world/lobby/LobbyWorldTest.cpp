// The lobby controller: map coins, the question box, the stage-ready popup's
// hand-over, the re-login flag, drag begins under a running tween, chapter
// switches and the flags a visit leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "world/lobby/LobbyFixture.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyCoinVirus.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor::test {
namespace {

// Tests the lobby controller through its calls and the marks they leave in the fixture's recorders
// and in the shared progress record. Most tests wire up what they need, wake the controller
// without its start, call one method and then run the stored reply or close callback by hand, so
// the test decides when an answer arrives. The two re-login tests activate the root instead, since
// they are about the start itself. Services and map pieces are put in place before the wake or the
// activation.
class LobbyWorldTest : public LobbyFixture {
protected:
    // A map with one shown chapter (number 2) under the controller.
    void AddMap() {
        auto& e = engine::Engine::Instance();
        engine::GameObject* mapObj = e.CreateObject("WorldMap", &world->transform());
        map = mapObj->AddComponent<LobbyWorldMap>();
        map->world = world;
        LobbyWorldMap::Services mapServices{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .tutorials = NoTutorials(), .popups = NoPopups(),
            .account = NoAccount()};
        mapServices.master = &master;
        mapServices.singleGameInfo = &single;
        // No chapter piece loads: the shown chapter stays.
        mapServices.loadChapter = [](std::string_view, std::string_view,
                                     std::function<void(LobbyWorldMap::LoadedChapter)> onLoaded) { onLoaded({}); };
        map->SetServices(mapServices);
        world->worldMap = map;
        engine::GameObject* chapterObj = e.CreateObject("Chapter2", &mapObj->transform());
        chapter = chapterObj->AddComponent<LobbyChapter>();
        chapter->world = world;
        chapter->SetChapterNumber(2);
        map->dicChapter[2] = chapter;
        // The chapter is both filed under its number and made current, so the map already counts
        // chapter 2 as the one shown.
        map->SetCurrentChapter(chapter);
    }

    // Runs frames until the controller's start has begun (its first step
    // runs within that frame).
    void FramesUntilTheControllerStarts() {
        // Stops at the first frame in which the controller holds the scene, so a caller can look
        // at the state before the rest of the start-up has run. Ten frames is the limit, after
        // which the assertion fails.
        for (int i = 0; i < 10 && world->lobbyScene != scene; ++i) Frames(1);
        ASSERT_EQ(world->lobbyScene, scene);
    }

    // Both stay null until AddMap has run; a test that skips it must not use them.
    LobbyWorldMap* map = nullptr;
    LobbyChapter* chapter = nullptr;
};

// ---- Map coins ----

TEST_F(LobbyWorldTest, ACoinWithoutIdSendsAndPlaysNothing) {
    WakeWithoutStart();
    for (std::int32_t id : {0, -3}) {
        world->SendGetCoin(id, 50);
        // Longer than the half second a pick-up holds the input, so a delayed request or sound
        // would show up too.
        Frames(40);
    }
    EXPECT_TRUE(coinRequests.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(single.worldCoin, 0);
    EXPECT_EQ(scene->InputBlockCount, 0);
}

TEST_F(LobbyWorldTest, ATappedCoinSetsItsBitAndSendsTheWholeMask) {
    WakeWithoutStart();
    single.worldCoin = 0b1;
    // Coin n owns bit n - 1: coin 5 sets 0b10000, which joins the 0b1 already there to give
    // 0b10001. The request carries that whole mask, not just the new bit.
    world->SendGetCoin(5, 30);
    ASSERT_EQ(coinRequests.size(), 1u);
    EXPECT_EQ(single.worldCoin, 0b10001);
    EXPECT_EQ(coinRequests[0].coinValue, 30);
    EXPECT_EQ(coinRequests[0].worldCoin, 0b10001);
    EXPECT_TRUE(coinRequests[0].withBlocker);
    // The pick-up holds the lobby's input for half a second.
    EXPECT_EQ(scene->InputBlockCount, 1);
    Frames(40);
    EXPECT_EQ(scene->InputBlockCount, 0);

    // Coin 32 is the mask's top bit.
    world->SendGetCoin(32, 1);
    // Coin 32 sets 0x80000000 and the earlier 0b10001 is 0x11, together 0x80000011. The cast is
    // needed because the top bit makes the signed mask negative.
    ASSERT_EQ(coinRequests.size(), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(coinRequests[1].worldCoin), 0x80000011u);
}

TEST_F(LobbyWorldTest, ACoinIdBeyondTheMaskIsRefused) {
    WakeWithoutStart();
    // Coin 33 would need a shift by 32, which is undefined for a 32-bit mask, so the id has to be
    // turned away before any bit is set.
    world->SendGetCoin(33, 10);
    EXPECT_TRUE(coinRequests.empty());
    EXPECT_EQ(single.worldCoin, 0);
}

TEST_F(LobbyWorldTest, TheReplySetsTheCoinsAndReportsTheReward) {
    WakeWithoutStart();
    coins = 100;
    world->SendGetCoin(5, 30);
    ASSERT_EQ(coinRequests.size(), 1u);
    // The reply carries the new total, not an amount to add: the coins go from 100 to 130, not to
    // 230. The reported change is 30, and the coin's bit stays set.
    coinRequests[0].onReply(CoinReply(130));
    EXPECT_EQ(coins, 130);
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].reason, 13);
    EXPECT_EQ(analytics[0].change, 30);
    EXPECT_EQ(analytics[0].balance, 130);
    EXPECT_EQ(single.worldCoin, 0b10000);
}

TEST_F(LobbyWorldTest, ARefusedOrUnansweredCollectGivesTheCoinBack) {
    WakeWithoutStart();
    // The refused reply names a total of 999 on purpose: if the error were overlooked, the coins
    // would jump to it.
    proto::CollectWorldMapRewardRes refused = CoinReply(999);
    refused.set_error(static_cast<proto::ErrorCode>(5));
    for (const std::optional<proto::CollectWorldMapRewardRes>& reply :
         {std::optional<proto::CollectWorldMapRewardRes>(), std::optional(refused)}) {
        SCOPED_TRACE(reply ? "refused" : "no answer");
        coinRequests.clear();
        single.worldCoin = 0b100;  // coin 3, collected earlier
        world->SendGetCoin(5, 30);
        // A second collect goes out before the first is answered. Coin 3 gives 0b100, coin 5 adds
        // 0b10000 and coin 1 adds 0b1, which makes 0b10101.
        world->SendGetCoin(1, 10);
        ASSERT_EQ(coinRequests.size(), 2u);
        EXPECT_EQ(single.worldCoin, 0b10101);
        // The roll-back has to clear the one bit in the current mask. Putting back the mask from
        // before the first send, 0b100, would also lose coin 1, which is still waiting for its
        // answer.
        coinRequests[0].onReply(reply);
        // Only the refused coin's bit goes; coins and analytics stay.
        EXPECT_EQ(single.worldCoin, 0b00101);
        EXPECT_EQ(coins, 100);
        EXPECT_TRUE(analytics.empty());
        // The other request is untouched by the refusal: its reply still sets the total, and its
        // bit stays.
        coinRequests[1].onReply(CoinReply(110));
        EXPECT_EQ(single.worldCoin, 0b00101);
        EXPECT_EQ(coins, 110);
        // Undone here for the second pass; the requests and the mask are reset at the top of the
        // loop.
        coins = 100;
        analytics.clear();
    }
}

TEST_F(LobbyWorldTest, ARefusedCollectPutsTheCoinBackOnItsChapter) {
    // Needs the map's coin pool (map view) and the chapter's coins.
    AddMap();
    auto& e = engine::Engine::Instance();
    engine::GameObject* coinTemplateObj = e.CreateObject("CoinTemplate", &map->transform());
    auto* coinTemplate = coinTemplateObj->AddComponent<LobbyCoin>();
    // The template only serves the pool as a pattern, so it is kept inactive and does not stand on
    // the map as a coin itself.
    coinTemplateObj->SetActive(false);
    map->coinTemplate = coinTemplate;
    map->lobbyCoinPool = std::make_unique<Pool<LobbyCoin>>(coinTemplate, &map->transform(), 2);
    engine::GameObject* anchor = e.CreateObject("Base1", &chapter->transform());
    auto* virus = e.CreateObject("CoinVirus5", &anchor->transform())->AddComponent<LobbyCoinVirus>();
    // Id and value match the collect sent below, so this is the place on the chapter that the
    // refused coin belongs to.
    virus->id = 5;
    virus->coinValue = 30;
    chapter->baseData.push_back({&anchor->transform(), {}, nullptr, {virus}});
    WakeWithoutStart();

    world->SendGetCoin(5, 30);
    Frames(40);
    ASSERT_EQ(coinRequests.size(), 1u);
    // Confirms that the chapter shows no coin 5 before the answer. The coin found afterwards can
    // then only have come from the roll-back.
    EXPECT_EQ(chapter->GetLobbyCoin(5), nullptr);
    coinRequests[0].onReply(std::nullopt);
    EXPECT_EQ(single.worldCoin, 0);
    LobbyCoin* back = chapter->GetLobbyCoin(5);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ID(), 5);
}

TEST_F(LobbyWorldTest, AHalfCleanedChapterSendsItsValueWithTheMaskAsItIs) {
    WakeWithoutStart();
    single.worldCoin = 0b110;
    // The form without a coin id sets no bit, so 0b110 is sent unchanged and neither the request
    // nor the scene blocks input. With no bit set, a missing answer has nothing to take back.
    world->SendGetCoin(80);
    ASSERT_EQ(coinRequests.size(), 1u);
    EXPECT_EQ(coinRequests[0].coinValue, 80);
    EXPECT_EQ(coinRequests[0].worldCoin, 0b110);
    EXPECT_FALSE(coinRequests[0].withBlocker);
    EXPECT_EQ(scene->InputBlockCount, 0);
    coinRequests[0].onReply(std::nullopt);
    EXPECT_EQ(single.worldCoin, 0b110);
    EXPECT_EQ(coins, 100);
}

TEST_F(LobbyWorldTest, ARewardReplyWithoutWalletChangesNothing) {
    WakeWithoutStart();
    world->SendGetCoin(2, 5);
    ASSERT_EQ(coinRequests.size(), 1u);
    // An empty reply carries no error, so it does not count as a refusal: bit 0b10 of coin 2
    // stays. With no wallet in it there is no total to take over and no reward to report.
    coinRequests[0].onReply(proto::CollectWorldMapRewardRes());
    EXPECT_EQ(coins, 100);
    EXPECT_TRUE(analytics.empty());
    EXPECT_EQ(single.worldCoin, 0b10);
}

// ---- Question box ----

TEST_F(LobbyWorldTest, RefreshStageEventStoresTheQuestionBoxStageWithoutBlocking) {
    WakeWithoutStart();
    single.questionBoxStageId = "1-3-0";
    world->RefreshStageEvent();
    ASSERT_EQ(stageEventRequests.size(), 1u);
    // The refresh runs in the background: neither the scene's counter, the popup blocker nor the
    // indicator may react to it.
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_TRUE(popupBlocker.empty());
    EXPECT_TRUE(indicator.empty());

    proto::RefreshStageEventInfoRes failed;
    failed.set_error(static_cast<proto::ErrorCode>(3));
    // Gives the failed reply a stage of its own, so that storing it despite the error would
    // replace "1-3-0" and be noticed.
    failed.mutable_questionboxstage()->set_mapid("1-9-0");
    stageEventRequests[0](failed);
    // The same stored callback is run with an error, with no answer and then with a good reply;
    // only the last may change the record.
    stageEventRequests[0](std::nullopt);
    EXPECT_EQ(single.questionBoxStageId, "1-3-0");

    proto::RefreshStageEventInfoRes res;
    res.mutable_questionboxstage()->set_mapid("1-4-0");
    res.set_questionboxendtime(1'700'000'000'000);
    stageEventRequests[0](res);
    EXPECT_EQ(single.questionBoxStageId, "1-4-0");
    EXPECT_EQ(single.questionBoxEndTime, ServerTimeFromEpochMilliseconds(1'700'000'000'000));
}

TEST_F(LobbyWorldTest, TheQuestionBoxStandsAboveItsNodeAndSoundsOncePerShow) {
    auto& e = engine::Engine::Instance();
    engine::GameObject* templ = e.CreateObject("QuestionBoxTemplate");
    templ->AddComponent<QuestionBoxIcon>();
    templ->SetActive(false);
    world->questionBoxTemplate = templ;
    engine::GameObject* parent = e.CreateObject("Chapter");
    engine::GameObject* node = e.CreateObject("Node", &parent->transform());
    node->transform().SetPosition({240, -30, 0});
    WakeWithoutStart();

    // The marker keeps the node's x and z and stands 100 higher: -30 becomes 70 here, and 0
    // becomes 100 after the move further down.
    world->SetQuestionBox(&parent->transform(), &node->transform());
    QuestionBoxIcon* icon = world->LiveQuestionBox();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform().parent(), &parent->transform());
    EXPECT_TRUE(icon->gameObject().activeSelf());
    const engine::Vector3 at = icon->transform().position();
    EXPECT_FLOAT_EQ(at.x, 240);
    EXPECT_FLOAT_EQ(at.y, 70);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_LOBBY.QuestionBox_Active"}));

    // Shown already: nothing, not even the sound.
    node->transform().SetPosition({500, 0, 0});
    world->SetQuestionBox(&parent->transform(), &node->transform());
    EXPECT_FLOAT_EQ(icon->transform().position().x, 240);
    EXPECT_EQ(sounds.size(), 1u);

    world->HideQuestionBox();
    EXPECT_FALSE(icon->gameObject().activeSelf());
    // Hiding keeps the icon, so the next show reuses the same object. It counts as a new show all
    // the same: the position is read afresh, x going from 240 to 500, and the sound plays a second
    // time.
    world->SetQuestionBox(&parent->transform(), &node->transform());
    EXPECT_EQ(world->LiveQuestionBox(), icon);
    EXPECT_FLOAT_EQ(icon->transform().position().x, 500);
    EXPECT_FLOAT_EQ(icon->transform().position().y, 100);
    EXPECT_EQ(sounds.size(), 2u);

    // The lobby's re-show after its sequences keeps a placed marker and
    // leaves a hidden one hidden.
    icon->Reactive();
    // Reactive() hides a placed marker at once and brings it back later; the 12 steps of 0.1 cover
    // that delay. After HideQuestionBox the same call must not bring it back.
    EXPECT_FALSE(icon->gameObject().activeSelf());
    Frames(12, 0.1);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    world->HideQuestionBox();
    icon->Reactive();
    Frames(12, 0.1);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    // Placed once more so that the destroyed parent takes a shown icon with it.
    world->SetQuestionBox(&parent->transform(), &node->transform());

    // The icon went with its chapter: a new one is made.
    e.DestroyImmediate(parent);
    // The controller must notice that the icon was destroyed along with its parent and return
    // null, not a stale pointer. Hiding must then cope with having no icon.
    EXPECT_EQ(world->LiveQuestionBox(), nullptr);
    world->HideQuestionBox();
}

// ---- Stage-ready popup ----

TEST_F(LobbyWorldTest, OnlyAnExitCloseOfTheReadyPopupEndsAPendingHandOver) {
    WakeWithoutStart();
    world->bCachedGoToNextStage = true;
    MapInfo map;
    map.id = "1-2-0";
    map.mapType = proto::GAME_MAP_TYPE_STAGE;
    // The second argument decides on the button sound: true plays it here, while the later calls
    // with false leave the count at 1.
    world->OpenStageReadyPopup(map, true);
    EXPECT_EQ(readyPopups, (std::vector<std::string>{"1-2-0"}));
    // An ordinary stage is kept in two places, the shared progress record and the controller's own
    // selection. Event stages reach only the second.
    ASSERT_NE(single.selectedMapInfo, nullptr);
    EXPECT_EQ(single.selectedMapInfo->id, "1-2-0");
    ASSERT_TRUE(world->SelectedMapInfo().has_value());
    EXPECT_EQ(world->SelectedMapInfo()->id, "1-2-0");
    EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_COMMON.SFX_Button_in01"}));

    // Closing with OK leaves the hand-over pending and triggers neither the map condition nor the
    // entry checks.
    readyPopupClosed(POPUP_RESULT_ID::OK);
    Frames(2);
    EXPECT_TRUE(world->bCachedGoToNextStage);
    EXPECT_TRUE(conditions.empty());
    EXPECT_EQ(entryChecks, 0);

    world->OpenStageReadyPopup(map, false);
    EXPECT_EQ(sounds.size(), 1u);
    // Closing with EXIT clears the flag, raises the condition and runs the entry checks that had
    // been held back. The third round starts with the flag already cleared, so the condition count
    // rises to 2 while the entry checks stay at 1.
    readyPopupClosed(POPUP_RESULT_ID::EXIT);
    Frames(2);
    EXPECT_FALSE(world->bCachedGoToNextStage);
    EXPECT_EQ(conditions, (std::vector<std::string>{"WorldMapStay"}));
    EXPECT_EQ(entryChecks, 1);

    // No hand-over pending: the condition only.
    world->OpenStageReadyPopup(map, false);
    readyPopupClosed(POPUP_RESULT_ID::EXIT);
    Frames(2);
    EXPECT_EQ(conditions.size(), 2u);
    EXPECT_EQ(entryChecks, 1);
}

TEST_F(LobbyWorldTest, AnEventStageIsNotKeptInTheProgressRecord) {
    WakeWithoutStart();
    for (proto::GameMapType type : {proto::GAME_MAP_TYPE_EVENT_STAGE, proto::GAME_MAP_TYPE_EVENT_WORLD}) {
        MapInfo map;
        map.id = "event";
        map.mapType = type;
        world->OpenStageReadyPopup(map, false);
        // The record must stay null for both event types, while the controller's own selection
        // still names the stage.
        EXPECT_EQ(single.selectedMapInfo, nullptr);
        ASSERT_TRUE(world->SelectedMapInfo().has_value());
        EXPECT_EQ(world->SelectedMapInfo()->id, "event");
    }
}

TEST_F(LobbyWorldTest, AStageTapIsLogged) {
    WakeWithoutStart();
    MapInfo map;
    map.id = "1-3-0";
    world->OpenStageReadyPopup(map, false);
    bool logged = false;
    // Other messages may be in the log, so one exact match anywhere in it is enough.
    for (const auto& entry : engine::Debug::Entries())
        logged = logged || entry.text == "lobby: stage 1-3-0 tapped";
    EXPECT_TRUE(logged);
}

// ---- Re-login flag ----

TEST_F(LobbyWorldTest, AReloginFlagLeftTrueUnlocksTheNodesAtOnceAndRechecks) {
    // Set before the services are handed over, so the controller meets a flag that is already true
    // and cannot rely on seeing it change.
    connection.relogin.SetValue(true);
    world->SetServices(WorldServices());
    root->SetActive(true);
    FramesUntilTheControllerStarts();
    // Before the map has focused anything.
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    EXPECT_EQ(backgroundRechecks, 1);
    Frames(30);
    // The rest of the start-up must not repeat the recheck made at its beginning.
    EXPECT_EQ(backgroundRechecks, 1);
    // The flag goes back to false first, so that the next true is a change again. The pair adds
    // one recheck, 1 to 2.
    connection.relogin.SetValue(false);
    connection.relogin.SetValue(true);
    Frames(1);
    EXPECT_EQ(backgroundRechecks, 2);
}

TEST_F(LobbyWorldTest, WithoutReloginTheNodesWaitForTheStartUp) {
    engine::ReactiveProperty<bool> offer{true};
    LobbyWorld::Services s = WorldServices();
    s.newSpecialOffer = offer.AsReadOnly();
    world->SetServices(s);
    root->SetActive(true);
    FramesUntilTheControllerStarts();
    // At this same point the nodes are already open when the re-login flag is set. Here they open
    // only once the start-up has run through, and no recheck takes place.
    EXPECT_FALSE(world->IsOpenedDrestleNotice());
    EXPECT_EQ(backgroundRechecks, 0);
    Frames(30);
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    EXPECT_EQ(backgroundRechecks, 0);
    // The offer flag already true at the start opens the offer once.
    EXPECT_EQ(offerChecks, 1);
    // Every badge, once.
    EXPECT_EQ(worldBadges.allRefreshes, 1);
    EXPECT_TRUE(worldBadges.refreshes.empty());
}

// ---- Drag, chapters ----

TEST_F(LobbyWorldTest, ADragBegunWhileTheMapTweenRunsIsIgnoredUntilTheNextBegin) {
    AddMap();
    auto* tween = map->gameObject().AddComponent<engine::TweenPosition>();
    map->SetTweener(tween);
    auto* dragging = map->gameObject().AddComponent<LobbyWorldMapDragging>();
    dragging->worldMap = map;
    map->SetDragging(dragging);
    WakeWithoutStart();
    tween->from = {0, 0, 0};
    tween->to = {-300, 0, 0};
    tween->duration = 0.5;
    // Rewinds to the start position, so the tween has its whole half second ahead when it plays.
    tween->ResetToBeginning();
    tween->PlayForward();
    // The test depends on a tween that is really running; with an idle one the first begin would
    // be accepted and nothing would be shown.
    ASSERT_TRUE(tween->isActiveAndEnabled());

    world->OnBeginDrag({100, 50});
    EXPECT_FALSE(world->dragStart);
    Frames(60);
    ASSERT_FALSE(tween->isActiveAndEnabled());
    // The tween has stopped, but the ignored begin does not count.
    world->OnDragEvent({150, 50});
    EXPECT_FALSE(world->dragStart);
    // Neither the ignored begin at 100 nor the move to 150 has left a position. Otherwise the map
    // could jump by a distance measured from a drag that never began.
    EXPECT_FLOAT_EQ(world->dragPos.x, 0);

    // A fresh begin after the tween counts, and its own position, 120, becomes the starting point.
    world->OnBeginDrag({120, 50});
    EXPECT_TRUE(world->dragStart);
    EXPECT_FLOAT_EQ(world->dragPos.x, 120);
    world->OnDragEnd();
    EXPECT_FALSE(world->dragStart);
}

TEST_F(LobbyWorldTest, GoingToTheShownChapterDoesNothing) {
    AddMap();
    WakeWithoutStart();
    world->GoToChapter(2);
    // Leaves time for a chapter switch to show itself; an empty indicator log means that none was
    // started.
    Frames(120);
    EXPECT_TRUE(indicator.empty());
    EXPECT_EQ(map->CurrentChapter(), chapter);
}

TEST_F(LobbyWorldTest, TheMyPositionButtonForwardsToTheMenuAndItsTapShowsThePlayersChapter) {
    AddMap();
    WakeWithoutStart();
    engine::RectTransform* rect = menu->myPos->RectTransform();
    ASSERT_NE(rect, nullptr);
    // The first argument shows the button and the second picks its side: true anchors it at 0, the
    // left edge, and false at 1, the right edge.
    world->ShowMyPosButton(true, true);
    EXPECT_TRUE(menu->IsMyPosButtonShown());
    EXPECT_EQ(rect->anchorMin.x, 0.0f);
    world->ShowMyPosButton(true, false);
    EXPECT_TRUE(menu->IsMyPosButtonShown());
    EXPECT_EQ(rect->anchorMin.x, 1.0f);

    // Shown beforehand, so that the last check can tell whether the failed switch put the chapter
    // back on screen.
    chapter->Show(true);
    menu->myPos->button->Click();
    Frames(1);
    EXPECT_EQ(indicator, (std::vector<int>{static_cast<int>(INDICATOR_TYPE::FULL)}));
    // Enough frames for the switch to give up: the stub loader answers with an empty chapter, yet
    // the indicator must still be closed and the button hidden.
    Frames(90);
    EXPECT_FALSE(menu->IsMyPosButtonShown());
    EXPECT_EQ(indicator.back(), -1);
    // No other chapter could be shown: the one on screen stays.
    EXPECT_EQ(map->CurrentChapter(), chapter);
    EXPECT_TRUE(chapter->IsShow());
}

// A new profile picture: both portraits of the player take it.
TEST_F(LobbyWorldTest, APictureRefreshReachesTheMarkerAndTheMyPositionButton) {
    AddMap();
    auto& e = engine::Engine::Instance();
    RecordingPlayerData player;
    player.thumbnail = "1";
    // Hangs a portrait with an image of its own below the given object. The returned pointer is
    // only for access; the portrait lives and dies with its holder.
    auto portrait = [&e](engine::GameObject& holder) {
        auto* icon = e.CreateObject("Profile", &holder.transform())->AddComponent<ProfileIcon>();
        icon->imgProfile = e.CreateObject("Picture", &icon->transform())->AddComponent<engine::Image>();
        return icon;
    };
    map->character = e.CreateObject("Character", &map->transform())->AddComponent<LobbyCharacter>();
    map->character->profileIcon = portrait(map->character->gameObject());
    LobbyCharacter::Services markerServices{.indicator = NoBusyIndicator(), .player = player};
    map->character->SetServices(markerServices);
    menu->myPos->profileIcon = portrait(menu->myPos->gameObject());
    RecordingClock menuClock;
    LobbyMenu::Services menuServices{
        .sounds = NoSounds(),
        .clock = menuClock,
        .player = player,
        .popups = NoPopups(),
        .badges = NoNotificationBadges(),
        .tutorials = NoTutorials()};
    menu->SetServices(menuServices);
    WakeWithoutStart();

    // A portrait takes a character picture by showing its image again.
    for (ProfileIcon* icon : {map->character->profileIcon, menu->myPos->profileIcon}) {
        // Both images are switched off by hand, so being enabled later proves that the refresh
        // reached them. Left enabled, they would satisfy the checks without any refresh.
        icon->imgProfile->SetEnabled(false);
    }
    // The new picture must be in the player data before the call, because RefreshCharacterImage is
    // given none and the portraits have to read it from there.
    player.thumbnail = "2";
    world->RefreshCharacterImage();
    EXPECT_TRUE(map->character->profileIcon->imgProfile->enabled());
    EXPECT_TRUE(menu->myPos->profileIcon->imgProfile->enabled());
}

// ---- The visit's end ----

TEST_F(LobbyWorldTest, LeavingTheLobbyClearsTheStagesHandOverFlags) {
    WakeWithoutStart();
    single.isGoToNextStage = true;
    single.isGotoShopFromBonusStage = true;
    single.dramaHiddenStageOpen = true;
    single.clearedStage = std::make_shared<SingleGameInfo::StageData>();
    single.resultMsg = proto::GameResult();
    // Set for contrast: collected coins belong to the player's progress, not to the hand-over from
    // a stage, and must outlive the visit.
    single.worldCoin = 0b11;
    // Deactivating the object ends the visit, and the clean-up must be done when the call returns,
    // since no frame runs before the checks.
    world->gameObject().SetActive(false);
    EXPECT_FALSE(single.isGoToNextStage);
    EXPECT_FALSE(single.isGotoShopFromBonusStage);
    EXPECT_FALSE(single.dramaHiddenStageOpen);
    EXPECT_EQ(single.clearedStage, nullptr);
    EXPECT_FALSE(single.resultMsg.has_value());
    EXPECT_EQ(single.worldCoin, 0b11);
}

TEST_F(LobbyWorldTest, OnceThePlayerDataIsGoneTheControllerLeavesItAlone) {
    bool alive = true;
    LobbyWorld::Services s = WorldServices();
    // The controller gets a function to ask for the record instead of a fixed pointer. The
    // captured flag lets the test make the record vanish after the wake.
    s.liveSingleGameInfo = [&]() -> SingleGameInfo* { return alive ? &single : nullptr; };
    world->SetServices(s);
    WakeWithoutStart();
    single.isGoToNextStage = true;
    alive = false;
    // With the record gone there is no mask to set a bit in, so the collect ends before a request
    // is sent.
    world->SendGetCoin(3, 10);
    EXPECT_TRUE(coinRequests.empty());
    world->gameObject().SetActive(false);
    // The test above sees this flag cleared on leaving. Here it stays true, because the clean-up
    // also has to ask for the record first and gets null.
    EXPECT_TRUE(single.isGoToNextStage);
    EXPECT_EQ(single.worldCoin, 0);
}

}  // namespace
}  // namespace tavor::test
