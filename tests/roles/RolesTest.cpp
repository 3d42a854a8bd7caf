#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"

#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

TEST(SoundsRoleTest, EveryFormOfAKeyPlaysItsKeyText) {
    RecordingSounds sounds;
    sounds.Effect("SOUND_COMMON.Click_1");
    sounds.Effect("SOUND_COMMON", "PopupAppear");
    sounds.Effect(SOUND_COMMON::USE_HEART);
    sounds.Play(SOUND_COMMON::Tutorial_AutoPlay_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    sounds.StopBgm();

    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_COMMON.Click_1", "SOUND_COMMON.PopupAppear",
                                           "SOUND_COMMON.USE_HEART", "SOUND_COMMON.Tutorial_AutoPlay_BGM"));
    EXPECT_EQ(sounds.played[0].type, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(sounds.played[0].play, SOUND_PLAY_TYPE::Once);
    EXPECT_EQ(sounds.played[3].type, SOUND_DATA_TYPE::BGM);
    EXPECT_EQ(sounds.played[3].play, SOUND_PLAY_TYPE::Loop);
    EXPECT_THAT(sounds.stops, ElementsAre(SOUND_DATA_TYPE::BGM));
    EXPECT_TRUE(sounds.IsPlaying("SOUND_COMMON.USE_HEART"));
    EXPECT_FALSE(sounds.IsPlaying("SOUND_COMMON.Click_2"));
}

TEST(SoundsRoleTest, AComposedKeyIsItsGroupAndMemberAtAnyLength) {
    const std::string longMember(80, 'x');
    EXPECT_EQ(ComposedSoundKey(SOUND_COMMON::Click_1).View(), "SOUND_COMMON.Click_1");
    EXPECT_EQ(ComposedSoundKey(static_cast<SOUND_COMMON>(9999)).View(), "SOUND_COMMON.9999");
    EXPECT_EQ(ComposedSoundKey("SOUND_COMMON", longMember).View(), "SOUND_COMMON." + longMember);
    EXPECT_EQ(ComposedSoundKey("", "").View(), ".");

    RecordingSounds sounds;
    sounds.Effect("SOUND_LOBBY", longMember);
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_LOBBY." + longMember));
}

TEST(SoundsRoleTest, TheSilentChoicePlaysNothing) {
    NoSounds().Effect(SOUND_COMMON::Click_1);
    EXPECT_FALSE(NoSounds().IsPlaying("SOUND_COMMON.Click_1"));
}

TEST(BusyIndicatorRoleTest, MiniShowsTheSmallSpinnerAndOffHides) {
    RecordingBusyIndicator indicator;
    indicator.Mini(true);
    EXPECT_TRUE(indicator.IsShown());
    indicator.Mini(false);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    EXPECT_EQ(indicator.hides, 1);

    NoBusyIndicator().Show(INDICATOR_TYPE::FULL);
    EXPECT_FALSE(NoBusyIndicator().IsShown());
}

TEST(TextsRoleTest, AFileByTypeOrByNameIsOneLookup) {
    RecordingTexts texts;
    texts.table["Popup_Shop.Title"] = "Shop";
    EXPECT_EQ(texts.Text(MS_FILE_TYPE::Popup_Shop, "Title"), "Shop");
    EXPECT_EQ(texts.RichText(MS_FILE_TYPE::Popup_Shop, "Title", 30), "Shop");
    EXPECT_EQ(texts.RichText("Popup_Shop", "Missing", 30), "Popup_Shop.Missing");
    EXPECT_THAT(texts.asked, ElementsAre("Popup_Shop.Title", "Popup_Shop.Title", "Popup_Shop.Missing"));
}

TEST(TextsRoleTest, WithoutLookupsALabelShowsAsItStands) {
    EXPECT_EQ(NoTexts().Text(MS_FILE_TYPE::Popup_Shop, "Title"), "Title");
    EXPECT_EQ(NoTexts().RichText(MS_FILE_TYPE::Popup_Shop, "Title", 30), "Title");
}

