// The tooltip (moved to its position, closed without a result after its
// time, or kept open), the hidden-stage clear reward (icons per reward from
// the character or the item template, "x{0}" counts, the world's text, no
// credit), the question-box reward ("X{0}", the icon fitted to its width,
// the reward credited without the bar's refresh) and the key box's table
// (rows per distinct reward, counted and sorted).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/resources/SpriteResource.h"
#include "engine/ui/RectTransform.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/rewards/PopupHiddenStageClearReward.h"
#include "popups/rewards/PopupKeyboxReward.h"
#include "popups/rewards/PopupQuestionBoxReward.h"
#include "popups/rewards/RewardPopupFixture.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests four unrelated popups that share only this fixture, each registered with hand-built parts
// and opened on the popup stack. A frame after opening makes the popup active, and the test then
// reads its labels, icons and cells. Where a popup is opened again with other arguments, it is
// first closed by its button or its timer. Credits, bar calls, sounds and coins recorded by the
// fixture separate the popups that only display a reward from the one that also grants it.
class PopupRewardNoticesTest : public RewardPopupFixture {
protected:
    // The icon sources are static and would outlive the test, while one test installs a source
    // that holds a plain pointer to an engine component. They are reset before the base fixture
    // tears down its own state.
    void TearDown() override {
        UiResources::SetSources(nullptr, nullptr);
        RewardPopupFixture::TearDown();
    }

    // Makes an inactive template whose name matters: the popup's copies carry it with "(Clone)"
    // added, which lets a test see which template an icon came from.
    static HiddenStageClearRewardItem* IconTemplate(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
        go->SetActive(false);
        auto* item = go->AddComponent<HiddenStageClearRewardItem>();
        item->rewardImage = go->AddComponent<engine::Image>();
        item->quantityText = Label(*go, "Quantity");
        return item;
    }
    // Adds the given number of identical rows to a reward group. Rows differ only in their index,
    // and that repetition is what the key box counts.
    void AddRewardRows(std::int32_t group, proto::ItemType type, std::int32_t id, std::int32_t amount, int rows) {
        proto::MasterDataRes part;
        for (int i = 0; i < rows; ++i) {
            auto& row = (*part.mutable_rewardbasedata())[nextRewardIdx++];
            // The counter has already moved on in the line above, so subtracting 1 gives the row
            // the same index as its key.
            row.set_idx(nextRewardIdx - 1);
            row.set_rewardgroup(group);
            row.set_itemtype(type);
            row.set_rewardid(id);
            row.set_amountmin(amount);
        }
        master.SaveMaster(part);
    }

    // Runs on across calls within a test, so rows added later never take the key of earlier ones.
    std::int32_t nextRewardIdx = 1;
};

TEST_F(PopupRewardNoticesTest, TheTooltipMovesToItsPositionAndClosesAfterItsTime) {
    texts->AddText(MS_LANG_TYPE::Max, "Tutorial_Explain/Tooltip_Msg_StageReward", "A reward waits");
    RegisterPopup<PopupChapterClearRewardTooltip>({}, [](PopupChapterClearRewardTooltip& popup) {
        popup.contents = &engine::GameObject::Create("Contents", &popup.transform())->transform();
        popup.messageText = Label(popup.gameObject(), "Message");
    });
    std::vector<std::string> closes;
    // Tells a close that carries a return value from one that does not; closing by the timer must
    // be the second kind.
    auto record = [&closes](PopupHandle& handle) {
        closes.push_back(handle.ReturnValue.has_value() ? "with a value" : "no result");
    };
    PopupChapterClearRewardTooltip::Args args{{10, 118, 0}, MS_FILE_TYPE::Tutorial_Explain, "Tooltip_Msg_StageReward", 3.0f};
    // The last argument turns dimming off, which the handle's flag confirms below.
    stack->Open<PopupChapterClearRewardTooltip>(PopupParam(args), record, false);
    Frame();
    PopupChapterClearRewardTooltip* tip = Active<PopupChapterClearRewardTooltip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(stack->GetCurrentPopupHandle()->Dimmed);
    EXPECT_EQ(tip->messageText->text, "A reward waits");
    EXPECT_FLOAT_EQ(tip->contents->position().y, 118.0f);
    // At 0.1 s per frame this is about 2.8 s, just short of the 3 s limit; the four frames that
    // follow take it past.
    Frame(28);
    EXPECT_NE(Active<PopupChapterClearRewardTooltip>(), nullptr);
    Frame(4);
    EXPECT_EQ(Active<PopupChapterClearRewardTooltip>(), nullptr);
    EXPECT_THAT(closes, ElementsAre("no result"));

    // The same arguments are used again with only the time changed. After 100 frames, about 10 s,
    // the tooltip must still be open and the list of closes must still hold just the first one.
    args.AutoCloseTime = 0.0f;
    stack->Open<PopupChapterClearRewardTooltip>(PopupParam(args), record, false);
    Frame(100);
    EXPECT_NE(Active<PopupChapterClearRewardTooltip>(), nullptr) << "0 keeps it open";
    EXPECT_EQ(closes.size(), 1u);
}

