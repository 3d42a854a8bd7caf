// The chapter-clear rewards. The character popup shows the character as the
// reward leaves it (rank 1 when new or on a tutorial, the gauge raised and at
// most one rank step otherwise, a mail's character as given) and reports it;
// the item popup shows hearts with "x{0}" and others with "X{0}", credits
// the reward unless the inventory would overflow, and reports it. Both
// describe the clear by whether the highest stage ends its world.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/RewardPopupFixture.h"
#include "rules/map/MapInfo.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks two popups by calling OnShow on them directly, with no popup stack and no frames in
// between. A test first sets the player's state, then builds a popup through one of the Make
// helpers, which wire its labels and icons by hand and hand over the fixture's services. It then
// reads back three things: what the popup displays, what changed in the player's data, and which
// lines reached the shared analytics log. The player, the master data and the logs belong to the
// fixture and last for a whole test, so values add up across several popups within one test.
class PopupChapterClearRewardTest : public RewardPopupFixture {
protected:
    void SetUp() override {
        RewardPopupFixture::SetUp();
        // The two formats start differently, so a description shows which of them the popup chose
        // as well as which name it filled in.
        texts->AddText(MS_LANG_TYPE::Max, "Scene_Lobby/Stage_Chapter_Clear", "Chapter done: {0}");
        texts->AddText(MS_LANG_TYPE::Max, "Scene_Lobby/Stage_World_Clear", "World done: {0}");
        texts->AddText(MS_LANG_TYPE::Max, "Glossary_Characters/CHARACTER_CODE_DR_02", "Doctor Two");
        texts->AddText(MS_LANG_TYPE::Max, "Glossary_ItemName/ITEM_CODE_MUSHROOM", "Mushroom");
        texts->AddText(MS_LANG_TYPE::Max, "Glossary_ItemName/ITEM_TYPE_HEART", "Heart");
    }

    // Builds the popup with its parts attached and also stores the character view in the fixture.
    // Each call replaces that pointer, so a test must read the view before it makes another popup.
    PopupChapterClearRewardCharacter* MakeCharacterPopup() {
        engine::GameObject* go = engine::Engine::Instance().CreateObject("PopupChapterClearRewardCharacter");
        auto* popup = go->AddComponent<PopupChapterClearRewardCharacter>();
        engine::GameObject* shown = engine::GameObject::Create("Character", &go->transform());
        view = shown->AddComponent<RewardCharacterView>();
        view->rankText = Label(*shown, "Rank");
        view->newMark = engine::GameObject::Create("New", &shown->transform());
        popup->rewardCharacter = view;
        popup->descText = Label(*go, "Desc");
        popup->SetServices(Services());
        return popup;
    }
    // Wires the icon and both labels before the services, so the popup is complete by the time a
    // test calls OnShow.
    PopupChapterClearRewardItem* MakeItemPopup() {
        engine::GameObject* go = engine::Engine::Instance().CreateObject("PopupChapterClearRewardItem");
        auto* popup = go->AddComponent<PopupChapterClearRewardItem>();
        popup->itemIcon = engine::GameObject::Create("Icon", &go->transform())->AddComponent<engine::Image>();
        popup->countText = Label(*go, "Count");
        popup->descText = Label(*go, "Desc");
        popup->SetServices(Services());
        return popup;
    }
    // The highest stage "1-20-0", on a map that does or does not end its world.
    void SetHighestStage(proto::WorldRelationType relation) {
        // The reader ignores the bytes it is given and returns this one map, so the content of the
        // row saved below has no effect on the relation type. The lambda holds the shared pointer
        // by value, which keeps the map alive after this method returns.
        auto map = std::make_shared<MapInfo>();
        map->id = "1-20-0";
        map->mainIndex = 20;
        map->worldRelationType = relation;
        master.SetStageMapReader([map](std::span<const std::uint8_t>) -> std::shared_ptr<const MapInfo> { return map; });
        proto::MasterDataRes part;
        (*part.mutable_mapbasedata())["1-20-0"].set_mapdata("1-20-0");
        master.SaveMaster(part);
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        // The stage must carry the same id as the saved map row, since the id is what ties the
        // player's highest stage to the map and its relation type.
        stage->stage.set_mapid("1-20-0");
        stage->mainIndex = 20;
        my->singleGameInfo.highestStage = stage;
    }

