// The reward popups' built-in templates: each popup opens by name through
// the popup stack with its fields wired, and acts on its arguments with the
// services it was given (or, through the root's registration without a
// root, shows without crediting).
#include "client/lobby/RewardPopupTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "characters/scout/reward/RewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/rewards/PopupCrosswayReward.h"
#include "popups/rewards/PopupHiddenStageClearReward.h"
#include "popups/rewards/PopupKeyboxReward.h"
#include "popups/rewards/PopupOpenNotices.h"
#include "popups/rewards/PopupQuestionBoxReward.h"
#include "popups/rewards/RewardPopupFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Opens each reward popup by its name and checks its wiring, its texts and what it adds to the
// player's coins. SetUp registers the templates with the fixture's services, OpenByName opens a
// popup and runs one frame, and CloseTop clicks it away so the next one starts on an empty top.
// The player starts with 100 coins, and the coin checks build on that number. The last test
// registers again without services to show the popups that credit nothing.
class RewardPopupTemplatesTest : public RewardPopupFixture {
protected:
    void SetUp() override {
        RewardPopupFixture::SetUp();
        RegisterRewardPopupTemplates(engine().resources(), [this] { return Services(); });
    }

    // Opens by name, runs a frame; the popup shown, or null.
    template <class T>
    T* OpenByName(PopupParam param = {}) {
        // The name comes from the type, so a template registered under another name shows up here
        // as null. The cast also gives null if the name leads to a popup of another type.
        stack->Open(PopupNameOf<T>(), std::move(param));
        Frame();
        return dynamic_cast<T*>(stack->GetActivePopup(PopupNameOf<T>()));
    }
    // Closes the top popup through its OK or exit button.
    void CloseTop(PopupBase& popup) {
        // The name is copied before the click because the popup may be gone after the next frame;
        // from there on only the copy is used.
        const std::string name = popup.PopupName();
        // Some popups have no OK button, and their exit button is taken instead. A popup with
        // neither fails the test.
        engine::Button* button = popup.okButton ? popup.okButton.Get() : popup.exitButton.Get();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->Click());
        Frame();
        EXPECT_EQ(stack->GetActivePopup(name), nullptr) << name;
    }
};

TEST_F(RewardPopupTemplatesTest, EveryTemplateIsRegisteredUnderItsPopupName) {
    for (const std::string name :
         {"PopupCrosswayReward", "PopupOpenCrossway", "PopupOpenHidden", "PopupChapterClearRewardCharacter",
          "PopupChapterClearRewardItem", "PopupChapterClearRewardTooltip", "PopupHiddenStageClearReward",
          "PopupQuestionBoxReward", "PopupKeyboxReward"}) {
        // The folder prefix is part of the key: the stack finds built-in templates below it, not
        // by the bare name.
        EXPECT_TRUE(engine().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + name)) << name;
    }
}

TEST_F(RewardPopupTemplatesTest, TheCrosswayBoxOpensWithItsRewards) {
    // Two rewards go into a box with six places, so the template brings six containers and six
    // item views whatever the number of rewards.
    auto* popup = OpenByName<PopupCrosswayReward>(
        PopupParam(PopupCrosswayReward::Args{{Reward(proto::ITEM_TYPE_COIN, 0, 30), Reward(proto::ITEM_TYPE_COIN, 0, 5)}}));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->boxContainers.size(), 6u);
    ASSERT_EQ(popup->ItemViews().size(), 6u);
    ASSERT_NE(popup->boxAnimation, nullptr);
    EXPECT_TRUE(popup->boxAnimation->IsPlaying(PopupCrosswayReward::kBoxAnimationState));
    // The contents are checked only after the box animation has had 26 more frames to run.
    Frame(26);
    EXPECT_TRUE(popup->boxContainers[1]->activeSelf());
    // An item view is put under the second child of its container, so the container's child order
    // in the template is part of the contract.
    EXPECT_EQ(popup->ItemViews()[1]->transform().parent(), popup->boxContainers[1]->transform().GetChild(1));
    EXPECT_EQ(popup->ItemViews()[0]->countText->text, "X30");
    // Both rewards are credited: 100 + 30 + 5 = 135.
    EXPECT_EQ(my->coins.Value(), 135);
    CloseTop(*popup);
}

TEST_F(RewardPopupTemplatesTest, TheNoticesOpenAndClose) {
    auto* crossway = OpenByName<PopupOpenCrossway>();
    ASSERT_NE(crossway, nullptr);
    CloseTop(*crossway);
    auto* hidden = OpenByName<PopupOpenHidden>();
    ASSERT_NE(hidden, nullptr);
    CloseTop(*hidden);
}

TEST_F(RewardPopupTemplatesTest, TheChapterClearPopupsShowTheirRewards) {
    PopupChapterClearRewardCharacter::Args character;
    // Character 2 with an amount of 1 shows as rank 1 with an empty gauge.
    character.Reward = Reward(proto::ITEM_TYPE_CHARACTER, 2, 1);
    auto* first = OpenByName<PopupChapterClearRewardCharacter>(PopupParam(character));
    ASSERT_NE(first, nullptr);
    // The field has a more general type than the view under test, so the cast proves that the
    // template built a RewardCharacter.
    auto* view = dynamic_cast<RewardCharacter*>(first->rewardCharacter);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(first->descText, nullptr);
    EXPECT_EQ(view->Record().code, static_cast<proto::CharacterCode>(2));
    EXPECT_EQ(view->textRankValue->text, "1");
    EXPECT_FLOAT_EQ(view->imgRankGauge->fillAmount(), 0.0f);
    CloseTop(*first);

    auto* item = OpenByName<PopupChapterClearRewardItem>(
        PopupParam(PopupChapterClearRewardItem::Args{Reward(proto::ITEM_TYPE_HEART, 1, 3600)}));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->itemIcon, nullptr);
    ASSERT_NE(item->heartTimeHolder, nullptr);
    EXPECT_EQ(item->countText->text, "x1");
    EXPECT_EQ(item->descText->text, "Stage_Chapter_Clear");
    CloseTop(*item);
}

