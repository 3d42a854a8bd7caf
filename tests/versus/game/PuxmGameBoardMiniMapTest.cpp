// The opponent's mini-board: its texture and pixels, the cell model under
// breaks, shifts and new lines, and the skill, condition and disconnection
// displays.
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/board/PuxmMiniMapSkillWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using engine::Color32;

// A power of two is exact in binary, so frame times add up without rounding: 96 frames are exactly
// 1.5 s.
constexpr double kFrame = 1.0 / 64.0;
constexpr Color32 kClear{0, 0, 0, 0};
// The opaque colours all differ, so one sampled pixel tells which picture was painted.
constexpr Color32 kRedVirus{255, 0, 0, 255};
constexpr Color32 kBlueVirus{0, 0, 255, 255};
constexpr Color32 kRedPill{200, 0, 0, 255};
constexpr Color32 kWall{90, 90, 90, 255};
constexpr Color32 kBrick{150, 80, 40, 255};
constexpr Color32 kBrickHp1{180, 120, 80, 255};
constexpr Color32 kBrickHp2{120, 60, 20, 255};
constexpr Color32 kHelpRandomBlue{40, 40, 200, 255};
// Alpha 128 lets the picture below show through, which the blend checks rely on.
constexpr Color32 kIce{255, 255, 255, 128};

// One colour fills all 12 x 12 pixels, the size of a cell, so the centre pixel stands for the
// whole cell.
engine::Texture Solid(const char* name, Color32 c) { return engine::Texture::CreateWithPixels(name, 12, 12, c); }

StatusInfoList Statuses(std::initializer_list<std::pair<proto::BlockStatus, int>> entries) {
    StatusInfoList list;
    for (const auto& [status, value] : entries) {
        proto::BlockStatusInfo* s = list.Add();
        s->set_status(status);
        s->set_value(value);
    }
    return list;
}