    RewardCharacterView* view = nullptr;
};

// One row of the table test: the player's state before, the reward with its flags, and what the
// popup must display and report. Rows are filled by position, so a new field in the middle shifts
// all the values after it.
struct CharacterCase {
    const char* name;
    // The player's entry for doctor 2 before: rank 0 = not owned.
    std::int32_t ownedRank;
    // Gauge held before the reward. The reward's quantity is added to it, except where the
    // character starts afresh at rank 1 or comes from a mail.
    std::int32_t ownedGauge;
    std::int32_t quantity;
    bool isTutorial;
    bool isMail;
    RewardCharacterRecord expected;
    // Whether the new mark is on. It follows ownership and not the displayed rank: the tutorial
    // row displays rank 1 for a character already owned at rank 3 and still expects no mark.
    bool isNew;
    // False in the tutorial and mail rows, where the description label is switched off.
    bool descShown;
    // The complete log for one showing, in order, ending with the flush.
    std::vector<std::string> analytics;
};

TEST_F(PopupChapterClearRewardTest, TheCharacterShowsAsTheRewardLeavesIt) {
    // This character is passed in every row, but only the owned mail row may display it. Its rank
    // 3, gauge 1 and rare costume differ from what the other rows expect, so a popup that used it
    // without the mail flag would fail there.
    proto::CharacterData mailed;
    mailed.set_charactercode(proto::CHARACTER_CODE_DR_02);
    mailed.set_rank(3);
    mailed.set_rankupgauge(1);
    mailed.set_charactercostumetype(proto::COSTUME_TYPE_RARE);
    const auto dr2 = proto::CHARACTER_CODE_DR_02;
    // A step from rank 1 costs 2 gauge here. Gauge 1 plus 1 gives 2, so rank 2 with 0 left; 1 plus
    // 4 gives 5, so rank 2 with 3 left, although 3 would pay for another step at that price; 0
    // plus 1 stays at rank 1. At rank 5 the gauge simply grows to 3. An unowned mail character
    // starts at rank 1 with gauge 0, not at the mailed rank 3. The first number in the character
    // log line is 0 where the character starts afresh and 1 elsewhere.
    const std::vector<CharacterCase> cases = {
        {"new", 0, 0, 1, false, false, {dr2, 1, 0, proto::COSTUME_TYPE_NONE, true, false}, true, true,
         {"character 0 0 2", "user 2 rank 1", "flush"}},
        {"gauge reaches the master gauge", 1, 1, 1, false, false, {dr2, 2, 0, proto::COSTUME_TYPE_NONE, true, false},
         false, true, {"character 1 0 2", "user 2 rank 2", "flush"}},
        {"one step at most, remainder kept", 1, 1, 4, false, false,
         {dr2, 2, 3, proto::COSTUME_TYPE_NONE, true, false}, false, true,
         {"character 1 0 2", "user 2 rank 2", "flush"}},
        {"below the gauge", 1, 0, 1, false, false, {dr2, 1, 1, proto::COSTUME_TYPE_NONE, true, false}, false, true,
         {"character 1 0 2", "user 2 rank 1", "flush"}},
        {"last rank has no step", 5, 0, 3, false, false, {dr2, 5, 3, proto::COSTUME_TYPE_NONE, true, false}, false,
         true, {"character 1 0 2", "user 2 rank 5", "flush"}},
        {"tutorial", 3, 1, 1, true, false, {dr2, 1, 0, proto::COSTUME_TYPE_NONE, true, false}, false, false,
         {"character 0 0 2", "user 2 rank 1", "flush"}},
        {"mail, owned", 2, 0, 1, false, true, {dr2, 3, 1, proto::COSTUME_TYPE_RARE, true, false}, false, false,
         {"character 1 4 2", "user 2 rank 3", "flush"}},
        {"mail, new", 0, 0, 1, false, true, {dr2, 1, 0, proto::COSTUME_TYPE_NONE, true, false}, true, false,
         {"character 0 0 2", "user 2 rank 1", "flush"}},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all rows, so it is emptied here to let the comparison below cover
        // this row alone.
        analytics.clear();
        // Overwrites the entry left by the previous row. This has to happen before OnShow, which
        // works out the displayed rank from it.
        my->SetCharacterProgress(dr2, c.ownedRank, c.ownedGauge, proto::COSTUME_TYPE_NONE);
        PopupChapterClearRewardCharacter* popup = MakeCharacterPopup();
        PopupChapterClearRewardCharacter::Args args;
        args.Reward = Reward(proto::ITEM_TYPE_CHARACTER, dr2, c.quantity);
        args.Character = mailed;
        args.IsTutorial = c.isTutorial;
        args.IsMail = c.isMail;
        popup->OnShow(PopupParam(args));
        EXPECT_TRUE(view->Got());
        EXPECT_EQ(view->Record(), c.expected);
        EXPECT_EQ(view->rankText->text, std::to_string(c.expected.rank));
        EXPECT_EQ(view->newMark->activeSelf(), c.isNew);
        // The label's whole object is switched off, so its text is compared only in rows that show
        // it.
        EXPECT_EQ(popup->descText->gameObject().activeSelf(), c.descShown);
        if (c.descShown) {
            EXPECT_EQ(popup->descText->text, "Chapter done: Doctor Two");
        }
        EXPECT_EQ(analytics, c.analytics);
        // Showing does not credit: the entry is as it was.
        EXPECT_EQ(my->GetCharacterRank(dr2), c.ownedRank);
    }
}