// Covers the choice of template and the count text together, by joining each icon's object name
// with its quantity.
TEST_F(PopupRewardNoticesTest, TheHiddenStageRewardMakesOneIconPerRewardAndCreditsNothing) {
    texts->AddText(MS_LANG_TYPE::Max, "Scene_Lobby/Stage_SpecialStage_Clear", "World {0} hidden stage cleared");
    RegisterPopup<PopupHiddenStageClearReward>({"ok"}, [this](PopupHiddenStageClearReward& popup) {
        popup.iconHolder = &engine::GameObject::Create("Icons", &popup.transform())->transform();
        popup.characterTemplate = IconTemplate(popup.gameObject(), "CharacterIcon");
        popup.itemTemplate = IconTemplate(popup.gameObject(), "ItemIcon");
        popup.descText = Label(popup.gameObject(), "Desc");
        popup.SetServices(Services());
    });
    PopupHiddenStageClearReward::Args args;
    // Four kinds of entry: a character for the character template, then a heart with id 1, a plain
    // heart and coins for the item template. The heart with id 1 shows x1 in spite of its quantity
    // of 7200.
    args.RewardItems = {Reward(proto::ITEM_TYPE_CHARACTER, 3, 1), Reward(proto::ITEM_TYPE_HEART, 1, 7200),
                        Reward(proto::ITEM_TYPE_HEART, 0, 4), Reward(proto::ITEM_TYPE_COIN, 0, 500)};
    args.worldNumber = 4;
    stack->Open<PopupHiddenStageClearReward>(PopupParam(args));
    Frame();
    PopupHiddenStageClearReward* popup = Active<PopupHiddenStageClearReward>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Icons().size(), 4u);
    std::vector<std::string> shown;
    for (const auto& icon : popup->Icons()) {
        ASSERT_NE(icon.Get(), nullptr);
        EXPECT_EQ(icon->transform().parent(), popup->iconHolder);
        EXPECT_TRUE(icon->gameObject().activeSelf());
        shown.push_back(icon->gameObject().name() + " " + icon->quantityText->text);
    }
    EXPECT_THAT(shown, ElementsAre("CharacterIcon(Clone) x1", "ItemIcon(Clone) x1", "ItemIcon(Clone) x4",
                                   "ItemIcon(Clone) x500"));
    EXPECT_EQ(popup->descText->text, "World 4 hidden stage cleared");
    EXPECT_THAT(SoundLog(), ElementsAre("SOUND_COMMON.Get_item once"));
    // This popup only announces the rewards, so the credit log stays empty and the coins keep
    // their starting value of 100.
    EXPECT_THAT(credits, IsEmpty());
    EXPECT_EQ(my->coins.Value(), 100);
}

TEST_F(PopupRewardNoticesTest, TheQuestionBoxRewardFitsItsIconAndCreditsWithoutTheBarRefresh) {
    engine::GameObject* resources = engine::Engine::Instance().CreateObject("Sprites");
    auto* sprites = resources->AddComponent<SpriteResource>();
    // The list is indexed by item type, so it must be long enough for the coin's entry before that
    // is assigned.
    sprites->goodsIcon.resize(8);
    // The sprite is twice as wide as it is high, so fitting it to the icon has to change the
    // height. A square sprite would leave the 80 by 80 icon as it was and prove nothing.
    sprites->goodsIcon[proto::ITEM_TYPE_COIN] = engine::Sprite::Create("coin", {}, engine::Rect(0, 0, 200, 100));
    UiResources::SetSources([sprites] { return sprites; }, nullptr);
    RegisterPopup<PopupQuestionBoxReward>({"ok"}, [this](PopupQuestionBoxReward& popup) {
        engine::GameObject* item = engine::GameObject::Create("Item", &popup.transform());
        popup.rewardItem = item->AddComponent<GameQuestionBoxRewardItem>();
        engine::GameObject* icon = engine::GameObject::Create("Icon", &item->transform());
        icon->AddComponent<engine::RectTransform>()->sizeDelta = {80, 80};
        popup.rewardItem->imgItem = icon->AddComponent<engine::Image>();
        popup.rewardItem->textItemCount = Label(*item, "Count");
        popup.SetServices(Services());
    });
    stack->Open<PopupQuestionBoxReward>(PopupParam(PopupQuestionBoxRewardArgs{Reward(proto::ITEM_TYPE_COIN, 0, 70)}));
    Frame();
    PopupQuestionBoxReward* popup = Active<PopupQuestionBoxReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardItem->textItemCount->text, "X70");
    // The width of 200 identifies the sprite as the coin icon installed above.
    EXPECT_EQ(popup->rewardItem->imgItem->sprite.rect().width, 200.0f);
    const auto* rect = popup->rewardItem->imgItem->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 80.0f);
    // The width stays 80 and the height follows the sprite's proportions: 80 * 100 / 200 = 40.
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 40.0f);
    EXPECT_THAT(SoundLog(), ElementsAre("SOUND_GAME_PUXS.Result_QuestionBox_Reward once"));
    EXPECT_THAT(credits, ElementsAre(ElementsAre("1:0x70")));
    EXPECT_EQ(my->coins.Value(), 170);
    // The coins are credited, 100 + 70 = 170, but the bar call is logged as kept, where the
    // crossway box logs its own as now.
    EXPECT_THAT(barCalls, ElementsAre("coin 70 kept"));

    popup->okButton->Click();
    Frame();
    // The first popup was closed by its button, so this opens a new one; the heart with id 1 again
    // counts as one.
    stack->Open<PopupQuestionBoxReward>(PopupParam(PopupQuestionBoxRewardArgs{Reward(proto::ITEM_TYPE_HEART, 1, 3600)}));
    Frame();
    popup = Active<PopupQuestionBoxReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardItem->textItemCount->text, "X1");
}

