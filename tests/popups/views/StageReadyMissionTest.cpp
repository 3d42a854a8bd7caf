// The ready popup's mission text and its copy in the play session: one
// target lists its lines, more targets and sub stages read the generic text,
// nothing changes without master maps or targets; the bonus panel's text
// and tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "popups/stage/ready/views/PopupStageReady_Mission.h"
#include "popups/views/ViewsFixture.h"

namespace tavor::test {
namespace {

// The two rule.playType values these tests use. On a time stage the virus and big coin lines are
// dropped, and the generic text is the time one instead of the block one.
constexpr std::int32_t kTimePlay = 1;
constexpr std::int32_t kPillsPlay = 2;

MapInfo::Mission Mission(proto::MissionType type, std::vector<MapInfo::MissionBlock> blocks = {}) {
    return MapInfo::Mission{type, std::move(blocks)};
}
// Every block has a count of 3, and no expected text below contains it, so the count does not
// decide which text is chosen.
MapInfo::MissionBlock Block(proto::BlockType type, proto::BlockStatus status = proto::BLOCK_STATUS_NONE) {
    MapInfo::MissionBlock block;
    block.blockType = type;
    block.statusType = status;
    block.count = 3;
    return block;
}
// By default this is a plain stage, main index 5 in world 1. The sub index goes into both the id
// and the field, so sub 2 gives the id "1-5-2".
MapInfo Map(std::int32_t playType, std::vector<MapInfo::Mission> missions, std::int32_t sub = 0,
            proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
    MapInfo map;
    map.id = "1-5-" + std::to_string(sub);
    map.mapType = type;
    map.mainIndex = 5;
    map.subIndex = sub;
    map.worldIndex = 1;
    map.rule.playType = playType;
    map.mission = std::move(missions);
    return map;
}

// One row of the table: name is printed when the row fails, and text is the whole expected string
// with its line breaks.
struct MissionCase {
    const char* name;
    MapInfo map;
    const char* text;
};

class StageReadyMissionTest : public ViewsFixture {};

TEST_F(StageReadyMissionTest, TheMissionTextByTargetsAndStage) {
    const auto virus = Mission(proto::MISSION_TYPE_ALL_VIRUS);
    // Targets are counted per block where a mission lists blocks: two chosen viruses are two
    // targets and three gimmicks are three, although each is a single mission. More than one
    // target, or a sub index above 0 on a plain stage, gives the generic text. The last two rows
    // show that order matters: a mission without blocks adds nothing before the virus line, but
    // leaves a trailing break after it.
    const std::vector<MissionCase> cases = {
        {"time stage, all viruses: no line", Map(kTimePlay, {virus}), ""},
        {"the same as a sub stage", Map(kTimePlay, {virus}, 1), "[Mission_Time]"},
        {"pill stage, all viruses", Map(kPillsPlay, {virus}), "[Mission_Virus]"},
        {"pill stage sub stage", Map(kPillsPlay, {virus}, 2), "[Mission_Block]"},
        {"an event stage with a sub index keeps its lines",
         Map(kPillsPlay, {virus}, 2, proto::GAME_MAP_TYPE_EVENT_STAGE), "[Mission_Virus]"},
        {"one chosen virus",
         Map(kPillsPlay, {Mission(proto::MISSION_TYPE_SELECT_VIRUS, {Block(proto::BLOCK_TYPE_NONE)})}),
         "[Mission_Virus]"},
        {"one chosen virus, time", Map(kTimePlay, {Mission(proto::MISSION_TYPE_SELECT_VIRUS, {Block(proto::BLOCK_TYPE_NONE)})}),
         ""},
        {"big coin", Map(kPillsPlay, {Mission(proto::MISSION_TYPE_BIG_COIN)}), "[Mission_BigCoin]"},
        {"big coin, time", Map(kTimePlay, {Mission(proto::MISSION_TYPE_BIG_COIN)}), ""},
        {"bulbs", Map(kPillsPlay, {Mission(proto::MISSION_TYPE_TURN_ON_LIGHT_BULB)}), "[Mission_Bulb]"},
        {"doors", Map(kPillsPlay, {Mission(proto::MISSION_TYPE_OPEN_DOOR)}), "[Mission_Key]"},
        {"two chosen viruses, pills",
         Map(kPillsPlay, {Mission(proto::MISSION_TYPE_SELECT_VIRUS, {Block(proto::BLOCK_TYPE_NONE), Block(proto::BLOCK_TYPE_NONE)})}),
         "[Mission_Block]"},
        {"two targets, time", Map(kTimePlay, {virus, Mission(proto::MISSION_TYPE_BIG_COIN)}), "[Mission_Time]"},
        {"three gimmicks count three targets",
         Map(kTimePlay, {Mission(proto::MISSION_TYPE_SELECT_GIMMICK,
                             {Block(proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK), Block(proto::BLOCK_TYPE_GIMMICK_BRICK),
                              Block(proto::BLOCK_TYPE_NONE, proto::BLOCK_STATUS_ICE)})}),
         "[Mission_Time]"},
        {"an empty chosen list adds no separator",
         Map(kPillsPlay, {Mission(proto::MISSION_TYPE_SELECT_VIRUS), virus}), "[Mission_Virus]"},
        {"a target before the last mission is followed by a break",
         Map(kPillsPlay, {virus, Mission(proto::MISSION_TYPE_SELECT_GIMMICK)}), "[Mission_Virus]\n"},
    };
    for (const MissionCase& c : cases) {
        const auto text = PopupStageReady_Mission::BuildMissionInfo(c.map, true);
        // An empty string is still a result, as in the first row, so the value is checked for
        // presence before its content.
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
    }
}

// The expected texts show the order of the choice: the block type is looked at before the status,
// so a brick inside a bubble is named as a brick. A block with neither a known type nor a known
// status falls back to the generic block text.
TEST_F(StageReadyMissionTest, AGimmickTargetNamesItsBlock) {
    const std::vector<std::pair<MapInfo::MissionBlock, const char*>> cases = {
        {Block(proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK), "[Mission_Coin]"},
        {Block(proto::BLOCK_TYPE_GIMMICK_BRICK), "[Mission_Brick]"},
        {Block(proto::BLOCK_TYPE_NONE, proto::BLOCK_STATUS_BUBBLE), "[Mission_Bubble]"},
        {Block(proto::BLOCK_TYPE_NONE, proto::BLOCK_STATUS_ICE), "[Mission_Ice]"},
        {Block(proto::BLOCK_TYPE_NONE), "[Mission_Block]"},
        {Block(proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_STATUS_BUBBLE), "[Mission_Brick]"},
    };
    for (const auto& [block, text] : cases) {
        // Gimmick lines are not dropped on a time stage.
        const auto info =
            PopupStageReady_Mission::BuildMissionInfo(Map(kTimePlay, {Mission(proto::MISSION_TYPE_SELECT_GIMMICK, {block})}), true);
        // Each case is a single target on a time stage, so a line must come back even where a
        // virus target would give an empty one.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(*info, text) << block.blockType << "/" << block.statusType;
    }
}

// The break is put in front of a line only when there is already text, so the first line gets none
// and the result does not end in one.
TEST_F(StageReadyMissionTest, LinesJoinWithBreaks) {
    std::string text;
    PopupStageReady_Mission::AddMissionString(text, "a");
    PopupStageReady_Mission::AddMissionString(text, "b");
    EXPECT_EQ(text, "a\nb");
}

class MissionPanelTest : public StageReadyMissionTest {
protected:
    // The word "layout" stands for whatever text the panel was laid out with. A test that still
    // finds it knows that SetStageInfo did not touch the label.
    PopupStageReady_Mission* MakePanel() {
        engine::GameObject* object = Eng().CreateObject("Mission");
        auto* panel = object->AddComponent<PopupStageReady_Mission>();
        panel->textMissionInfo = Eng().CreateObject("Text", &object->transform())->AddComponent<engine::Text>();
        panel->textMissionInfo->text = "layout";
        return panel;
    }
};

TEST_F(MissionPanelTest, ShowsAndKeepsTheTextForTheInGamePopups) {
    // The panel needs the master maps before it writes anything; the next test shows the same call
    // without them.
    GiveMasterMaps();
    // An old value in the session makes an overwrite visible, both by a real line and by an empty
    // one.
    playInfo.singleMissionInfo = "earlier";
    auto* panel = MakePanel();
    panel->SetStageInfo(Map(kPillsPlay, {Mission(proto::MISSION_TYPE_ALL_VIRUS)}));
    EXPECT_EQ(panel->textMissionInfo->text, "[Mission_Virus]");
    EXPECT_EQ(playInfo.singleMissionInfo, "[Mission_Virus]");
    // An empty text replaces the earlier one too.
    panel->SetStageInfo(Map(kTimePlay, {Mission(proto::MISSION_TYPE_ALL_VIRUS)}));
    EXPECT_EQ(panel->textMissionInfo->text, "");
    EXPECT_EQ(playInfo.singleMissionInfo, "");
}

TEST_F(MissionPanelTest, NothingChangesWithoutMasterMapsOrTargets) {
    playInfo.singleMissionInfo = "earlier";
    auto* panel = MakePanel();
    // The map itself is valid and would give "[Mission_Virus]". Only the absent master maps hold
    // the update back.
    panel->SetStageInfo(Map(kPillsPlay, {Mission(proto::MISSION_TYPE_ALL_VIRUS)}));
    EXPECT_EQ(panel->textMissionInfo->text, "layout") << "no master maps";
    EXPECT_EQ(playInfo.singleMissionInfo, "earlier");
    GiveMasterMaps();
    // A chosen-virus mission without blocks counts zero targets, so even with the master maps
    // given, the label and the session keep their values.
    panel->SetStageInfo(Map(kPillsPlay, {Mission(proto::MISSION_TYPE_SELECT_VIRUS)}));
    EXPECT_EQ(panel->textMissionInfo->text, "layout") << "no target";
    EXPECT_EQ(playInfo.singleMissionInfo, "earlier");
}

// The bonus panel takes another route than the plain one: the map has no missions and no master
// maps are given, yet the text is shown and stored for each status. Only the tags depend on the
// status.
TEST_F(MissionPanelTest, TheBonusPanelShowsItsTextAndTagsForAPaidPlay) {
    engine::GameObject* object = Eng().CreateObject("BonusMission");
    auto* panel = object->AddComponent<PopupStageReady_Mission_BonusStage>();
    panel->textMissionInfo = Eng().CreateObject("Text", &object->transform())->AddComponent<engine::Text>();
    panel->objBonusTagFront = Eng().CreateObject("Front", &object->transform());
    panel->objBonusTagBack = Eng().CreateObject("Back", &object->transform());
    for (BonusStageSatus status :
         {BonusStageSatus::Free, BonusStageSatus::Paid, BonusStageSatus::Inactive, BonusStageSatus::Invalid}) {
        SetBonusStatus(status);
        // Cleared on each pass, because the expected text is the same for all statuses and a value
        // left from the pass before would hide a skipped write.
        playInfo.singleMissionInfo.clear();
        panel->SetStageInfo(Map(kPillsPlay, {}, 0, proto::GAME_MAP_TYPE_BONUS_STAGE));
        // Both tags are compared with this one flag, so they must appear and disappear together.
        // The Inactive pass right after Paid also proves that they are hidden again.
        const bool paid = status == BonusStageSatus::Paid;
        EXPECT_EQ(panel->textMissionInfo->text, "[Mission_BonusStage]");
        EXPECT_EQ(playInfo.singleMissionInfo, "[Mission_BonusStage]");
        EXPECT_EQ(panel->objBonusTagFront->activeSelf(), paid) << static_cast<int>(status);
        EXPECT_EQ(panel->objBonusTagBack->activeSelf(), paid) << static_cast<int>(status);
    }
}

}  // namespace
}  // namespace tavor::test