TEST_F(PopupChapterClearRewardTest, TheCharacterPopupRunsItsActionFirstAndIgnoresOtherRewards) {
    PopupChapterClearRewardCharacter* popup = MakeCharacterPopup();
    std::vector<std::string> order;
    PopupChapterClearRewardCharacter::Args args;
    args.Reward = Reward(proto::ITEM_TYPE_COIN, 0, 100);
    // Records the log size at the moment the action runs. The lambda writes to a local by
    // reference, so that local has to outlive the OnShow calls.
    args.Action = [this, &order] { order.push_back("action, analytics " + std::to_string(analytics.size())); };
    popup->OnShow(PopupParam(args));
    EXPECT_THAT(order, ElementsAre("action, analytics 0"));
    // A coin reward still runs the action but leaves the view without a record and the log empty.
    EXPECT_FALSE(view->Got());
    EXPECT_THAT(analytics, IsEmpty());

    // An assistant (code 36 and up) is no main character.
    args.Reward = Reward(proto::ITEM_TYPE_CHARACTER, 36, 1);
    // The same popup is shown a second time, so the view goes from no record to holding one.
    popup->OnShow(PopupParam(args));
    EXPECT_TRUE(view->Got());
    EXPECT_FALSE(view->Record().isMain);
}

// Shows one popup twice with a different highest stage each time, which also proves that the
// description is built anew on every showing. The game item is named by its code, the heart by its
// type.
TEST_F(PopupChapterClearRewardTest, TheDescriptionNamesTheWorldClearOnTheLastMapOfAWorld) {
    SetHighestStage(proto::WORLD_RELATION_TYPE_LAST_WORLD);
    PopupChapterClearRewardItem* popup = MakeItemPopup();
    popup->OnShow(PopupParam(PopupChapterClearRewardItem::Args{Reward(proto::ITEM_TYPE_GAME_ITEM, 11002, 1)}));
    EXPECT_EQ(popup->descText->text, "World done: Mushroom");

    SetHighestStage(proto::WORLD_RELATION_TYPE_LAST_CHAPTER);
    popup->OnShow(PopupParam(PopupChapterClearRewardItem::Args{Reward(proto::ITEM_TYPE_HEART, 0, 1)}));
    EXPECT_EQ(popup->descText->text, "Chapter done: Heart");
}