TEST_F(PopupRewardNoticesTest, TheKeyBoxListsEachRewardOnceByItsRowCount) {
    // Two coin entries with amounts 100 and 50 count as different rewards, so group 7 yields five
    // cells from its 40 rows. The percentage is the row count itself: 20 rows show 20% and 5 rows
    // show 5%, without dividing by the 40.
    AddRewardRows(7, proto::ITEM_TYPE_COIN, 0, 100, 20);
    AddRewardRows(7, proto::ITEM_TYPE_CHARACTER, 2, 1, 5);
    AddRewardRows(7, proto::ITEM_TYPE_GAME_ITEM, 11002, 1, 5);
    AddRewardRows(7, proto::ITEM_TYPE_GAME_ITEM, 11001, 1, 5);
    AddRewardRows(7, proto::ITEM_TYPE_COIN, 0, 50, 5);
    // Rows of another group, which must not appear in the list for group 7.
    AddRewardRows(8, proto::ITEM_TYPE_DIAMOND, 0, 1, 3);
    RegisterPopup<PopupKeyboxReward>({"exit"}, [this](PopupKeyboxReward& popup) {
        popup.listContent = &engine::GameObject::Create("Content", &popup.transform())->transform();
        engine::GameObject* cell = engine::GameObject::Create("Cell", &popup.transform());
        // The cell template is inactive, like the other templates, and the popup fills the list
        // content with copies of it.
        cell->SetActive(false);
        auto* view = cell->AddComponent<KeyboxRewardSlotView>();
        view->itemNameText = Label(*cell, "Name");
        view->dropPercentText = Label(*cell, "Percent");
        view->dropQuantityText = Label(*cell, "Quantity");
        view->divider = engine::GameObject::Create("Divider", &cell->transform());
        popup.cellTemplate = view;
        popup.SetServices(Services());
    });
    stack->Open<PopupKeyboxReward>(PopupParam(PopupKeyboxReward::Args{7}));
    Frame();
    PopupKeyboxReward* popup = Active<PopupKeyboxReward>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetNumberOfCells(), 5);
    EXPECT_EQ(popup->GetCellViewSize(0), 155.0f);
    std::vector<std::string> rows;
    for (const auto& cell : popup->Cells()) {
        ASSERT_NE(cell.Get(), nullptr);
        EXPECT_EQ(cell->transform().parent(), popup->listContent);
        // Appends a bar when the cell's divider is on, so the comparison also shows that each row
        // but the last has one.
        rows.push_back(cell->itemNameText->text + " " + cell->dropQuantityText->text + " " +
                       cell->dropPercentText->text + (cell->divider->activeSelf() ? " |" : ""));
    }
    // Share ascending, then item type descending, then reward id ascending.
    EXPECT_THAT(rows, ElementsAre("CHARACTER_CODE_DR_02 X 1 5% |", "ITEM_CODE_SHELL X 1 5% |",
                                  "ITEM_CODE_MUSHROOM X 1 5% |", "ITEM_TYPE_COIN X 50 5% |",
                                  "ITEM_TYPE_COIN X 100 20%"));

    popup->exitButton->Click();
    Frame();
    // Group 99 has no rows. The popup must still open, with zero cells.
    stack->Open<PopupKeyboxReward>(PopupParam(PopupKeyboxReward::Args{99}));
    Frame();
    popup = Active<PopupKeyboxReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetNumberOfCells(), 0);
    EXPECT_THAT(popup->Cells(), IsEmpty());
}

}  // namespace
}  // namespace tavor::test