// The fixture builds a widget with its pictures, child objects and recording callbacks, and leaves
// it started but without a board. A test then calls Ready with a map, changes cells, and compares
// the model through Token and the uploaded pixels through Drawn.
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is one shared instance, so it is reset before this test creates its objects;
        // leftovers of an earlier test would otherwise still be in it.
        engine::Engine::ResetForTests();
        auto& e = engine::Engine::Instance();
        sprites = e.CreateObject("SpriteResource")->AddComponent<SpriteResource>();
        // Indexed directly by block type. The pill is type 3, so four entries are the fewest that
        // hold it.
        sprites->miniBlocks_BlockType.resize(4);
        sprites->miniBlocks_BlockType[proto::BLOCK_TYPE_VIRUS].red = Solid("VirusRed", kRedVirus);
        sprites->miniBlocks_BlockType[proto::BLOCK_TYPE_VIRUS].blue = Solid("VirusBlue", kBlueVirus);
        // A name only: a picture without pixels.
        sprites->miniBlocks_BlockType[proto::BLOCK_TYPE_VIRUS].yellow = engine::Texture::Create("VirusYellow", 12, 12);
        sprites->miniBlocks_BlockType[proto::BLOCK_TYPE_PILL_ONE].red = Solid("PillRed", kRedPill);
        // Gimmick pictures are indexed from type 101: the wall (101) is at 0 and the brick (103)
        // at 2.
        sprites->miniBlocks_GimmickType.resize(3);
        sprites->miniBlocks_GimmickType[0].none = Solid("Wall", kWall);
        sprites->miniBlocks_GimmickType[2].none = Solid("Brick", kBrick);
        // The hit-point pictures count from one: a brick with one hit point is drawn with the
        // first entry.
        sprites->miniBlocks_GimmickType[2].hp = {Solid("BrickHp1", kBrickHp1), Solid("BrickHp2", kBrickHp2)};
        sprites->miniBlocks_HelpRandomType.resize(1);
        sprites->miniBlocks_HelpRandomType[0].blue = Solid("HelpRandomBlue", kHelpRandomBlue);
        // Status pictures sit at the status value minus 10, so the status itself is not a valid
        // index here.
        sprites->miniBlockStatus.resize(10);
        sprites->miniBlockStatus[proto::BLOCK_STATUS_ICE - 10] = Solid("Ice", kIce);
        sprites->miniBlockStatus[proto::BLOCK_STATUS_BUBBLE - 10] = engine::Texture::Create("Bubble", 12, 12);

        auto* root = e.CreateObject("EnemyMiniMap");
        root->transform().localPosition = {200.0f, 300.0f, 0.0f};
        auto* pictureObject = e.CreateObject("Picture", &root->transform());
        picture = pictureObject->AddComponent<engine::Image>();
        pictureRect = pictureObject->AddComponent<engine::RectTransform>();
        // This is the on-screen size the widget has to keep. A board of 8 x 16 cells of 12 pixels
        // makes a texture of 96 x 192, which is therefore shown at scale 0.5.
        pictureRect->sizeDelta = {48.0f, 96.0f};
        auto* helper = e.CreateObject("BlockRect", &root->transform())->AddComponent<engine::RectTransform>();
        miniMap = root->AddComponent<PuxmGameBoardMiniMap>();
        miniMap->imageMiniMap = picture;
        miniMap->rectTransformForBlock = helper;
        const auto child = [&](const char* name) { return e.CreateObject(name, &root->transform()); };
        miniMap->minimapWarnigEffect = child("Warning");
        miniMap->efConditionMinimap = child("Condition");
        miniMap->disconnectEnemy = child("Disconnect");
        miniMap->efGorvathSkill = child("RegenLineEffect");
        miniMap->imgLockSkill = child("LockIcon")->AddComponent<engine::Image>();
        miniMap->imgCapsuleSpeedUpSkill = child("SpeedIcon")->AddComponent<engine::Image>();
        miniMap->tsMinimap = pictureObject->AddComponent<engine::TweenScale>();

        MiniMapDoors doors;
        doors.sprites = sprites;
        // The callbacks append to the fixture's vectors, so a test can check what the widget
        // reported and in which order.
        doors.reportLowestLine = [this](int line) { lines.push_back(line); };
        doors.showBlockDownEffect = [this](engine::Vector3 p, float scale, engine::Color c) {
            downEffects.push_back({p, scale, c});
        };
        doors.showBlockDownGuideEffect = [this](engine::Vector3 p, float scale, bool isWin) {
            guideEffects.push_back({p, scale, isWin});
        };
        // The number of lines is encoded in the red channel: two lines give 0.2.
        doors.multiAttackLineColor = [](MultiAttackLine line) {
            return engine::Color(static_cast<float>(line) / 10.0f, 0.0f, 0.0f, 1.0f);
        };
        // The doors have to be set before the first frame, because the widget reads the sprite
        // store as it starts.
        miniMap->SetDoors(doors);
        Step();  // starts the widget: the picture caches are read
    }

    void Step(int n = 1) { engine::Engine::Instance().RunFrames(n, kFrame); }

    // The widget gets a shared clone, so it does not depend on the caller's map, which is often a
    // temporary.
    void Ready(const MapInfo& map) { miniMap->OnGameReady(std::make_shared<const MapInfo>(map.Clone())); }

    // The drawn colour at the centre of cell (x, y).
    Color32 Drawn(int x, int y) const {
        // This reads the uploaded pixels, so a changed cell shows up only after an upload. Rows
        // start at y 0: on a texture 96 wide, cell (1, 2) is read at 30 * 96 + 18 = 2898. An index
        // outside the upload gives kClear, the same answer as an empty cell.
        const auto& t = miniMap->texture();
        const auto px = t.uploadedPixels();
        const int at = (y * 12 + 6) * t.width() + x * 12 + 6;
        return at >= 0 && static_cast<std::size_t>(at) < px.size() ? px[static_cast<std::size_t>(at)] : kClear;
    }
    // Writes a cell as type, first colour and hit points: a red virus with one hit point is
    // "1:1:1". An empty cell is ".", whatever its other fields hold, and a position for which
    // BlockAt returns null is "outside".
    std::string Token(int x, int y) const {
        const MiniMapBlock* b = miniMap->BlockAt(x, y);
        if (!b) return "outside";
        if (b->blockInfo.blocktype() == proto::BLOCK_TYPE_NONE) return ".";
        return std::to_string(b->blockInfo.blocktype()) + ":" + std::to_string(b->blockInfo.colortype1()) + ":" +
               std::to_string(b->blockInfo.hp());
    }

    struct DownEffect {
        engine::Vector3 position;
        float scale;
        engine::Color color;
    };
    struct GuideEffect {
        engine::Vector3 position;
        float scale;
        bool isWin;
    };

    SpriteResource* sprites = nullptr;
    engine::Image* picture = nullptr;
    engine::RectTransform* pictureRect = nullptr;
    PuxmGameBoardMiniMap* miniMap = nullptr;
    std::vector<int> lines;
    std::vector<DownEffect> downEffects;
    std::vector<GuideEffect> guideEffects;
};