TEST(ConnectionRoleTest, TheReloginSinkDeliversTheValueOrOnlyChangesAndStopsWhenDisposed) {
    RecordingConnection connection;
    std::vector<bool> withCurrent;
    std::vector<bool> changes;
    engine::Subscription all = connection.Relogin().Subscribe([&](bool on) { withCurrent.push_back(on); });
    engine::Subscription onlyChanges =
        connection.Relogin().SubscribeChanges([&](bool on) { changes.push_back(on); });

    connection.relogin.SetValue(true);
    onlyChanges.Dispose();
    connection.relogin.SetValue(false);

    EXPECT_THAT(withCurrent, ElementsAre(false, true, false));
    EXPECT_THAT(changes, ElementsAre(true));
    EXPECT_FALSE(connection.Relogin().Value());
}

TEST(ScenesRoleTest, TheLobbyIsAMoveToTheLobbySceneAndTheSceneInFrontStaysUntilSet) {
    RecordingScenes scenes;
    scenes.current = SCENE_TYPE::PuxsGameScene;
    scenes.GoToLobby();
    scenes.GoToScene(SCENE_TYPE::PuxmMainScene);
    scenes.RestartGame();

    EXPECT_THAT(scenes.moves, ElementsAre(SCENE_TYPE::LobbyScene, SCENE_TYPE::PuxmMainScene));
    EXPECT_EQ(scenes.CurrentScene(), SCENE_TYPE::PuxsGameScene);
    EXPECT_EQ(scenes.restarts, 1);

    NoScenes().GoToLobby();
    NoScenes().RestartGame();
    EXPECT_EQ(NoScenes().CurrentScene(), SCENE_TYPE::NONE);
}

TEST(BoxesRoleTest, EachBoxIsKeptUntilAnsweredAndItsCallbackHearsTheResultOnce) {
    RecordingBoxes boxes;
    std::vector<POPUP_RESULT_ID> heard;
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    PopupMsgBox::Args ask;
    ask.MessageFile = MS_FILE_TYPE::Base_Common;
    ask.Message = "Confirm";
    ask.Style = PopupMsgBox::Style::OkCancel;
    boxes.OpenMessageBox(ask, [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR));

    ASSERT_EQ(boxes.opened.size(), 3u);
    EXPECT_THAT(boxes.ErrorCodes(), ElementsAre(static_cast<int>(ErrorCode::NETWORK_ERROR),
                                                static_cast<int>(ErrorCode::NETWORK_ERROR)));
    EXPECT_FALSE(boxes.opened[1].error.has_value());
    EXPECT_EQ(boxes.opened[1].message.Message, "Confirm");
    EXPECT_EQ(boxes.opened[1].message.Style, PopupMsgBox::Style::OkCancel);
    EXPECT_EQ(boxes.OpenCount(), 3u);

    // A box nobody waits on closes all the same.
    EXPECT_TRUE(boxes.AnswerLast(POPUP_RESULT_ID::OK));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(boxes.AnswerLast(POPUP_RESULT_ID::CANCEL));
    EXPECT_TRUE(boxes.Answer(0, POPUP_RESULT_ID::FORCE));
    EXPECT_THAT(heard, ElementsAre(POPUP_RESULT_ID::CANCEL, POPUP_RESULT_ID::FORCE));

    // Closed boxes and boxes never opened take no answer.
    EXPECT_FALSE(boxes.Answer(0, POPUP_RESULT_ID::OK));
    EXPECT_FALSE(boxes.Answer(3, POPUP_RESULT_ID::OK));
    EXPECT_FALSE(boxes.AnswerLast(POPUP_RESULT_ID::OK));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(boxes.OpenCount(), 0u);
}