TEST_F(RewardPopupTemplatesTest, TheTooltipShowsUndimmedAndClosesByItsTimer) {
    // Opened on the stack directly, because OpenByName has no way to pass the last argument, which
    // is false here to open the tip without dimming.
    stack->Open(PopupNameOf<PopupChapterClearRewardTooltip>(),
                PopupParam(PopupChapterClearRewardTooltip::Args{{5, 6, 0}, MS_FILE_TYPE::Tutorial_Explain, "Tip", 1.0f}),
                {}, false);
    Frame();
    auto* tip = stack->GetActivePopup<PopupChapterClearRewardTooltip>();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->contents, nullptr);
    EXPECT_EQ(tip->messageText->text, "Tip");
    EXPECT_FLOAT_EQ(tip->contents->position().x, 5.0f);
    // Nothing is clicked: the duration of 1.0 in the arguments has to run out within these 12
    // frames and close the tip.
    Frame(12);
    EXPECT_EQ(stack->GetActivePopup<PopupChapterClearRewardTooltip>(), nullptr);
}

TEST_F(RewardPopupTemplatesTest, TheStageResultPopupsTakeTheStageArguments) {
    PopupHiddenStageClearRewardArgs hiddenArgs;
    hiddenArgs.RewardItems = {Reward(proto::ITEM_TYPE_CHARACTER, 3, 1), Reward(proto::ITEM_TYPE_COIN, 0, 9)};
    hiddenArgs.worldNumber = 2;
    auto* hidden = OpenByName<PopupHiddenStageClearReward>(PopupParam(hiddenArgs));
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->Icons().size(), 2u);
    // The first icon is an instance of the character template, the second an item icon with a
    // quantity, so the popup picks the icon by item type and keeps the order of the rewards.
    EXPECT_EQ(hidden->Icons()[0]->gameObject().name(), "CharacterIcon(Clone)");
    EXPECT_EQ(hidden->Icons()[1]->quantityText->text, "x9");
    // This popup only shows its rewards: the 9 coins are on the screen, but the balance stays at
    // 100.
    EXPECT_EQ(my->coins.Value(), 100);
    CloseTop(*hidden);

    auto* box = OpenByName<PopupQuestionBoxReward>(PopupParam(PopupQuestionBoxRewardArgs{Reward(proto::ITEM_TYPE_COIN, 0, 40)}));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->rewardItem, nullptr);
    ASSERT_NE(box->rewardItem->imgItem.Get(), nullptr);
    ASSERT_NE(box->rewardItem->heartTimeHodler.Get(), nullptr);
    EXPECT_EQ(box->rewardItem->textItemCount->text, "X40");
    // The question box does credit what it shows. The count starts from the untouched 100, so 40
    // more make 140.
    EXPECT_EQ(my->coins.Value(), 140);
    CloseTop(*box);
}

TEST_F(RewardPopupTemplatesTest, TheKeyBoxListsItsGroup) {
    proto::MasterDataRes part;
    for (int i = 1; i <= 3; ++i) {
        // The map key and the row's idx are the same number. Rows 1 and 2 are both coins with the
        // same least amount, and row 3 is a diamond.
        auto& row = (*part.mutable_rewardbasedata())[i];
        row.set_idx(i);
        row.set_rewardgroup(4);
        row.set_itemtype(i == 3 ? proto::ITEM_TYPE_DIAMOND : proto::ITEM_TYPE_COIN);
        row.set_amountmin(10);
    }
    // The rows have to be saved before the popup opens, and their group 4 is the one the arguments
    // ask for.
    master.SaveMaster(part);
    auto* popup = OpenByName<PopupKeyboxReward>(PopupParam(PopupKeyboxReward::Args{4}));
    ASSERT_NE(popup, nullptr);
    // Three rows give two cells, so the list does not show one cell for each row.
    ASSERT_EQ(popup->Cells().size(), 2u);
    EXPECT_EQ(popup->Cells()[0]->dropPercentText->text, "1%");
    EXPECT_EQ(popup->Cells()[1]->dropPercentText->text, "2%");
    EXPECT_TRUE(popup->Cells()[0]->divider->activeSelf());
    // The divider separates a cell from the one after it, so the last cell has none.
    EXPECT_FALSE(popup->Cells()[1]->divider->activeSelf());
    CloseTop(*popup);
}

TEST_F(RewardPopupTemplatesTest, WithoutARootThePopupsShowAndCreditNothing) {
    // Replaces the registration made in SetUp, so the popup opened next gets no fixture services.
    RegisterRewardPopupTemplates(engine().resources());
    auto* box = OpenByName<PopupQuestionBoxReward>(PopupParam(PopupQuestionBoxRewardArgs{Reward(proto::ITEM_TYPE_COIN, 0, 40)}));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rewardItem->textItemCount->text, "X40");
    // The same 40 coins that raise the balance to 140 with services leave it at 100 here, while
    // the text still shows X40.
    EXPECT_EQ(my->coins.Value(), 100);
    CloseTop(*box);
}

}  // namespace
}  // namespace tavor::test
