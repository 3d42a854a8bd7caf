/*
 * Opens the built-in stage-ready popup by name and checks that it arrives complete. The fixture
 * registers the templates on the popup fixture's engine, and the test then opens the popup with an
 * event stage's map and runs a few frames. It goes on to read the fields, the item slots made at
 * run time and the hooks still unfilled. Last, it clicks the exit button and expects the popup to
 * be gone.
 */
#include "client/stage/StageReadyPopupTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "popups/stage/ready/PopupStageReady.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class StageReadyPopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterStageReadyPopupTemplates(engine().resources());
    }
    // The smallest map the popup needs here: an id to recognise it by and a type.
    static MapInfo EventStage() {
        MapInfo map;
        map.id = "5-1-0";
        map.mapType = proto::GAME_MAP_TYPE_EVENT_STAGE;
        return map;
    }
};

TEST_F(StageReadyPopupTemplatesTest, OpensByNameWithEveryFieldWired) {
    ASSERT_TRUE(engine().resources().HasTemplate(kPopupStageReadyTemplate));
    stack->Open("PopupStageReady", PopupStageReady::Args{nullptr, nullptr, EventStage()}, {}, true,
                POPUP_DEPTH::DEFAULT);
    Frame(3);
    auto* popup = Active<PopupStageReady>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());
    // GetMapInfo is dereferenced on the next line, so an unset map must stop the test.
    ASSERT_TRUE(popup->GetMapInfo());
    EXPECT_EQ(popup->GetMapInfo()->id, "5-1-0");

    EXPECT_NE(popup->exitButton.Get(), nullptr);
    EXPECT_NE(popup->imgBackground.Get(), nullptr);
    for (const auto* holder : {&popup->titleHolder, &popup->missionHolder, &popup->startButtonHolder,
                               &popup->boxIconHolder, &popup->characterHolder, &popup->objUseHeart,
                               &popup->objHeartTrail, &popup->objCharacterEffect})
        EXPECT_NE(holder->Get(), nullptr);
    EXPECT_NE(popup->textMainCharacterRank.Get(), nullptr);
    EXPECT_NE(popup->btnMainCharacter.Get(), nullptr);
    EXPECT_NE(popup->textItemDesc.Get(), nullptr);
    for (const auto& position : popup->subCharacterPositions) EXPECT_NE(position.Get(), nullptr);

    // Four slots made from the template under the row, each bound and
    // locked while the stage offers nothing.
    EXPECT_EQ(popup->itemSlotRow->transform().childCount(), PopupStageReady::ITEM_SLOT_MAX_COUNT);
    for (const auto& ref : popup->GetItemSlot()) {
        PuxsGameItemSlot* slot = ref.Get();
        ASSERT_NE(slot, nullptr);
        // Each slot has to point back at this popup and not at the template it was copied from.
        EXPECT_EQ(slot->stageReady, popup);
        EXPECT_TRUE(slot->objLockItem->activeSelf());
        EXPECT_NE(slot->btnItemSlot.Get(), nullptr);
    }

    // Every hook is filled; only the stores are missing without a root.
    RequiredHooks hooks("PopupStageReady");
    popup->DeclareRequired(hooks);
    std::vector<std::string> missing = hooks.Missing();
    // Sorted so that the comparison does not depend on the order in which hooks are declared. The
    // slots' own need shows up under the "slot." prefix.
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"master", "myInfo", "playInfo", "slot.playInfo"}));

    popup->exitButton->Click();
    Frame(2);
    EXPECT_EQ(Active<PopupStageReady>(), nullptr);
}

}  // namespace
}  // namespace tavor::test