TEST(BoxesRoleTest, AGivenLogHearsEachOpeningInOrderWithTheTestsOwnEntries) {
    std::vector<std::string> log{"before"};
    RecordingBoxes boxes{log};
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR));
    log.push_back("between");
    PopupMsgBox::Args literal;
    literal.Message = "Saved";
    boxes.OpenMessageBox(literal);
    boxes.OpenMessageBox(PopupMsgBox::Args{});
    EXPECT_THAT(log, ElementsAre("before", "error " + std::to_string(static_cast<int>(ErrorCode::NETWORK_ERROR)),
                                 "between", "message Saved", "message "));
    EXPECT_EQ(boxes.opened.size(), 3u);
}

TEST(BoxesRoleTest, ACallbackMayOpenTheNextBox) {
    RecordingBoxes boxes;
    int retries = 0;
    std::function<void(POPUP_RESULT_ID)> retry = [&](POPUP_RESULT_ID r) {
        if (r == POPUP_RESULT_ID::OK && ++retries < 3) boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), retry);
    };
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), retry);
    while (boxes.AnswerLast(POPUP_RESULT_ID::OK)) {
    }
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(boxes.opened.size(), 3u);
}

TEST(BoxesRoleTest, TheSilentChoiceOpensNothingAndAnswersNoneAtOnce) {
    std::vector<POPUP_RESULT_ID> heard;
    NoBoxes().OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    NoBoxes().OpenMessageBox(PopupMsgBox::Args{}, [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    NoBoxes().OpenErrorBox(Error(ErrorCode::NETWORK_ERROR));
    EXPECT_THAT(heard, ElementsAre(POPUP_RESULT_ID::NONE, POPUP_RESULT_ID::NONE));
}

// The store adapter finds the store at each call: data built before the store
// exists sees it once it does, and that of no player once it is gone.
TEST(PlayerDataRoleTest, TheStoreAdapterReadsTheStoreItsLookupFindsNow) {
    GlobalMaster master{"/nonexistent/tavor-player-data-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> store;
    StorePlayerData player{[&store] { return store.get(); }};
    auto expectNobody = [&player](const char* when) {
        EXPECT_EQ(player.UserNo(), 0) << when;
        EXPECT_EQ(player.Nickname(), "") << when;
        EXPECT_EQ(player.Coins(), 0) << when;
        EXPECT_EQ(player.Diamonds(), 0) << when;
        player.SetLocation(proto::NOTICE);
        player.RestorePrevLocation();
    };
    expectNobody("before the store");

    GlobalMyInfo::Services services;
    services.locationView = [] { return LocationView{.mainScene = SCENE_TYPE::PuxmMainScene, .buddyOpen = true}; };
    store = std::make_unique<GlobalMyInfo>(master, std::move(services));
    store->SetUserNo(4242);
    store->nickname.SetValue("Ann");
    store->thumbnail.SetValue("17");
    store->SetCoinTotal(350);
    store->UpdateDiamonadInfo(90, 30);
    EXPECT_EQ(player.UserNo(), 4242);
    EXPECT_EQ(player.Nickname(), "Ann");
    EXPECT_EQ(player.Thumbnail(), "17");
    EXPECT_EQ(player.Coins(), 350);
    EXPECT_EQ(player.Diamonds(), 90) << "paid and free together";

    player.SetLocation(proto::NOTICE);
    EXPECT_EQ(store->Location().Value(), proto::NOTICE);
    player.RestorePrevLocation();
    EXPECT_EQ(store->Location().Value(), proto::BUDDY) << "worked out from what shows";

    store.reset();
    expectNobody("after the store");
}

TEST(PlayerDataRoleTest, NoPlayerIsNumberZeroWithNothingToSpend) {
    PlayerData& nobody = NoPlayerData();
    nobody.SetLocation(proto::WORLD);
    nobody.RestorePrevLocation();
    EXPECT_EQ(nobody.UserNo(), 0);
    EXPECT_EQ(nobody.Thumbnail(), "");
    EXPECT_EQ(nobody.Coins() + nobody.Diamonds(), 0);
}

}  // namespace
}  // namespace tavor
