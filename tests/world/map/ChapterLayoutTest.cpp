// The chapter layout reader, the builder, and the world 1 sample chapters.
#include "world/map/chapters/ChapterLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/DevMasterData.h"
#include "TavorSourceDir.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "rules/map/MapInfoParser.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoinVirus.h"

namespace tavor::test {
namespace {

// Two rules tie these members together. The second stage has two sub anchors, so crosswayBoxes
// must hold two entries, and hidden is accepted because flag is present. The reader and builder
// tests below both compare against these exact numbers, so a change here has to be carried into
// both.
constexpr const char* kGood = R"({
  "width": 1920, "startXPos": 480, "endXPos": -480,
  "stages": [
    {"x": -700, "coinViruses": [{"id": 1, "coinValue": 10}]},
    {"x": -300, "sub": [-150, -100]},
    {"x": 200}
  ],
  "crosswayBoxes": [-150, -100],
  "gateIn": -900, "gateOut": 880, "flag": 800, "hidden": 700, "stageInfo": 12,
  "clips": {"chapter": ["A"], "paint": ["P1", "P2"], "clean": ["C"]}
})";

// A file that cannot be opened yields an empty string rather than an error here.
// ChapterLayout::Parse then refuses that text as "not JSON", so a wrong path shows up in the
// callers as a parse failure.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(TAVOR_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChapterLayoutTest, AGoodLayoutReadsEveryMember) {
    std::string error;
    const auto layout = ChapterLayout::Parse(kGood, &error);
    // The assertion stops the test before the layout is dereferenced, and the reader's own message
    // is printed when it refuses.
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->width, 1920);
    EXPECT_EQ(layout->startXPos, 480);
    EXPECT_EQ(layout->endXPos, -480);
    ASSERT_EQ(layout->stages.size(), 3u);
    EXPECT_EQ(layout->stages[0].x, -700);
    ASSERT_EQ(layout->stages[0].coinViruses.size(), 1u);
    EXPECT_EQ(layout->stages[0].coinViruses[0].id, 1);
    EXPECT_EQ(layout->stages[0].coinViruses[0].coinValue, 10);
    // Comparing floats for equality is sound here because small whole numbers such as -150 have an
    // exact float value.
    EXPECT_EQ(layout->stages[1].subX, (std::vector<float>{-150, -100}));
    EXPECT_TRUE(layout->stages[2].subX.empty());
    EXPECT_EQ(layout->crosswayBoxX, (std::vector<float>{-150, -100}));
    EXPECT_EQ(layout->gateInX, -900);
    EXPECT_EQ(layout->gateOutX, 880);
    EXPECT_EQ(layout->flagX, 800);
    EXPECT_EQ(layout->hiddenX, 700);
    EXPECT_EQ(layout->stageInfoX, 12);
    EXPECT_EQ(layout->paintClips, (std::vector<std::string>{"P1", "P2"}));
}

// This is the smallest layout the tests accept: a width, both bounds and one stage with an x. Both
// bounds are 0, so equal bounds are valid; the reader refuses a startXPos that lies below endXPos.
TEST(ChapterLayoutTest, OptionalAnchorsStayAbsent) {
    const auto layout = ChapterLayout::Parse(R"({"width": 960, "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})");
    ASSERT_TRUE(layout);
    // Absence has to differ from an anchor at 0, because 0 is an ordinary position, as the stage
    // in this layout shows.
    EXPECT_FALSE(layout->gateInX);
    EXPECT_FALSE(layout->gateOutX);
    EXPECT_FALSE(layout->flagX);
    EXPECT_FALSE(layout->hiddenX);
    EXPECT_TRUE(layout->crosswayBoxX.empty());
}

