// The stage-ready titles: stage number and stars, the event stage's round
// layout and record, the event world's star-piece rows, the bonus tooltip's
// tutorial replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/views/PopupStageReady_Title.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "popups/views/ViewsFixture.h"

namespace tavor::test {
namespace {

// The id is made of the type's number, main and sub index. The world is not part of it, so two
// maps that differ only in world share an id and with it any record stored under that id.
MapInfo Stage(proto::GameMapType type, std::int32_t main, std::int32_t sub, std::int32_t world = 1) {
    MapInfo map;
    map.mapType = type;
    map.mainIndex = main;
    map.subIndex = sub;
    map.worldIndex = world;
    map.id = std::to_string(static_cast<int>(type)) + "-" + std::to_string(main) + "-" + std::to_string(sub);
    return map;
}

class StageReadyTitleTest : public ViewsFixture {
protected:
    // Three star marks and three empty marks under `parent`.
    template <class T>
    void AddMarks(T& title, engine::GameObject& parent) {
        // Stars and empty marks are added in pairs, so index i in both lists means the same place
        // in the row. Marks() relies on this.
        for (int i = 0; i < 3; ++i) {
            title._stars.push_back(Eng().CreateObject("Star" + std::to_string(i), &parent.transform()));
            title._starDots.push_back(Eng().CreateObject("Dot" + std::to_string(i), &parent.transform()));
        }
    }
    // "*" for a star shown alone, "." for an empty mark alone, "?" otherwise.
    template <class T>
    static std::string Marks(const T& title) {
        // It loops over the stars and reads the empty mark at the same index, so both lists need
        // the same length. A place showing both or neither gives "?", which no expected string
        // contains, so a half-updated row fails.
        std::string out;
        for (std::size_t i = 0; i < title._stars.size(); ++i) {
            const bool star = title._stars[i]->activeSelf();
            const bool dot = title._starDots[i]->activeSelf();
            out += star && !dot ? '*' : (!star && dot ? '.' : '?');
        }
        return out;
    }
    // The RectTransform is added here because the event title moves its stage number, and the
    // round test reads the position back from this component.
    static engine::Text* NewText(engine::GameObject& parent, const char* name) {
        engine::GameObject* object = Eng().CreateObject(name, &parent.transform());
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<engine::Text>();
    }
};

TEST_F(StageReadyTitleTest, TheNumberAndThePlayersStars) {
    engine::GameObject* object = Eng().CreateObject("Title");
    auto* title = object->AddComponent<PopupStageReady_Title>();
    title->_stageNumber = NewText(*object, "Number");
    AddMarks(*title, *object);
    // The arguments are main index, sub index and stars: stage 12 has 2 stars, stage 13 a record
    // with none, and stage 14 gets no record.
    AddRecord(12, 0, 2);
    AddRecord(13, 0, 0);

    title->SetStageInfo(Stage(proto::GAME_MAP_TYPE_STAGE, 12, 0));
    EXPECT_EQ(title->_stageNumber->text, "Stage 12");
    EXPECT_EQ(Marks(*title), "**.");
    // The same title is used again, so the two stars of stage 12 must be taken away and not just
    // left unset.
    title->SetStageInfo(Stage(proto::GAME_MAP_TYPE_STAGE, 13, 0));
    EXPECT_EQ(Marks(*title), "...") << "a record of 0 stars";
    title->SetStageInfo(Stage(proto::GAME_MAP_TYPE_STAGE, 14, 0));
    EXPECT_EQ(Marks(*title), "...") << "no record";
    AddRecord(20, 1, 3);
    // Main index 20, sub index 1, world 2. The expected name does not show the 20, so a sub stage
    // is not labelled by its main index as stage 12 is.
    title->SetStageInfo(Stage(proto::GAME_MAP_TYPE_STAGE, 20, 1, 2));
    EXPECT_EQ(title->_stageNumber->text, "Stage 2A") << "a sub stage's name";
    EXPECT_EQ(Marks(*title), "***");
}

// position is an index into the title's _eventStageNumPos, and stars tells whether the star holder
// is shown. An empty round stands for a player without one.
struct RoundCase {
    std::optional<std::int32_t> round;
    std::size_t position;
    bool stars;
    const char* label;
};

TEST_F(StageReadyTitleTest, TheEventStageTitleByRound) {
    engine::GameObject* object = Eng().CreateObject("EventTitle");
    auto* title = object->AddComponent<PopupStageReady_Title_EventStage>();
    title->_stageNumber = NewText(*object, "Number");
    title->_roundNumber = NewText(*object, "Round");
    // The two positions differ in both x and y, so a mix-up on either axis is caught. Index 0 is
    // used without a round or in round 1, index 1 in any other round.
    title->_eventStageNumPos = {engine::Vector2{10.0f, 0.0f}, engine::Vector2{20.0f, 5.0f}};
    engine::GameObject* holder = Eng().CreateObject("Stars", &object->transform());
    title->_starHolder = holder;
    AddMarks(*title, *holder);
    const MapInfo map = Stage(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 3);
    // The round's record is stored under the map id and holds 1 star, which is where the "*.."
    // below comes from.
    eventRecords[map.id].set_star(1);

    // Layout and label are chosen separately. Rounds 5 and 0 have no label of their own and fall
    // back to the round 1 text, but they still get the later rounds' position and stars, because
    // the layout only asks whether the round is 1 or absent.
    const std::vector<RoundCase> cases = {
        {std::nullopt, 0, false, "[EventStage_Round1]"}, {1, 0, false, "[EventStage_Round1]"},
        {2, 1, true, "[EventStage_Round2]"},            {3, 1, true, "[EventStage_Round3]"},
        {5, 1, true, "[EventStage_Round1]"},            {0, 1, true, "[EventStage_Round1]"},
    };
    for (const RoundCase& c : cases) {
        // The round is read anew at each SetStageInfo, so one title can go through all cases in
        // turn.
        eventRound = c.round;
        title->SetStageInfo(map);
        const std::string at = "round " + (c.round ? std::to_string(*c.round) : std::string("none"));
        // The number shown is the sub index 3; the main index of this map is 1.
        EXPECT_EQ(title->_stageNumber->text, "Stage 3") << at;
        const auto& pos = title->_stageNumber->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
        EXPECT_EQ(pos.x, title->_eventStageNumPos[c.position].x) << at;
        EXPECT_EQ(pos.y, title->_eventStageNumPos[c.position].y) << at;
        EXPECT_EQ(holder->activeSelf(), c.stars) << at;
        EXPECT_EQ(title->_roundNumber->text, c.label) << at;
        // The marks are compared only where the holder is visible, since a hidden row shows the
        // player nothing.
        if (c.stars) {
            EXPECT_EQ(Marks(*title), "*..") << at << ": the round's record";
        }
    }
}

// No round record is stored for this map id, so the stars come from the player's own event data.
// SetStars is called directly, which is why this title needs no texts, positions or holder.
TEST_F(StageReadyTitleTest, AnEventStageWithoutARoundRecordShowsThePlayersOwn) {
    engine::GameObject* object = Eng().CreateObject("EventTitle");
    auto* title = object->AddComponent<PopupStageReady_Title_EventStage>();
    AddMarks(*title, *object);
    auto record = std::make_shared<SingleGameInfo::StageData>();
    record->stage.set_star(2);
    // Keyed by main index and then sub index, matching the 1 and 4 of the map below.
    single.eventStageInfo[1][4] = record;
    title->SetStars(Stage(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 4));
    EXPECT_EQ(Marks(*title), "**.");
}

TEST_F(StageReadyTitleTest, TheBonusTooltipReplaysItsTutorial) {
    engine::GameObject* object = Eng().CreateObject("BonusTitle");
    object->SetActive(false);
    auto* title = object->AddComponent<PopupStageReady_Title_BonusStage>();
    title->btnTooltip = Eng().CreateObject("Tooltip", &object->transform())->AddComponent<engine::Button>();
    // The button is assigned while the object is inactive and is in place on activation. The step
    // after it gives the title a frame before the click.
    object->SetActive(true);
    Step();
    ASSERT_TRUE(title->btnTooltip->Click());
    // Comparing the whole list checks the order too: the tutorial's state is reset first and then
    // asked for, and nothing else is called.
    EXPECT_EQ(tutorialCalls, (std::vector<std::string>{"reset 42000 false", "need 15 true"}));
}

// The setter has no rows here, so the test is about what is handed on: the title keeps the map
// itself and gives the same map to the setter, together with its own screen as the location.
TEST_F(StageReadyTitleTest, TheEventWorldTitleFillsItsStarPieces) {
    engine::GameObject* object = Eng().CreateObject("WorldTitle");
    auto* title = object->AddComponent<PopupStageReady_Title_EventWorld>();
    title->_stageNumber = NewText(*object, "Number");
    auto* setter = Eng().CreateObject("Setter", &object->transform())->AddComponent<StarPieceSetter>();
    title->_starPieceSetter = setter;
    const MapInfo map = Stage(proto::GAME_MAP_TYPE_EVENT_WORLD, 1, 2);
    title->SetStageInfo(map);
    // The expected name comes from the same function the game uses, so this checks the "Stage "
    // prefix and the choice of map, not the naming rule.
    EXPECT_EQ(title->_stageNumber->text, "Stage " + SingleGameInfo::GetStageName(map));
    ASSERT_NE(title->_mapInfo, nullptr);
    EXPECT_EQ(title->_mapInfo->id, map.id);
    ASSERT_NE(setter->KeptMapInfo(), nullptr);
    EXPECT_EQ(setter->KeptMapInfo()->id, map.id);
    EXPECT_EQ(setter->KeptLocation(), StarPieceSetter::Location::POPUP_STAGE_READY);
}

}  // namespace
}  // namespace tavor::test