TEST_F(MiniMapTest, TextureFitsTheBoardStartsTransparentAndThePictureKeepsItsOnScreenSize) {
    miniMap->ApplyTexture();
    EXPECT_TRUE(lines.empty()) << "no upload before the first build";
    EXPECT_FALSE(picture->overrideSprite);

    Ready(test::StageMapBuilder(8, 16).Build());
    // The copy is a handle: it equals the picture's texture now, and it is compared again after
    // the rebuild, when it must differ.
    const engine::Texture t = miniMap->texture();
    EXPECT_EQ(t.width(), 96);
    EXPECT_EQ(t.height(), 192);
    EXPECT_EQ(t.wrapMode(), engine::TextureWrapMode::Clamp);
    EXPECT_EQ(t.uploadCount(), 1);
    ASSERT_EQ(t.uploadedPixels().size(), 96u * 192u);
    for (const Color32& p : t.uploadedPixels()) ASSERT_EQ(p, kClear);
    ASSERT_TRUE(picture->overrideSprite);
    EXPECT_TRUE(picture->overrideSprite.texture() == t);
    EXPECT_EQ(picture->overrideSprite.rect(), engine::Rect(0, 0, 96, 192));
    EXPECT_FLOAT_EQ(picture->overrideSprite.pixelsPerUnit(), 100.0f);
    // One build gives one report, and -1 stands for a board with no filled cell.
    EXPECT_EQ(lines, std::vector<int>{-1});
    EXPECT_EQ(pictureRect->sizeDelta, engine::Vector2(96.0f, 192.0f));
    EXPECT_FLOAT_EQ(pictureRect->transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(pictureRect->transform().localScale.y, 0.5f);

    // A continued match rebuilds at another size; the on-screen size stays.
    miniMap->blockSizeX = 6;
    Ready(test::StageMapBuilder(8, 16).Build());
    EXPECT_EQ(miniMap->texture().width(), 48);
    // Eight cells of 6 pixels are 48 wide, so the x scale becomes 1 while y stays at 0.5. The size
    // has to come from the original 48 x 96, since the first build already overwrote sizeDelta
    // with 96 x 192.
    EXPECT_FLOAT_EQ(pictureRect->sizeDelta.x * pictureRect->transform().localScale.x, 48.0f);
    EXPECT_FLOAT_EQ(pictureRect->sizeDelta.y * pictureRect->transform().localScale.y, 96.0f);
    EXPECT_FALSE(t == miniMap->texture()) << "the previous texture is discarded";

    // Without a map nothing changes.
    const engine::Texture before = miniMap->texture();
    miniMap->OnGameReady(nullptr);
    EXPECT_TRUE(before == miniMap->texture());
    EXPECT_EQ(miniMap->GetMapWidth(), 8);
}

TEST_F(MiniMapTest, CellsPaintTheirPictureWithTheStatusOverlayBlended) {
    test::StageMapBuilder b(8, 16);
    b.Virus(1, 2, proto::COLOR_TYPE_RED);
    // The builder leaves a virus at 0 hit points unless they are set, and Token prints them.
    b.At(1, 2).hp = 1;
    b.Virus(3, 0, proto::COLOR_TYPE_RED);
    b.At(3, 0).hp = 1;
    b.Status(3, 0, proto::BLOCK_STATUS_ICE, 2);
    Ready(b.Build());
    EXPECT_EQ(Drawn(1, 2), kRedVirus);
    EXPECT_EQ(Drawn(0, 0), kClear);
    // rgb = red * (1 - 128/255) + white * 128/255; alpha clamps at 1.
    EXPECT_EQ(Drawn(3, 0), Color32(255, 128, 128, 255));
    // The virus at (3, 0) makes row 0 the lowest filled one.
    EXPECT_EQ(lines.back(), 0);

    // Over a transparent picture the overlay shows as it is, premultiplied.
    miniMap->SetBlock({4, 4}, proto::BLOCK_TYPE_VIRUS, Statuses({{proto::BLOCK_STATUS_ICE, 1}}),
                      proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_NONE, 1);
    // A missing overlay (no pixels) leaves the plain picture.
    miniMap->SetBlock({5, 4}, proto::BLOCK_TYPE_VIRUS, Statuses({{proto::BLOCK_STATUS_BUBBLE, 1}}),
                      proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_NONE, 1);
    // None empties the cell.
    miniMap->SetBlock({1, 2}, proto::BLOCK_TYPE_NONE, {}, proto::COLOR_TYPE_NONE, proto::COLOR_TYPE_NONE, 1);
    // SetBlock changes the cell but leaves the upload to ApplyTexture, so several changes can
    // share one upload.
    EXPECT_EQ(Drawn(4, 4), kClear) << "no upload yet";
    miniMap->ApplyTexture();
    // The blue virus goes through the same blend: red and green become 0 * 127/255 + 255 * 128/255
    // = 128, and blue stays 255.
    EXPECT_EQ(Drawn(4, 4), Color32(128, 128, 255, 255));
    EXPECT_EQ(Drawn(5, 4), kBlueVirus);
    EXPECT_EQ(Drawn(1, 2), kClear);

    // A filled type given without colour or statuses keeps the stored colour.
    miniMap->SetBlock({5, 4}, proto::BLOCK_TYPE_VIRUS, {}, proto::COLOR_TYPE_NONE, proto::COLOR_TYPE_NONE, 1);
    EXPECT_EQ(Token(5, 4), "1:2:1");
    // The short form keeps colours and hit points.
    miniMap->SetBlock({3, 0}, proto::BLOCK_TYPE_VIRUS, StatusInfoList());
    EXPECT_EQ(Token(3, 0), "1:1:1");
    miniMap->ApplyTexture();
    EXPECT_EQ(Drawn(3, 0), kRedVirus) << "the overlay went with the statuses";

    // A missing cell picture keeps the old pixels while the model changes.
    miniMap->SetBlock({5, 4}, proto::BLOCK_TYPE_VIRUS, {}, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_NONE, 1);
    // SetUp gives purple no picture, and this cell has not been painted before, so the pixels it
    // keeps are transparent ones.
    miniMap->SetBlock({6, 4}, proto::BLOCK_TYPE_VIRUS, {}, proto::COLOR_TYPE_PURPLE, proto::COLOR_TYPE_NONE, 1);
    // Outside the board: ignored.
    miniMap->SetBlock({8, 0}, proto::BLOCK_TYPE_VIRUS, {}, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_NONE, 1);
    miniMap->SetBlock({0, -1}, proto::BLOCK_TYPE_VIRUS, {}, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_NONE, 1);
    miniMap->ApplyTexture();
    EXPECT_EQ(Token(5, 4), "1:3:1");
    EXPECT_EQ(Drawn(5, 4), kBlueVirus);
    EXPECT_EQ(Token(6, 4), "1:7:1");
    EXPECT_EQ(Drawn(6, 4), kClear);
    EXPECT_EQ(Drawn(7, 0), kClear);
}

// Each case builds a new board with one prepared cell at (2, 3), breaks it once, and checks the
// model, the pixels and the status list that was passed in.
TEST_F(MiniMapTest, BreaksFollowStatusesAndHitPoints) {
    struct Case {
        const char* name;
        // The cell as built, with one hit point. The type, colour and hp further down travel with
        // the break and may disagree with it.
        proto::BlockType stored;
        proto::ColorType storedColour;
        std::vector<std::pair<proto::BlockStatus, int>> statuses;  // given with the break
        proto::BlockType type;                                      // given with the break
        proto::ColorType colour;
        int hp;
        const char* after;
        Color32 drawn;
        // Compared only when the list still has an entry, so NONE for a used-up status passes both
        // when the entry was removed and when it was reset to NONE.
        proto::BlockStatus lastStatusLeft;  // in the given list afterwards
    };
    // Without a status, the hit points count down from the given hp, not the stored one: the brick
    // holds 1, is given 2 and ends at 1. When ice or dust takes the break, the stored hit points
    // stay: the virus is given 3 and still has 1. Cloud and helmet-off do not absorb the break, so
    // a given hp of 1 empties the cell even though the status has value 3.
    const Case cases[] = {
        {"PillOfOneHpEmpties", proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED, {}, proto::BLOCK_TYPE_PILL_ONE,
         proto::COLOR_TYPE_RED, 1, ".", kClear, proto::BLOCK_STATUS_NONE},
        {"BrickOfTwoHpKeepsOne", proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE, {},
         proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE, 2, "103:0:1", kBrickHp1, proto::BLOCK_STATUS_NONE},
        {"RandomHelperBecomesHelpRandom", proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, proto::COLOR_TYPE_BLUE, {},
         proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, proto::COLOR_TYPE_BLUE, 1, "1101:2:0", kHelpRandomBlue,
         proto::BLOCK_STATUS_NONE},
        {"WallNeverBreaks", proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, {}, proto::BLOCK_TYPE_GIMMICK_WALL,
         proto::COLOR_TYPE_NONE, 1, "101:0:1", kWall, proto::BLOCK_STATUS_NONE},
        {"EmptyCellStaysEmpty", proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE, {}, proto::BLOCK_TYPE_VIRUS,
         proto::COLOR_TYPE_RED, 1, ".", kClear, proto::BLOCK_STATUS_NONE},
        {"StatusOfValueOneIsUsedUp", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {{proto::BLOCK_STATUS_ICE, 1}},
         proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, 3, "1:1:1", kRedVirus, proto::BLOCK_STATUS_NONE},
        {"StatusOfValueTwoStays", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {{proto::BLOCK_STATUS_ICE, 2}},
         proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, 3, "1:1:1", Color32(255, 128, 128, 255),
         proto::BLOCK_STATUS_ICE},
        {"CloudGoesOnToHitPoints", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {{proto::BLOCK_STATUS_CLOUD, 3}},
         proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, 1, ".", kClear, proto::BLOCK_STATUS_CLOUD},
        {"HelmetOffGoesOnToHitPoints", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED,
         {{proto::BLOCK_STATUS_HELMET_OFF, 3}}, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, 1, ".", kClear,
         proto::BLOCK_STATUS_HELMET_OFF},
        {"DustWithoutTypePaintsTheStoredType", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE,
         {{proto::BLOCK_STATUS_DUST, 1}}, proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_BLUE, 1, "1:2:1", kBlueVirus,
         proto::BLOCK_STATUS_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StageMapBuilder b(8, 16);
        b.Cell(2, 3, c.stored, c.storedColour);
        b.At(2, 3).hp = 1;
        // The rebuild replaces the cells and pixels of the previous case, which is why one widget
        // can serve them all.
        Ready(b.Build());
        StatusInfoList given;
        for (const auto& [s, v] : c.statuses) {
            proto::BlockStatusInfo* e = given.Add();
            e->set_status(s);
            e->set_value(v);
        }
        // BreakBlock works on the caller's list and may change it, so the check below reads the
        // same object.
        miniMap->BreakBlock(0, {2, 3}, c.type, given, c.colour, c.hp);
        miniMap->ApplyTexture();
        EXPECT_EQ(Token(2, 3), c.after);
        EXPECT_EQ(Drawn(2, 3), c.drawn);
        // Reading entry size - 1 of an empty list would be out of range.
        if (!given.empty()) {
            EXPECT_EQ(given.Get(given.size() - 1).status(), c.lastStatusLeft);
        }
    }
}

// 8 x 16 with the top three rows walls: two new lines push the cells down
// two rows and fill rows 12 and 11.
TEST_F(MiniMapTest, NewLinesPushTheBoardDownUnderTheWallsWithOneEffectPerLine) {
    test::StageMapBuilder b(8, 16);
    for (int x = 0; x < 8; ++x)
        for (int y = 13; y < 16; ++y) b.Cell(x, y, proto::BLOCK_TYPE_GIMMICK_WALL);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.At(3, 5).hp = 1;
    b.Virus(4, 1, proto::COLOR_TYPE_BLUE);
    // This virus stands in the very row the first new line fills. It ends at (5, 10), which shows
    // that the push comes before the fill; the other way round it would be overwritten.
    b.Virus(5, 12, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    // Row 12 is the one right under the three wall rows, where the first new line lands.
    EXPECT_EQ(miniMap->FindHigherLine(), 12);
    EXPECT_EQ(lines.back(), 1);

    google::protobuf::RepeatedPtrField<proto::BlockInfo> newLines;
    // Sixteen cells are two lines of eight: red viruses first, then blue ones, with the odd
    // columns empty.
    for (int i = 0; i < 16; ++i) {
        proto::BlockInfo* cell = newLines.Add();
        cell->set_posx(i % 8);
        // Row 99 does not exist on this board. The widget works out the rows itself and writes 12
        // and 11 back into the list, as checked below.
        cell->set_posy(99);
        cell->set_blocktype(i % 2 == 0 ? proto::BLOCK_TYPE_VIRUS : proto::BLOCK_TYPE_NONE);
        cell->set_colortype1(i < 8 ? proto::COLOR_TYPE_RED : proto::COLOR_TYPE_BLUE);
        cell->set_hp(1);
    }
    miniMap->OnGameNewLineSig(newLines, false);

    // The virus drops two rows, from 5 to 3, and its old place has to be cleared in the model and
    // in the pixels alike.
    EXPECT_EQ(Token(3, 3), "1:1:1");
    EXPECT_EQ(Drawn(3, 3), kRedVirus);
    EXPECT_EQ(Token(3, 5), ".");
    EXPECT_EQ(Drawn(3, 5), kClear);
    EXPECT_EQ(Token(4, 1), ".") << "the lowest lines are overwritten";
    EXPECT_EQ(Token(5, 10), "1:2:0");
    for (int x = 0; x < 8; ++x) {
        // The walls stay in place although everything below them moves.
        EXPECT_EQ(Token(x, 15), "101:0:0");
        EXPECT_EQ(Drawn(x, 13), kWall);
        EXPECT_EQ(Token(x, 12), x % 2 == 0 ? "1:1:1" : ".");
        EXPECT_EQ(Token(x, 11), x % 2 == 0 ? "1:2:1" : ".");
    }
    EXPECT_EQ(Drawn(0, 11), kBlueVirus);
    EXPECT_EQ(newLines.Get(0).posy(), 12);
    EXPECT_EQ(newLines.Get(15).posy(), 11);
    // The virus now in row 3 is the lowest filled cell, because the one from row 1 was pushed off
    // the board.
    EXPECT_EQ(lines.back(), 3);

    ASSERT_EQ(downEffects.size(), 2u);
    // Picture at (200, 300) scaled 0.5; cell (0, 12) then (0, 11), plus (59, -6).
    EXPECT_FLOAT_EQ(downEffects[0].position.x, 200.0f + 0.5f * 0.5f * 12.0f + 59.0f);
    // 300 + 75 - 6 = 369 for the first line; the second is at 363, one cell of 12 pixels at scale
    // 0.5 lower.
    EXPECT_FLOAT_EQ(downEffects[0].position.y, 300.0f + 0.5f * 12.5f * 12.0f - 6.0f);
    EXPECT_FLOAT_EQ(downEffects[1].position.y, 300.0f + 0.5f * 11.5f * 12.0f - 6.0f);
    EXPECT_FLOAT_EQ(downEffects[0].scale, 0.26f);
    EXPECT_FLOAT_EQ(downEffects[1].color.r, 0.2f) << "the colour of two lines";

    // The same list is pushed again: the red virus goes from row 3 to row 1, so the flag
    // suppresses the effect but not the move.
    miniMap->OnGameNewLineSig(newLines, true);
    EXPECT_EQ(downEffects.size(), 2u) << "automatic regeneration shows no effect";
    EXPECT_EQ(Token(3, 1), "1:1:1");

    // Fewer cells than a line move nothing and show nothing.
    google::protobuf::RepeatedPtrField<proto::BlockInfo> partial;
    partial.Add()->set_blocktype(proto::BLOCK_TYPE_VIRUS);
    miniMap->OnGameNewLineSig(partial, false);
    EXPECT_EQ(Token(3, 1), "1:1:1");
    EXPECT_EQ(downEffects.size(), 2u);
}

TEST_F(MiniMapTest, MoveDownKeepsWallsAndTheGuideSitsUnderTheTopWalls) {
    test::StageMapBuilder b(4, 6);
    b.Cell(0, 5, proto::BLOCK_TYPE_GIMMICK_WALL);
    b.Cell(0, 4, proto::BLOCK_TYPE_GIMMICK_WALL);
    b.Virus(1, 3, proto::COLOR_TYPE_RED);
    b.Cell(2, 4, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED);
    Ready(b.Build());
    // The upload count shows whether MoveDownBlocks redrew the board: zero lines leave it alone,
    // one line adds exactly one.
    const int uploads = miniMap->texture().uploadCount();
    miniMap->MoveDownBlocks(0);
    EXPECT_EQ(miniMap->texture().uploadCount(), uploads);

    miniMap->MoveDownBlocks(1);
    EXPECT_EQ(miniMap->texture().uploadCount(), uploads + 1);
    // The walls in column 0 stay while the rest drops one row: the pill from row 4 to 3, the virus
    // from row 3 to 2.
    EXPECT_EQ(miniMap->CellText(),
              "101:0:0 . . .\n"
              "101:0:0 . . .\n"
              ". . 3:1:0 .\n"
              ". 1:1:0 . .\n"
              ". . . .\n"
              ". . . .\n");
    EXPECT_EQ(Drawn(2, 3), kRedPill);
    EXPECT_EQ(Drawn(2, 4), kClear);

    miniMap->OnGameNewLineGuideSig(true);
    ASSERT_EQ(guideEffects.size(), 1u);
    // Two rows at the top hold a wall, so the guide comes down two cells of 12: 413 - 24 = 389.
    // The walls in column 0 are enough for this, although the other columns are open.
    EXPECT_FLOAT_EQ(guideEffects[0].position.y, 413.0f - 2.0f * 12.0f);
    EXPECT_FLOAT_EQ(guideEffects[0].position.x, 254.0f);
    EXPECT_FLOAT_EQ(guideEffects[0].scale, 0.275f);
    EXPECT_TRUE(guideEffects[0].isWin);

    // The helper rectangle over a cell: 4 x 6 cells (48 x 72 pixels) shown
    // 48 x 96, so the picture is scaled (1, 4/3).
    engine::RectTransform* rect = miniMap->GetRectTransformOfBlock(1, 2);
    ASSERT_NE(rect, nullptr);
    // The centre of cell (1, 2) is 1.5 cells right and 2.5 cells up from the picture's origin: x
    // is 200 + 18 = 218, and y is 300 + 4/3 * 30 = 340.
    EXPECT_FLOAT_EQ(rect->transform().position().x, 200.0f + 1.5f * 12.0f);
    EXPECT_FLOAT_EQ(rect->transform().position().y, 300.0f + (96.0f / 72.0f) * 2.5f * 12.0f);
    // The size stays in texture pixels; the 4/3 stretch is not worked into it.
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(12.0f, 12.0f));
}

TEST_F(MiniMapTest, TimedAttackSkillsAreListedOnceAndTheirIconsFollow) {
    Ready(test::StageMapBuilder(8, 16).Build());
    EXPECT_FALSE(miniMap->minimapWarnigEffect->activeSelf());
    proto::SkillBaseData lock;
    lock.set_rewardtype(PuxmGameBoardMiniMap::kMAttackPillLock);
    // A reward time makes the skill a timed one, which puts it on the list. The regen skill below
    // leaves the field at the protobuf default of 0.
    lock.set_rewardtime(5.0f);
    miniMap->SkillApplyMiniMap(lock);
    // Applying the same skill again must not add a second entry, or one end call could leave the
    // other behind.
    miniMap->SkillApplyMiniMap(lock);
    EXPECT_EQ(miniMap->ListApplySkill(), std::vector<std::int32_t>{3004});
    EXPECT_TRUE(miniMap->minimapWarnigEffect->activeSelf());
    EXPECT_TRUE(miniMap->imgLockSkill->gameObject().activeSelf());

    proto::SkillBaseData regen;
    regen.set_rewardtype(PuxmGameBoardMiniMap::kMPeerRegenLine);
    miniMap->SkillApplyMiniMap(regen);
    EXPECT_EQ(miniMap->ListApplySkill(), std::vector<std::int32_t>{3004}) << "untimed skills are not listed";
    EXPECT_TRUE(miniMap->efGorvathSkill->activeSelf());
    // This form takes the reward type and a flag instead of the message. It lists the skill too:
    // 3009 is what remains once the lock has ended.
    miniMap->SkillApplyMiniMap(PuxmGameBoardMiniMap::kMAttackPillSpawn, true);
    EXPECT_TRUE(miniMap->imgCapsuleSpeedUpSkill->gameObject().activeSelf());

    miniMap->SkillEndMiniMap(lock);
    EXPECT_EQ(miniMap->ListApplySkill(), std::vector<std::int32_t>{3009});
    EXPECT_FALSE(miniMap->imgLockSkill->gameObject().activeSelf());
    EXPECT_TRUE(miniMap->minimapWarnigEffect->activeSelf()) << "only the next build hides the warning";

    // Skill 3009 was not ended, so it is the new build that empties the list and hides its icon
    // and the warning.
    Ready(test::StageMapBuilder(8, 16).Build());
    EXPECT_TRUE(miniMap->ListApplySkill().empty());
    EXPECT_FALSE(miniMap->minimapWarnigEffect->activeSelf());
    EXPECT_FALSE(miniMap->imgCapsuleSpeedUpSkill->gameObject().activeSelf());
}

TEST_F(MiniMapTest, TheDisconnectedMarkerHidesTwoSecondsAfterTheLastShow) {
    EXPECT_FALSE(miniMap->disconnectEnemy->activeSelf()) << "hidden when the widget starts";
    miniMap->ShowDisconnectEnemy(true);
    Step(96);  // 1.5 s
    EXPECT_TRUE(miniMap->disconnectEnemy->activeSelf());
    // The second show comes 1.5 s after the first and has to restart the two seconds: 3 s after
    // the first show the marker is still expected to be up.
    miniMap->ShowDisconnectEnemy(true);
    Step(96);  // 1.5 s after the second show
    EXPECT_TRUE(miniMap->disconnectEnemy->activeSelf());
    int frames = 0;
    // The limit of 320 frames, five seconds, makes a marker that stays up fail the test instead of
    // hanging it.
    while (miniMap->disconnectEnemy->activeSelf() && frames < 64 * 5) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(miniMap->disconnectEnemy->activeSelf());
    // 1.5 s have already passed since the second show, so about 32 more frames are expected, with
    // two frames of tolerance.
    EXPECT_NEAR(1.5 + frames * kFrame, 2.0, 2 * kFrame);
}

TEST_F(MiniMapTest, SoonWinTurnsTheConditionEffectOnWithAPulse) {
    // Both the pulse and the effect are off after the first frame, so the checks after
    // SetCondition(true) prove that the call turned them on.
    EXPECT_FALSE(miniMap->tsMinimap->enabled()) << "the pulse is stopped at start";
    EXPECT_FALSE(miniMap->efConditionMinimap->activeSelf());
    miniMap->SetCondition(true);
    EXPECT_TRUE(miniMap->efConditionMinimap->activeSelf());
    EXPECT_TRUE(miniMap->tsMinimap->enabled());
    miniMap->SetCondition(false);
    EXPECT_FALSE(miniMap->efConditionMinimap->activeSelf());
}

TEST_F(MiniMapTest, CellTextListsRowsTopDown) {
    test::StageMapBuilder b(3, 2);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.At(0, 0).hp = 1;
    b.Cell(2, 1, proto::BLOCK_TYPE_GIMMICK_BRICK);
    b.At(2, 1).hp = 3;
    Ready(b.Build());
    // Row 1 comes first and row 0 last, so the text reads like the board on screen, with the brick
    // above the virus.
    EXPECT_EQ(miniMap->CellText(), ". . 103:0:3\n1:1:1 . .\n");
    EXPECT_EQ(miniMap->BlockAt(2, 1)->blockInfo.uid(), 1 + 2 * 3);
    EXPECT_EQ(miniMap->BlockAt(2, 1)->point, Point(2, 1));
}

TEST_F(MiniMapTest, TheSpriteStoreIsTheOneRequiredDoor) {
    EXPECT_TRUE(CheckRequired(*miniMap).Complete());
    // Empty doors drop the callbacks as well, yet only the sprite store is reported as missing.
    miniMap->SetDoors({});
    EXPECT_EQ(CheckRequired(*miniMap).Missing(), std::vector<std::string>{"sprites"});
}


// The skills' door: its mini-map part acts on the widget, the rest goes on.
TEST_F(MiniMapTest, TheSkillDoorDrivesTheMiniMapAndPassesTheRestOn) {
    test::StageMapBuilder b(8, 16);
    b.Virus(2, 1, proto::COLOR_TYPE_RED);
    Ready(b.Build());
    // Records the calls the door hands on, so an empty list shows that the widget's share went no
    // further.
    RecordingVersusSkillWidgets rest;
    PuxmMiniMapSkillWidgets door(miniMap, &rest);
    // Skill 3005 lights the same icon as 3009 does in the timed-skill test.
    door.SkillApplyMiniMap(PuxmGameBoardMiniMap::kMAttackPillSpeed, proto::CharacterCode());
    EXPECT_EQ(miniMap->ListApplySkill(), std::vector<std::int32_t>{3005});
    EXPECT_TRUE(miniMap->imgCapsuleSpeedUpSkill->gameObject().activeSelf());
    door.SkillEndMiniMap(PuxmGameBoardMiniMap::kMAttackPillSpeed);
    EXPECT_TRUE(miniMap->ListApplySkill().empty());
    door.MiniMapSetSkillApply(true);
    EXPECT_TRUE(miniMap->efGorvathSkill->activeSelf());

    proto::GameNewLineSig sig;
    // Eight cells make one full line on this board. Hit points are left out, so the new cells read
    // 0.
    for (int i = 0; i < 8; ++i) {
        proto::BlockInfo* cell = sig.add_newlines();
        cell->set_posx(i);
        cell->set_blocktype(proto::BLOCK_TYPE_VIRUS);
        cell->set_colortype1(proto::COLOR_TYPE_BLUE);
    }
    door.MiniMapNewLines(sig);
    EXPECT_EQ(Token(2, 0), "1:1:0");
    EXPECT_EQ(Token(2, 1), ".");
    // With no walls on top, the new line lands in row 15, and the red virus is pushed from row 1
    // to row 0.
    EXPECT_EQ(Token(0, 15), "1:2:0");
    EXPECT_EQ(downEffects.size(), 1u);
    EXPECT_TRUE(rest.calls.empty()) << "the mini-map part stays here";

    door.OwnBoardNewLines(sig);
    door.AttackGagueLock(MULTI_PLAYER_TYPE::ENEMY, true);
    // The calls arrive in the order they were made, with the own-board entry showing the eight
    // cells of the signal.
    EXPECT_EQ(rest.calls, (std::vector<std::string>{"OwnBoardNewLines 8", "AttackGagueLock ENEMY on"}));
    EXPECT_FLOAT_EQ(door.WarningTime(), 10.0f);

    // A destroyed widget drops the calls.
    engine::DestroyImmediate(&miniMap->gameObject());
    // The fixture's miniMap pointer now refers to a destroyed object and must not be used any
    // more. The door still holds the widget it was given, so it has to notice that the widget is
    // gone before acting on it.
    door.MiniMapNewLines(sig);
    door.SkillApplyMiniMap(PuxmGameBoardMiniMap::kMAttackPillLock, proto::CharacterCode());
}

}  // namespace
}  // namespace tavor