// Each case pairs a text with a fragment of the message it must produce. A message names the path
// to the member first, with indexes counted from 0, then the reason: "stages[1].x: is missing"
// means the second stage.
TEST(ChapterLayoutTest, BadLayoutsAreRefusedNamingWhatAndWhere) {
    const std::string stages = R"("stages": [{"x": 0}])";
    // The head ends in a comma and leaves the object open, so a case appends its own members and
    // the closing brace. The stages text above is one complete member without a trailing comma.
    const std::string head = R"({"width": 960, "startXPos": 0, "endXPos": 0, )";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"{\"width\": 960,", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {R"({"startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})", "width: is missing"},
        {R"({"width": "wide", "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})", "width: is not a number"},
        {R"({"width": 0, "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})", "width: is not above 0"},
        {R"({"width": -5, "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})", "width: is not above 0"},
        {R"({"width": 1e300, "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})", "width: is out of range"},
        {R"({"width": 960, "endXPos": 0, "stages": [{"x": 0}]})", "startXPos: is missing"},
        {R"({"width": 960, "startXPos": -10, "endXPos": 10, "stages": [{"x": 0}]})", "startXPos: is below endXPos"},
        {head + R"("colour": 1, )" + stages + "}", "colour: is not a member"},
        {R"({"width": 960, "startXPos": 0, "endXPos": 0})", "stages: is missing"},
        {head + R"("stages": {"x": 0}})", "stages: is not an array"},
        {head + R"("stages": []})", "stages: holds 0 stages"},
        {head + R"("stages": [)" + [] {
             // This lambda runs at once and writes the stage object 21 times. The comma goes in
             // front of all but the first, because a trailing comma would make the text invalid
             // JSON and the case would fail for the wrong reason.
             std::string many;
             for (int i = 0; i < 21; ++i) many += std::string(i ? "," : "") + R"({"x": 0})";
             return many;
         }() + "]}",
         "stages: holds 21 stages"},
        {head + R"("stages": [{"x": 0}, 7]})", "stages[1]: is not an object"},
        {head + R"("stages": [{"x": 0}, {}]})", "stages[1].x: is missing"},
        {head + R"("stages": [{"x": null}]})", "stages[0].x: is not a number"},
        {head + R"("stages": [{"x": 0, "y": 3}]})", "stages[0].y: is not a member"},
        {head + R"("stages": [{"x": 0, "sub": 4}]})", "stages[0].sub: is not an array"},
        {head + R"("stages": [{"x": 0, "sub": [1, "b"]}]})", "stages[0].sub[1]: is not a number"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 0, "coinValue": 1}]}]})",
         "stages[0].coinViruses[0].id: 0 is outside 1..31"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 32, "coinValue": 1}]}]})",
         "stages[0].coinViruses[0].id: 32 is outside 1..31"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 1.5, "coinValue": 1}]}]})",
         "stages[0].coinViruses[0].id: is not a whole number"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 99999999999999999999, "coinValue": 1}]}]})",
         "stages[0].coinViruses[0].id"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 2}]}]})",
         "stages[0].coinViruses[0].coinValue: is missing"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 2, "coinValue": -1}]}]})",
         "stages[0].coinViruses[0].coinValue: -1 is outside"},
        {head + R"("stages": [{"x": 0, "coinViruses": [{"id": 2, "coinValue": 1}]}, )" +
             R"({"x": 1, "coinViruses": [{"id": 2, "coinValue": 5}]}]})",
         "stages[1].coinViruses[0].id: 2 is used twice"},
        {head + R"("stages": [{"x": 0, "sub": [5]}], "crosswayBoxes": [5, 6]})",
         "crosswayBoxes: has 2 anchors for 1 crossway stages"},
        {head + R"("stages": [{"x": 0}], "crosswayBoxes": [true]})", "crosswayBoxes[0]: is not a number"},
        {head + stages + R"(, "gateIn": "left"})", "gateIn: is not a number"},
        {head + stages + R"(, "hidden": 5})", "hidden: needs a flag anchor"},
        {head + stages + R"(, "clips": []})", "clips: is not an object"},
        {head + stages + R"(, "clips": {"sky": []}})", "clips.sky: is not a member"},
        {head + stages + R"(, "clips": {"paint": ["a", ""]}})", "clips.paint[1]: is not a clip name"},
        {head + stages + R"(, "clips": {"clean": "a"}})", "clips.clean: is not an array"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A new string per case keeps a message from an earlier case from satisfying the search
        // below.
        std::string error;
        EXPECT_FALSE(ChapterLayout::Parse(text, &error));
        // A substring is searched, so a message may say more than the table does. The 20-digit id
        // relies on this: its case fixes the path and leaves the wording of the reason open.
        EXPECT_NE(error.find(expected), std::string::npos) << "error: " << error;
        // Refused without a place for the error as well.
        EXPECT_FALSE(ChapterLayout::Parse(text));
    }
}

