/*
 * Checks stateless UI helpers for codes, angles and vectors, then child removal on a live engine,
 * then popup naming and opening through the popup stack. Names depend on the map type, and for
 * event worlds also on the installed world id. The last test opens and closes a notice by passing
 * the same map twice, so both calls must arrive at the same name.
 */
#include "ui/util/UIUtilities.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "ui/popup/PopupFixture.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor::test {
namespace {

TEST(UIUtilitiesTest, ItemCodesAnglesAndVectors) {
    EXPECT_EQ(ItemInfo::ConvertToItemCode(11003), proto::ITEM_CODE_TIMEPLUS);
    EXPECT_EQ(ItemInfo::ConvertToItemCode(10500), proto::ITEM_CODE_NONE);
    EXPECT_EQ(MathExtensions::ToSignedAngle(270.0f), -90.0f);
    // A half turn stays at +180 instead of flipping to -180, so the upper end of the signed range
    // is inclusive. 270 lies past it and becomes 270 - 360 = -90.
    EXPECT_EQ(MathExtensions::ToSignedAngle(180.0f), 180.0f);
    EXPECT_EQ(MathExtensions::ToUnsignedAngle(-90.0f), 270.0f);
    EXPECT_EQ(MathExtensions::ToUnsignedAngle(0.0f), 0.0f);
    const engine::Vector3 inverse = MathUtils::InverseVector({2.0f, -4.0f, 0.5f});
    EXPECT_FLOAT_EQ(inverse.x, 0.5f);
    EXPECT_FLOAT_EQ(inverse.y, -0.25f);
    EXPECT_FLOAT_EQ(inverse.z, 2.0f);
}

TEST(UIUtilitiesTest, DestroyAllChildrenEmptiesTheTransformAtOnce) {
    engine::Engine::ResetForTests();
    auto* parent = engine::GameObject::Create("Parent");
    for (const char* name : {"a", "b", "c"}) engine::GameObject::Create(name, &parent->transform());
    // Taken before the removal, because the transform can no longer lead to the child afterwards.
    const engine::Ref<engine::GameObject> first(&parent->transform().GetChild(0)->gameObject());
    UIHelper::DestroyAllChildren(parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 0);
    // The child count drops before a frame has run, but the object itself is checked as gone after
    // one.
    engine::Engine::Instance().RunFrames(1);
    EXPECT_FALSE(first);
    engine::Engine::ResetForTests();
}

class GamePopupHelperTest : public PopupFixture {};

TEST_F(GamePopupHelperTest, WorldSpecificNames) {
    auto world = GamePopupHelper::worldId.Install([] { return std::string("AstrineEventWorld"); });
    MapInfo stage;
    stage.mapType = proto::GAME_MAP_TYPE_STAGE;
    MapInfo eventWorld;
    eventWorld.mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
    MapInfo bonus;
    bonus.mapType = proto::GAME_MAP_TYPE_BONUS_STAGE;
    EXPECT_EQ(GamePopupHelper::ClearPopupName(stage), "PopupGameResultClear");
    EXPECT_EQ(GamePopupHelper::ClearPopupName(eventWorld), "PopupGameResultClear_AstrineEventWorld");
    // A bonus stage has its own clear popup, yet its continue popup uses the plain name.
    EXPECT_EQ(GamePopupHelper::ClearPopupName(bonus), "PopupGameResultClear_BonusStage");
    EXPECT_EQ(GamePopupHelper::ContinuePopupName(eventWorld), "PopupGameResultContinue_AstrineEventWorld");
    EXPECT_EQ(GamePopupHelper::ContinuePopupName(bonus), "PopupGameResultContinue");
    EXPECT_EQ(GamePopupHelper::PauseMenuName(eventWorld), "PopupPauseMenu_AstrineEventWorld");
    EXPECT_EQ(GamePopupHelper::MissionNoticeName(stage), "PopupGameMissionNotice");
}

class PopupGameMissionNotice : public RecordingPopup {};
class PopupGameResultFail : public RecordingPopup {};

TEST_F(GamePopupHelperTest, TheMissionNoticeClosesByTheNameItOpenedAndFailIsUndimmed) {
    RegisterPopup<PopupGameMissionNotice>();
    RegisterPopup<PopupGameResultFail>();
    MapInfo stage;
    // Empty means the close callback never ran, and false means it ran without a return value. The
    // comparison with false below therefore also proves that the callback was called.
    std::optional<bool> closedWithValue;
    GamePopupHelper::OpenMissionNotice(stage, {}, [&](PopupHandle& h) { closedWithValue = h.ReturnValue.has_value(); });
    Frame();
    ASSERT_NE(Active<PopupGameMissionNotice>(), nullptr);
    EXPECT_FALSE(stack->GetCurrentPopupHandle()->Dimmed);
    GamePopupHelper::CloseMissionNotice(stage);
    Frame();
    EXPECT_EQ(closedWithValue, false);
    GamePopupHelper::OpenFailPopup({});
    Frame();
    ASSERT_NE(Active<PopupGameResultFail>(), nullptr);
    EXPECT_FALSE(stack->GetCurrentPopupHandle()->Dimmed);
}

}  // namespace
}  // namespace tavor::test