TEST_F(PopupChapterClearRewardTest, TheItemShowsItsCountCreditsAndReports) {
    struct Case {
        proto::RewardData reward;
        const char* count;
    };
    // The heart with id 1 and quantity 3600 displays 1, not its quantity. The coin and the game
    // item display their quantity with the capital X.
    const std::vector<Case> cases = {
        {Reward(proto::ITEM_TYPE_HEART, 0, 5), "x5"},
        {Reward(proto::ITEM_TYPE_HEART, 1, 3600), "x1"},
        {Reward(proto::ITEM_TYPE_COIN, 0, 30), "X30"},
        {Reward(proto::ITEM_TYPE_GAME_ITEM, 11002, 3), "X3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PopupChapterClearRewardItem* popup = MakeItemPopup();
        popup->OnShow(PopupParam(PopupChapterClearRewardItem::Args{c.reward}));
        EXPECT_EQ(popup->countText->text, c.count);
    }
    EXPECT_THAT(SoundLog(), ElementsAre("SOUND_COMMON.Get_item once", "SOUND_COMMON.Get_item once",
                                    "SOUND_COMMON.Get_item once", "SOUND_COMMON.Get_item once"));
    // The player starts with 100 coins, and the one coin reward adds 30.
    EXPECT_EQ(my->coins.Value(), 130);
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 3);
    // Each reward logs an item line and then a flush, so the two hearts fill entries 0 to 3 and
    // the coin has 4 and 5.
    EXPECT_EQ(analytics[4], "item 1:0x30 2 2");
    EXPECT_EQ(analytics[5], "flush");
}

TEST_F(PopupChapterClearRewardTest, AnItemThatWouldOverfillTheInventoryIsShownButNotCredited) {
    proto::ItemData held;
    held.set_itemid(proto::ITEM_CODE_MUSHROOM);
    held.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    // 98 held plus 2 rewarded makes 100, which is over the limit. The reward is refused whole,
    // with no partial filling, so the quantity stays at 98.
    held.set_quantity(98);
    my->AddItem(proto::ITEM_CODE_MUSHROOM, held);
    PopupChapterClearRewardItem* popup = MakeItemPopup();
    popup->OnShow(PopupParam(PopupChapterClearRewardItem::Args{Reward(proto::ITEM_TYPE_GAME_ITEM, 11002, 2)}));
    EXPECT_EQ(popup->countText->text, "X2");
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 98);
    // The report goes out even though nothing was credited, and it carries the full reward
    // quantity.
    EXPECT_THAT(analytics, ElementsAre("item 4:11002x2 2 2", "flush"));
}

TEST_F(PopupChapterClearRewardTest, TheItemPopupShowsNothingAboveGameItems) {
    PopupChapterClearRewardItem* popup = MakeItemPopup();
    // A marker text: if it is still there after both showings, the popup never wrote to the label.
    popup->countText->text = "before";
    for (const proto::ItemType type : {proto::ITEM_TYPE_CHARACTER, proto::ITEM_TYPE_GAME_ITEM_PIECE}) {
        popup->OnShow(PopupParam(PopupChapterClearRewardItem::Args{Reward(type, 1, 1)}));
    }
    EXPECT_EQ(popup->countText->text, "before");
    EXPECT_THAT(SoundLog(), IsEmpty());
    EXPECT_THAT(analytics, IsEmpty());
    // The character reward must not have been granted as a side effect either.
    EXPECT_EQ(my->GetCharacterRank(proto::CHARACTER_CODE_DR_01), 0);
}

}  // namespace
}  // namespace tavor::test