// The engine is a single shared instance, so it is reset before and after each test. The debug log
// is emptied too, because the missing-template test searches it and must not find entries of an
// earlier test.
class ChapterBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // A template like the sample ones: scenery children by name.
    engine::GameObject* MakeTemplate() {
        // The root gets exactly these six children and no components of its own from this code.
        // The builder test counts on both: it checks that six children remain and that the
        // template has no LobbyChapter.
        engine::GameObject* root = engine::GameObject::Create("ChapterT");
        for (const char* name : {"Paint", "Clean", "PaintSky", "CleanSky", "GradientSky", "CleaningEffect"}) {
            engine::GameObject::Create(name, &root->transform());
        }
        return root;
    }
};

// The builder must leave the template untouched so that it can be used again. The test therefore
// checks the result on the new chapter and also looks at the template afterwards.
TEST_F(ChapterBuilderTest, TheBuilderMakesAnchorsVirusesAndTheChapterOnACopy) {
    const auto layout = ChapterLayout::Parse(kGood);
    ASSERT_TRUE(layout);
    engine::GameObject* tmpl = MakeTemplate();
    engine::Transform* parent = &engine::GameObject::Create("Chapters")->transform();
    LobbyChapter* chapter = BuildChapter(tmpl, *layout, parent);
    ASSERT_NE(chapter, nullptr);
    EXPECT_NE(&chapter->gameObject(), tmpl);
    EXPECT_EQ(chapter->transform().parent(), parent);
    EXPECT_EQ(tmpl->GetComponent<LobbyChapter>(), nullptr);
    // Six is the number of scenery children from MakeTemplate. A higher count would mean that
    // anchors were added to the template instead of the copy.
    EXPECT_EQ(tmpl->transform().childCount(), 6);
    ASSERT_NE(chapter->RectTransform(), nullptr);
    EXPECT_EQ(chapter->RectTransform()->sizeDelta.x, 1920);
    EXPECT_EQ(chapter->startXPos, 480);
    EXPECT_EQ(chapter->endXPos, -480);

    ASSERT_EQ(chapter->baseData.size(), 3u);
    ASSERT_NE(chapter->baseData[0].baseTr, nullptr);
    EXPECT_EQ(chapter->baseData[0].baseTr->localPosition.x, -700);
    EXPECT_TRUE(chapter->baseData[0].baseTr->IsChildOf(chapter->transform()));
    ASSERT_EQ(chapter->baseData[0].coinVirus.size(), 1u);
    EXPECT_EQ(chapter->baseData[0].coinVirus[0]->id, 1);
    EXPECT_EQ(chapter->baseData[0].coinVirus[0]->coinValue, 10);
    // The coin virus hangs under its stage's anchor, so its position follows the anchor and not
    // the chapter root.
    EXPECT_EQ(chapter->baseData[0].coinVirus[0]->transform().parent(), chapter->baseData[0].baseTr);
    ASSERT_EQ(chapter->baseData[1].subBase.size(), 2u);
    EXPECT_EQ(chapter->baseData[1].subBase[1].baseTr->localPosition.x, -100);
    // Building places anchors only. The stage nodes are attached later, when the chapter's Init
    // runs over the player's progress.
    EXPECT_EQ(chapter->baseData[0].stageBase, nullptr);
    ASSERT_EQ(chapter->twowayBoxDummies.size(), 2u);
    EXPECT_EQ(chapter->twowayBoxDummies[0]->localPosition.x, -150);

    ASSERT_NE(chapter->gateInDummy, nullptr);
    EXPECT_EQ(chapter->gateInDummy->localPosition.x, -900);
    EXPECT_EQ(chapter->gateOutDummy->localPosition.x, 880);
    EXPECT_EQ(chapter->flagDummy->localPosition.x, 800);
    EXPECT_EQ(chapter->hiddenDummy->localPosition.x, 700);
    EXPECT_EQ(chapter->stageInfoObj->localPosition.x, 12);

    ASSERT_NE(chapter->paintObj, nullptr);
    EXPECT_EQ(chapter->paintObj->name(), "Paint");
    // The template has a "Paint" child as well, so the name alone cannot tell which one was
    // linked. The parent check proves that the reference points into the copy.
    EXPECT_TRUE(chapter->paintObj->transform().IsChildOf(chapter->transform()));
    EXPECT_EQ(chapter->cleaningEffect->name(), "CleaningEffect");
    // The template's sky children do not fill this member, so it stays null and code that uses it
    // has to allow for that.
    EXPECT_EQ(chapter->paintSky_front, nullptr);
    // MakeTemplate adds no Animation, so the components found here and on the chapter itself come
    // from the builder. "P2" is the second paint clip, which shows that more than the first clip
    // of a list is registered.
    auto* paint = chapter->paintObj->GetComponent<engine::Animation>();
    ASSERT_NE(paint, nullptr);
    EXPECT_NE(paint->GetState("P2"), nullptr);
    EXPECT_NE(chapter->GetComponent<engine::Animation>()->GetState("A"), nullptr);
}

