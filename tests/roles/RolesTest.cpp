/*
 * Pins down how the game's role interfaces behave in their recording and silent versions. A
 * recording version logs the calls made on it and answers from public fields that a test fills in.
 * A silent version, reached through functions such as NoSounds or NoBoxes, drops reports and gives
 * neutral answers, and where a caller waits on a callback it calls back at once. PlayerData is
 * also checked through the adapter that reads the real store. Waiting tutorial calls are driven
 * frame by frame with a TaskRunner and a Time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"

#include "roles/Account.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/GameAssets.h"
#include "roles/Items.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "engine/Time.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

// A sound can be given as a whole key, as group and member, or as an enum value. All three end as
// the same text, group, dot, member, and that text is what gets recorded.
TEST(SoundsRoleTest, EveryFormOfAKeyPlaysItsKeyText) {
    RecordingSounds sounds;
    sounds.Effect("SOUND_COMMON.Click_1");
    sounds.Effect("SOUND_COMMON", "PopupAppear");
    sounds.Effect(SOUND_COMMON::USE_HEART);
    sounds.Play(SOUND_COMMON::Tutorial_AutoPlay_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    sounds.StopBgm();

    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_COMMON.Click_1", "SOUND_COMMON.PopupAppear",
                                           "SOUND_COMMON.USE_HEART", "SOUND_COMMON.Tutorial_AutoPlay_BGM"));
    // Effect records its sound as an Effect played Once; other kinds and loops have to go through
    // Play.
    EXPECT_EQ(sounds.played[0].type, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(sounds.played[0].play, SOUND_PLAY_TYPE::Once);
    EXPECT_EQ(sounds.played[3].type, SOUND_DATA_TYPE::BGM);
    EXPECT_EQ(sounds.played[3].play, SOUND_PLAY_TYPE::Loop);
    EXPECT_THAT(sounds.stops, ElementsAre(SOUND_DATA_TYPE::BGM));
    // Stopping the BGM leaves an effect that was started earlier marked as playing.
    EXPECT_TRUE(sounds.IsPlaying("SOUND_COMMON.USE_HEART"));
    EXPECT_FALSE(sounds.IsPlaying("SOUND_COMMON.Click_2"));
}

// The long member makes a key of 13 + 80 = 93 characters, which must not be cut. Each key is a
// temporary, so its View is used within the same statement.
TEST(SoundsRoleTest, AComposedKeyIsItsGroupAndMemberAtAnyLength) {
    const std::string longMember(80, 'x');
    EXPECT_EQ(ComposedSoundKey(SOUND_COMMON::Click_1).View(), "SOUND_COMMON.Click_1");
    // An enum value without a name falls back to its number.
    EXPECT_EQ(ComposedSoundKey(static_cast<SOUND_COMMON>(9999)).View(), "SOUND_COMMON.9999");
    EXPECT_EQ(ComposedSoundKey("SOUND_COMMON", longMember).View(), "SOUND_COMMON." + longMember);
    // The dot is added even between empty parts.
    EXPECT_EQ(ComposedSoundKey("", "").View(), ".");

    RecordingSounds sounds;
    sounds.Effect("SOUND_LOBBY", longMember);
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_LOBBY." + longMember));
}

// Even a sound that was just requested does not count as playing.
TEST(SoundsRoleTest, TheSilentChoicePlaysNothing) {
    NoSounds().Effect(SOUND_COMMON::Click_1);
    EXPECT_FALSE(NoSounds().IsPlaying("SOUND_COMMON.Click_1"));
}

// Mini is a shorthand: true becomes Show with MINI, and false becomes a hide. That is why one
// entry in shows and one hide are expected.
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

// The file type and the file name lead to the same table key, file, dot, label. RichText takes a
// size as well but looks up the same entry.
TEST(TextsRoleTest, AFileByTypeOrByNameIsOneLookup) {
    RecordingTexts texts;
    texts.table["Popup_Shop.Title"] = "Shop";
    EXPECT_EQ(texts.Text(MS_FILE_TYPE::Popup_Shop, "Title"), "Shop");
    EXPECT_EQ(texts.RichText(MS_FILE_TYPE::Popup_Shop, "Title", 30), "Shop");
    // A label missing from the table comes back as its full key, which makes the gap visible, and
    // the question is logged all the same.
    EXPECT_EQ(texts.RichText("Popup_Shop", "Missing", 30), "Popup_Shop.Missing");
    EXPECT_THAT(texts.asked, ElementsAre("Popup_Shop.Title", "Popup_Shop.Title", "Popup_Shop.Missing"));
}

// Unlike a recording without the entry, this gives the bare label with no file name in front.
TEST(TextsRoleTest, WithoutLookupsALabelShowsAsItStands) {
    EXPECT_EQ(NoTexts().Text(MS_FILE_TYPE::Popup_Shop, "Title"), "Title");
    EXPECT_EQ(NoTexts().RichText(MS_FILE_TYPE::Popup_Shop, "Title", 30), "Title");
}

TEST(ConnectionRoleTest, TheReloginSinkDeliversTheValueOrOnlyChangesAndStopsWhenDisposed) {
    RecordingConnection connection;
    std::vector<bool> withCurrent;
    std::vector<bool> changes;
    // Subscribe calls back at once with the current value, so this list starts with false before
    // anything was set.
    engine::Subscription all = connection.Relogin().Subscribe([&](bool on) { withCurrent.push_back(on); });
    // SubscribeChanges skips the current value and reports only what is set afterwards.
    engine::Subscription onlyChanges =
        connection.Relogin().SubscribeChanges([&](bool on) { changes.push_back(on); });

    connection.relogin.SetValue(true);
    // Disposed between the two changes, so this subscriber hears true but not the later false,
    // while the other one hears both.
    onlyChanges.Dispose();
    connection.relogin.SetValue(false);

    EXPECT_THAT(withCurrent, ElementsAre(false, true, false));
    EXPECT_THAT(changes, ElementsAre(true));
    EXPECT_FALSE(connection.Relogin().Value());
}

// GoToLobby is logged as a move to LobbyScene like any other, and a restart is counted apart from
// the moves.
TEST(ScenesRoleTest, TheLobbyIsAMoveToTheLobbySceneAndTheSceneInFrontStaysUntilSet) {
    RecordingScenes scenes;
    // Moves do not touch this field, so a test that needs the scene to change has to set it
    // itself.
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

// Boxes are numbered by the order of opening and stay in the list after they close. Here box 0 is
// an error with a callback, box 1 a message with a callback, and box 2 an error without one.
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
    // Whether error holds a value is what tells an error box from a message box.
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
    // The log is taken by reference, so the boxes write into the test's own vector and their
    // openings fall between the entries it adds itself.
    RecordingBoxes boxes{log};
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR));
    log.push_back("between");
    PopupMsgBox::Args literal;
    literal.Message = "Saved";
    boxes.OpenMessageBox(literal);
    // Default arguments have an empty message, which leaves just the prefix with its space.
    boxes.OpenMessageBox(PopupMsgBox::Args{});
    EXPECT_THAT(log, ElementsAre("before", "error " + std::to_string(static_cast<int>(ErrorCode::NETWORK_ERROR)),
                                 "between", "message Saved", "message "));
    EXPECT_EQ(boxes.opened.size(), 3u);
}

// The callback opens a box while AnswerLast is still at work, so the answered box has to count as
// closed before its callback runs, and the list of boxes may grow during the call.
TEST(BoxesRoleTest, ACallbackMayOpenTheNextBox) {
    RecordingBoxes boxes;
    int retries = 0;
    // Held in a named std::function and captured by reference, so the callback can hand itself on
    // to the next box. It has to outlive every box that may still be answered.
    std::function<void(POPUP_RESULT_ID)> retry = [&](POPUP_RESULT_ID r) {
        // The first two answers raise retries to 1 and 2 and open another box each; the third
        // raises it to 3 and opens none. That makes three boxes in all.
        if (r == POPUP_RESULT_ID::OK && ++retries < 3) boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), retry);
    };
    boxes.OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), retry);
    // The condition does the work, and the loop ends once no box is open.
    while (boxes.AnswerLast(POPUP_RESULT_ID::OK)) {
    }
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(boxes.opened.size(), 3u);
}

// Calling back at once with NONE keeps a caller that waits for an answer from waiting forever.
TEST(BoxesRoleTest, TheSilentChoiceOpensNothingAndAnswersNoneAtOnce) {
    std::vector<POPUP_RESULT_ID> heard;
    NoBoxes().OpenErrorBox(Error(ErrorCode::NETWORK_ERROR), [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    NoBoxes().OpenMessageBox(PopupMsgBox::Args{}, [&heard](POPUP_RESULT_ID r) { heard.push_back(r); });
    // A box without a callback has to be accepted here as well.
    NoBoxes().OpenErrorBox(Error(ErrorCode::NETWORK_ERROR));
    EXPECT_THAT(heard, ElementsAre(POPUP_RESULT_ID::NONE, POPUP_RESULT_ID::NONE));
}

// The store adapter finds the store at each call: data built before the store
// exists sees it once it does, and that of no player once it is gone.
TEST(PlayerDataRoleTest, TheStoreAdapterReadsTheStoreItsLookupFindsNow) {
    // Declared before the store that is built on it, so it is destroyed after the store.
    GlobalMaster master{"/nonexistent/tavor-player-data-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> store;
    // The lookup captures the pointer variable and not the store, so each call sees its present
    // value: null, then the store, then null again after the reset.
    StorePlayerData player{[&store] { return store.get(); }};
    // Used before the store exists and after it is gone. The two location calls have no result to
    // compare; they must simply do nothing when the lookup gives null.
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
    // Describes what is on screen, with the buddy window open over the main scene.
    // RestorePrevLocation further down works out BUDDY from this.
    services.locationView = [] { return LocationView{.mainScene = SCENE_TYPE::PuxmMainScene, .buddyOpen = true}; };
    store = std::make_unique<GlobalMyInfo>(master, std::move(services));
    store->SetUserNo(4242);
    store->nickname.SetValue("Ann");
    store->thumbnail.SetValue("17");
    store->SetCoinTotal(350);
    // Diamonds reads 90, the first argument, and not 90 + 30 = 120: the first number is already
    // the total.
    store->UpdateDiamonadInfo(90, 30);
    EXPECT_EQ(player.UserNo(), 4242);
    EXPECT_EQ(player.Nickname(), "Ann");
    EXPECT_EQ(player.Thumbnail(), "17");
    EXPECT_EQ(player.Coins(), 350);
    EXPECT_EQ(player.Diamonds(), 90) << "paid and free together";

    player.SetLocation(proto::NOTICE);
    EXPECT_EQ(store->Location().Value(), proto::NOTICE);
    // The location is derived anew from the view above and not taken from a remembered value.
    player.RestorePrevLocation();
    EXPECT_EQ(store->Location().Value(), proto::BUDDY) << "worked out from what shows";

    // The adapter is not told about this; it finds out through its lookup at the next call.
    store.reset();
    expectNobody("after the store");
}

TEST(PlayerDataRoleTest, NoPlayerIsNumberZeroWithNothingToSpend) {
    PlayerData& nobody = NoPlayerData();
    // Neither call has a player to act on, and both must return without effect.
    nobody.SetLocation(proto::WORLD);
    nobody.RestorePrevLocation();
    EXPECT_EQ(nobody.UserNo(), 0);
    EXPECT_EQ(nobody.Thumbnail(), "");
    EXPECT_EQ(nobody.Coins() + nobody.Diamonds(), 0);
}

// Each set notes the condition it replaced under the new condition's own number. Restoring looks
// up that note, so it can reach further back than the previous condition.
TEST(TutorialsRoleTest, TheConditionBeforeEachSetIsKeptPerConditionAsTheManagerKeepsIt) {
    constexpr std::int32_t kWorldMapStay = 4, kStageReadyOpen = 7, kFriendPopupOpen = 13;
    RecordingTutorials tutorials;
    // One row is one call and the state expected after it. Since 0 in set means restore, the table
    // cannot set condition 0.
    struct Step {
        std::int32_t set;                    // 0: restore instead
        std::int32_t restoreBefore;
        std::int32_t current, previous;
    };
    const Step steps[] = {
        {kWorldMapStay, 0, kWorldMapStay, 0},
        {kFriendPopupOpen, 0, kFriendPopupOpen, kWorldMapStay},
        {kStageReadyOpen, 0, kStageReadyOpen, kFriendPopupOpen},
        // Back to what was there when the friends' popup opened, not to the
        // condition just before.
        {0, kFriendPopupOpen, kWorldMapStay, kStageReadyOpen},
        // A condition never set restores itself.
        {0, 99, 99, kWorldMapStay},
    };
    for (const Step& step : steps) {
        if (step.set != 0) {
            tutorials.SetEventCondition(step.set);
        } else {
            // For 13 the note says 4, as 4 was in place when 13 was set; the current 7 becomes the
            // previous condition. There is no note for 99, so 99 itself becomes current.
            tutorials.RestoreConditionBefore(step.restoreBefore);
        }
        EXPECT_EQ(tutorials.EventCondition(), step.current);
        EXPECT_EQ(tutorials.PrevEventCondition(), step.previous);
    }
    // A restore goes through as a set and is logged like one, hence the 4 and the 99 at the end.
    EXPECT_THAT(tutorials.conditions, ElementsAre(kWorldMapStay, kFriendPopupOpen, kStageReadyOpen, kWorldMapStay, 99));
}

// Each query looks only at its own set, so 10 and 20 are each cleared in one source and not in the
// other.
TEST(TutorialsRoleTest, TheTwoClearedSourcesAnswerApartAndHidingClearsEveryId) {
    RecordingTutorials tutorials;
    tutorials.clearedByManager = {10};
    tutorials.clearedInLoginTable = {20};
    EXPECT_TRUE(tutorials.IsClearedByManager(10));
    EXPECT_FALSE(tutorials.IsClearedByManager(20));
    EXPECT_TRUE(tutorials.IsClearedInLoginTable(20));
    EXPECT_FALSE(tutorials.IsClearedInLoginTable(10));
    // Hiding overrides both sets: 30 is in neither and still counts as cleared.
    tutorials.hidden = true;
    EXPECT_TRUE(tutorials.IsClearedByManager(30));
    EXPECT_TRUE(tutorials.IsClearedInLoginTable(30));
}

TEST(TutorialsRoleTest, AWaitingSetChangesTheConditionOnceTheTaskRunsAndHoldsOneFrame) {
    RecordingTutorials tutorials;
    // Creating the task runs none of it, so the condition is still 0 on the next line.
    engine::Task task = tutorials.SetEventConditionAndWait(8);
    EXPECT_EQ(tutorials.EventCondition(), 0);
    engine::Time time;
    engine::TaskRunner runner{time};
    // Start runs the task up to its first wait, so the condition changes before any frame has
    // passed.
    const engine::TaskHandle handle = runner.Start(std::move(task));
    EXPECT_EQ(tutorials.EventCondition(), 8);
    EXPECT_EQ(tutorials.waits, 1);
    EXPECT_TRUE(runner.IsRunning(handle));
    // The new frame has to begin before the tick; the tick then resumes the task, which has
    // nothing left to do and ends.
    time.BeginFrame(0.1);
    runner.Tick();
    EXPECT_FALSE(runner.IsRunning(handle));
}

TEST(TutorialsRoleTest, WithoutTutorialsNothingIsClearedOrRunningAndEveryReportIsDropped) {
    Tutorials& none = NoTutorials();
    none.SetEventCondition(4);
    none.SetEventConditionByName("WorldMapStay");
    none.RestoreConditionBefore(4);
    EXPECT_FALSE(none.IsClearedByManager(1));
    EXPECT_FALSE(none.IsClearedInLoginTable(1));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FALSE(none.AreHidden());
    EXPECT_EQ(none.EventCondition(), 0);
    EXPECT_EQ(none.PrevEventCondition(), 0);
    engine::Time time;
    engine::TaskRunner runner{time};
    // The silent task ends within Start itself, without needing a frame, so a caller that awaits
    // it is not held up.
    EXPECT_FALSE(runner.IsRunning(runner.Start(none.SetEventConditionAndWait(4))));
    EXPECT_EQ(none.EventCondition(), 0);
}

TEST(AssetsRoleTest, WithNothingToLoadALoadGivesNoRequestAndADownloadAnEmptyTextureAtOnce) {
    GameAssets& none = NoAssets();
    // Null means that there is nothing to wait for, so callers have to check the request before
    // polling it.
    EXPECT_EQ(none.Load(AssetKind::Template, "Popup", "popup.bundle"), nullptr);
    int answers = 0;
    none.DownloadTexture("https://cdn.example/a.png", [&answers](engine::Texture texture) {
        ++answers;
        EXPECT_FALSE(texture);
    });
    // Counting the answers shows that the callback ran before DownloadTexture returned; the check
    // inside it would go unnoticed if it were never called.
    EXPECT_EQ(answers, 1);
}

// A registered asset comes at the first poll; any other asset of the same
// bundle (or the same name in another bundle) fails there, naming itself.
TEST(AssetsRoleTest, ARecordingHandsOutWhatWasRegisteredAndFailsTheRest) {
    RecordingAssets assets;
    assets.Register("textures", "bg", engine::Sprite::Create("bg"));
    struct Case {
        const char* bundle;
        const char* asset;
        const char* sprite;
        const char* error;
    };
    const Case cases[] = {
        {"textures", "bg", "bg", ""},
        {"textures", "other", "", "not registered: textures/other"},
        {"popup", "bg", "", "not registered: popup/bg"},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message of this round.
        SCOPED_TRACE(std::string(c.bundle) + "/" + c.asset);
        std::unique_ptr<AssetRequest> request = assets.Load(AssetKind::Sprite, c.asset, c.bundle);
        ASSERT_NE(request, nullptr);
        EXPECT_FALSE(request->IsDone()) << "nothing before the first poll";
        // KeepWaiting is the poll that finishes the request. IsDone only reports the state, so it
        // is false before this call and true after it.
        EXPECT_FALSE(request->KeepWaiting());
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), c.error);
        // A failed request hands out an empty sprite, whose name is the empty string.
        EXPECT_EQ(request->AssetAs<engine::Sprite>().name(), c.sprite);
    }
    // Failed loads are logged too, in the order of asking.
    ASSERT_EQ(assets.loads.size(), 3u);
    EXPECT_EQ(assets.loads[2].bundle, "popup");
    EXPECT_EQ(assets.loads[2].kind, AssetKind::Sprite);
}

// Downloads are numbered by the order of asking and may be answered in any order; the callbacks
// run within AnswerDownload, not before.
TEST(AssetsRoleTest, ARecordedDownloadIsAnsweredOnceWhenTheTestSaysSo) {
    RecordingAssets assets;
    std::vector<std::string> got;
    assets.DownloadTexture("https://a", [&got](engine::Texture t) { got.push_back("a " + std::to_string(t.width())); });
    assets.DownloadTexture("https://b", [&got](engine::Texture t) { got.push_back("b " + std::to_string(t.width())); });
    EXPECT_TRUE(got.empty());
    EXPECT_THAT(assets.downloads, ElementsAre("https://a", "https://b"));
    EXPECT_TRUE(assets.AnswerDownload(1, engine::Texture::Create("b", 8, 8)));
    // Number 1 has had its answer, and number 2 is one past the last request. Both are refused,
    // and no callback runs a second time.
    EXPECT_FALSE(assets.AnswerDownload(1, engine::Texture::Create("b", 8, 8))) << "answered already";
    EXPECT_FALSE(assets.AnswerDownload(2, engine::Texture())) << "never asked";
    EXPECT_TRUE(assets.AnswerDownload(0, engine::Texture()));
    // The second download was answered first, with a texture 8 wide. The first got an empty
    // texture, which reports a width of 0 and is a valid answer.
    EXPECT_THAT(got, ElementsAre("b 8", "a 0"));
}

TEST(ItemsRoleTest, WithoutItemsThereIsNoIconNameRecordOrRow) {
    Items& none = NoItems();
    EXPECT_FALSE(none.Icon(proto::ITEM_CODE_CAPSULE_DEL));
    EXPECT_FALSE(none.Icon(proto::ITEM_CODE_NONE, proto::ITEM_TYPE_DOCTOR_MEDAL));
    EXPECT_EQ(none.Name(proto::ITEM_CODE_CAPSULE_DEL), "");
    EXPECT_EQ(none.Quantity(proto::ITEM_CODE_CAPSULE_DEL), 0);
    // Quantity cannot tell none held from no record, as both give 0. HeldQuantity keeps them apart
    // with an empty optional.
    EXPECT_EQ(none.HeldQuantity(proto::ITEM_CODE_CAPSULE_DEL), std::nullopt);
    EXPECT_EQ(none.Row(proto::ITEM_CODE_CAPSULE_DEL), nullptr);
}

// A game item's icon by code is its icon of the game-item type; a record of
// none held is 0 held, not no record.
TEST(ItemsRoleTest, ARecordingAnswersFromItsTables) {
    RecordingItems items;
    // Icons are stored under code and type together, so the same code asked for as another type
    // finds nothing.
    items.icons[{proto::ITEM_CODE_CAPSULE_DEL, proto::ITEM_TYPE_GAME_ITEM}] = engine::Sprite::Create("capsule");
    // A record that says 0, set against the capsule item, which has no record at all.
    items.held[proto::ITEM_CODE_SKILL_FULL] = 0;
    items.rows[proto::ITEM_CODE_SKILL_FULL].set_itemvalue(3);
    EXPECT_EQ(items.Icon(proto::ITEM_CODE_CAPSULE_DEL).name(), "capsule");
    EXPECT_FALSE(items.Icon(proto::ITEM_CODE_CAPSULE_DEL, proto::ITEM_TYPE_CHARACTER));
    // The question without a type is logged with ITEM_TYPE_GAME_ITEM filled in, and the one that
    // found no icon is logged too.
    EXPECT_THAT(items.iconsAsked,
                ElementsAre(std::pair<std::int32_t, proto::ItemType>(proto::ITEM_CODE_CAPSULE_DEL, proto::ITEM_TYPE_GAME_ITEM),
                            std::pair<std::int32_t, proto::ItemType>(proto::ITEM_CODE_CAPSULE_DEL, proto::ITEM_TYPE_CHARACTER)));
    EXPECT_EQ(items.HeldQuantity(proto::ITEM_CODE_SKILL_FULL), 0);
    EXPECT_EQ(items.HeldQuantity(proto::ITEM_CODE_CAPSULE_DEL), std::nullopt);
    EXPECT_EQ(items.Quantity(proto::ITEM_CODE_CAPSULE_DEL), 0);
    ASSERT_NE(items.Row(proto::ITEM_CODE_SKILL_FULL), nullptr);
    EXPECT_EQ(items.Row(proto::ITEM_CODE_SKILL_FULL)->itemvalue(), 3);
    EXPECT_EQ(items.Row(proto::ITEM_CODE_CAPSULE_DEL), nullptr);
}

TEST(AccountRoleTest, NobodySignedInHasNoLinkNoMainNetworkAndDropsTheSignal) {
    Account& nobody = NoAccount();
    EXPECT_FALSE(nobody.IsSnsLoggedIn(SnsType::ZINNET));
    EXPECT_FALSE(nobody.IsSnsLoggedIn(SnsType::FACEBOOK));
    EXPECT_EQ(nobody.MainSns(), std::nullopt);
    EXPECT_FALSE(nobody.IsHalvernLinked());
    EXPECT_FALSE(nobody.IsLegalRequestUser());
    EXPECT_EQ(nobody.EulaRegion(), EulaRegionType::General);
    EXPECT_EQ(nobody.AppVersion(), "");
    EXPECT_EQ(nobody.Language(), "");
    // There is nobody to hear the signal, so the call only has to return.
    nobody.SignalUpdateLinkSns();
}

TEST(AccountRoleTest, TheMainNetworkTestHoldsOnlyForThatNetwork) {
    RecordingAccount account;
    // While no main network is known the answer is false for both types, so an empty value is not
    // mistaken for one of them.
    for (const SnsType type : {SnsType::ZINNET, SnsType::FACEBOOK}) {
        EXPECT_FALSE(account.MainSnsIs(type)) << "no main network before the store";
    }
    account.mainSns = SnsType::FACEBOOK;
    EXPECT_TRUE(account.MainSnsIs(SnsType::FACEBOOK));
    EXPECT_FALSE(account.MainSnsIs(SnsType::ZINNET));
}

TEST(ShopDoorRoleTest, TheClosedShopHasNoBarAndAnswersNoneAtOnce) {
    ShopDoor& closed = NoShopDoor();
    // False tells the caller that no bar took the request.
    EXPECT_FALSE(closed.OpenFromBar(ShopType::Diamond));
    std::vector<POPUP_RESULT_ID> results;
    closed.Open(ShopType::Heart, [&results](POPUP_RESULT_ID r) { results.push_back(r); });
    EXPECT_THAT(results, ElementsAre(POPUP_RESULT_ID::NONE));
    // An empty callback has to be noticed and left uncalled.
    closed.Open(ShopType::Heart, {});
}

}  // namespace
}  // namespace tavor