TEST_F(ChapterBuilderTest, AMissingTemplateGivesNoChapterAndIsLogged) {
    const auto layout = ChapterLayout::Parse(kGood);
    ASSERT_TRUE(layout);
    // The layout is valid here, which leaves the null template as the cause the log must name.
    EXPECT_EQ(BuildChapter(nullptr, *layout, nullptr), nullptr);
    bool logged = false;
    for (const auto& e : engine::Debug::Entries()) logged = logged || e.text.find("no chapter template") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The main and crossway stages of each chapter of world 1 in the sample
// master data, as the lobby places them on the chapter's anchors.
struct ChapterStages {
    // These are std::size_t so that they compare with the layout's vector sizes without mixing
    // signed and unsigned values.
    std::size_t main = 0;
    std::size_t crossways = 0;
};
// Failures are recorded with ADD_FAILURE because the ASSERT macros return without a value and
// cannot be used in a function that returns a map. If the master data does not load, the map comes
// back empty and the caller stops on that; a single unreadable map is reported and skipped, and
// the rest are still counted.
std::map<std::int32_t, ChapterStages> WorldOneMasterChapters() {
    std::map<std::int32_t, ChapterStages> chapters;
    const auto master = LoadDevMasterData(std::filesystem::path(TAVOR_SOURCE_DIR) / "resources" / "devserver" / "master");
    if (!master) {
        ADD_FAILURE() << master.Error().Describe();
        return chapters;
    }
    const devgame::MasterDataRes maps = master->Part(devgame::MAP_DATA);
    for (const auto& [key, entry] : maps.mapbasedata()) {
        const std::string& bytes = entry.mapdata();
        // The span only views the bytes inside the entry, so maps has to stay alive while the map
        // is read.
        const auto map = MapInfoParser::ReadMap(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!map) {
            ADD_FAILURE() << key << ": " << map.Error().Describe();
            continue;
        }
        // Only a map keyed as a world stage ("1-M-S") is a node of a chapter.
        if (key.rfind("1-", 0) != 0 || map->worldIndex != 1) continue;
        // The first stage of a chapter creates its entry with both counts at 0.
        ChapterStages& chapter = chapters[map->chapterNumber];
        // A sub index of 0 marks a main stage. "1-2-0" raises main, while "1-2-1", a crossway
        // stage behind it, raises crossways.
        ++(map->subIndex == 0 ? chapter.main : chapter.crossways);
    }
    return chapters;
}

TEST_F(ChapterBuilderTest, WorldOneLayoutsHoldAnAnchorForEveryStageOfTheirChapters) {
    const std::map<std::int32_t, ChapterStages> chapters = WorldOneMasterChapters();
    // Without this check an empty map would skip the loop and the test would pass without having
    // compared a single layout.
    ASSERT_FALSE(chapters.empty());
    for (const auto& [number, stages] : chapters) {
        // The file name follows from the chapter number, so chapter 2 needs a
        // chapter2.layout.json. A chapter added to the master data without its layout file fails
        // at the parse below.
        const std::string file = "resources/content/worldmap.world1/chapter" + std::to_string(number) + ".layout.json";
        std::string error;
        const auto layout = ChapterLayout::Parse(ReadSource(file), &error);
        ASSERT_TRUE(layout) << file << ": " << error;
        // Sub anchors are summed over the whole chapter. The comparison below proves that the
        // total fits, not that each anchor sits behind the right main stage.
        std::size_t subAnchors = 0;
        for (const auto& stage : layout->stages) subAnchors += stage.subX.size();
        EXPECT_EQ(layout->stages.size(), stages.main) << file << ": an anchor per main stage";
        EXPECT_EQ(subAnchors, stages.crossways) << file << ": an anchor per crossway stage";
        EXPECT_EQ(layout->crosswayBoxX.size(), stages.crossways) << file;
    }
}

TEST_F(ChapterBuilderTest, WorldOneSamplesMatchTheirMasterMaps) {
    std::string error;
    const auto one = ChapterLayout::Parse(ReadSource("resources/content/worldmap.world1/chapter1.layout.json"), &error);
    ASSERT_TRUE(one) << error;
    // The checks below index stages 0 to 3. Further stages may be added to the sample without
    // breaking this test.
    ASSERT_GE(one->stages.size(), 4u);
    EXPECT_TRUE(one->stages[0].subX.empty());
    EXPECT_EQ(one->stages[1].subX.size(), 1u);
    EXPECT_EQ(one->crosswayBoxX.size(), 1u);
    // Reduces a stage's coin viruses to (id, value) pairs that can be compared as a whole. Their
    // order counts too: {3, 20} has to come before {4, 25}.
    auto coins = [](const ChapterLayout::Stage& s) {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const auto& v : s.coinViruses) out.emplace_back(v.id, v.coinValue);
        return out;
    };
    using Coins = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(coins(one->stages[0]), (Coins{{1, 10}}));
    EXPECT_EQ(coins(one->stages[1]), (Coins{{2, 15}}));
    EXPECT_EQ(coins(one->stages[2]), (Coins{{3, 20}, {4, 25}}));
    EXPECT_TRUE(one->stages[3].coinViruses.empty());
    // Chapter 1 has a way out and no flag, and chapter 2 below has a way in, a flag and a hidden
    // anchor. The chapter tests rely on this split when they expect gates, a castle or a hidden
    // node.
    EXPECT_TRUE(one->gateOutX);
    EXPECT_FALSE(one->flagX);

    const auto two = ChapterLayout::Parse(ReadSource("resources/content/worldmap.world1/chapter2.layout.json"), &error);
    ASSERT_TRUE(two) << error;
    ASSERT_EQ(two->stages.size(), 1u);
    // The coin virus ids run on across the two chapters: 1 to 4 in chapter 1, then 5 here.
    EXPECT_EQ(coins(two->stages[0]), (Coins{{5, 30}}));
    EXPECT_TRUE(two->gateInX);
    EXPECT_TRUE(two->flagX);
    EXPECT_TRUE(two->hiddenX);
    EXPECT_FALSE(two->gateOutX);
}

}  // namespace
}  // namespace tavor::test
