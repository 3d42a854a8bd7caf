/*
 * SetUp builds the scene from the outside in: board, cell area, layers, pool and grids, then sound
 * and services, and InitBoardInfo last. Tests put models into the main grid with Occupy or Placed
 * and get a view for a model from View. TestBoard overrides the board's hooks so that calls are
 * appended to lists or counted, and a test acts first and reads the records afterwards. Other
 * hooks, like those of TestServices, answer from public fields that a test sets beforehand.
 */
#pragma once
// A board of pieces on a fresh engine: a 6 × 8 board whose cell area sits at
// world (100, 200), empty grids, recording sound and services, and hooks
// that count the drags the pieces report.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/pieces/PieceFixture.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/ui/RectTransform.h"
#include "rules/PuxSound.h"
#include "rules/RulesServices.h"

namespace tavor::testing {

class TestServices : public RulesServices {
public:
    bool IsPillStateChangeSkill() const override { return pillStateChange; }
    bool pillStateChange = false;
    // The platform's integer draw: the bounds asked are kept and the answer
    // is min + intPick (kept below max).
    std::int32_t UniformInt(std::int32_t min, std::int32_t max) override {
        // Stored before the answer is worked out, so a draw over an empty range is recorded too.
        intDraws.emplace_back(min, max);
        // For bounds 2 and 5, an intPick of 1 gives 3 and one of 7 is held at 4, since max itself
        // is excluded. If max is not above min, max is returned.
        return max > min ? std::min(min + intPick, max - 1) : max;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> intDraws;
    // Zero makes a draw return its lower bound.
    std::int32_t intPick = 0;
};

// The lists of pieces hold plain pointers and own nothing, so they may be followed only while the
// pieces exist. Nothing here empties the lists; a test that wants a fresh count clears them
// itself.
class TestBoard : public PuxGameBoardPieces {
public:
    void BeginDrag(PuxGameBaseObj& obj) override { begun.push_back(&obj); }
    void DragEnd(PuxGameBaseObj& obj, Point borderPos) override {
        // Filled together with endedAt, so the same index in both lists belongs to the same drag.
        ended.push_back(&obj);
        endedAt.push_back(borderPos);
    }
    void ActivePillStateChange(PuxGameBaseObj& obj) override { stateChanged.push_back(&obj); }
    void BreakStatusEffect(engine::Vector2 worldPos, proto::BlockStatus status, std::int32_t value) override {
        (void)worldPos;
        statusEffects.emplace_back(status, value);
    }
    void OnGainBrickCoin() override { ++coins; }
    void PlayBreakBrickEffect(engine::Vector2 worldPos) override { brickEffects.push_back(worldPos); }
    struct Trail {
        Effect_Particle_Type type = Effect_Particle_Type::NONE;
        engine::Vector2 from;
        engine::Vector2 to;
        float wait = 0.0f;
        float travel = 0.0f;
    };
    // Recorded, then timed as the base times them.
    engine::Transform* ShowParticleTrail(Effect_Particle_Type type, engine::Vector2 from, engine::Vector2 to,
                                         float waitTime, float animTime, std::function<void()> onArrive,
                                         float slope) override {
        // The record leaves out the arrival callback and the slope; both go on to the base, which
        // is why onArrive is moved only in that call.
        trails.push_back({type, from, to, waitTime, animTime});
        return PuxGameBoardPieces::ShowParticleTrail(type, from, to, waitTime, animTime, std::move(onArrive), slope);
    }
    void BombInfluenceEffect(engine::Vector2 worldPos) override { influences.push_back(worldPos); }
    void GetBlockEffect(engine::Vector2 worldPos, std::int32_t blockType) override {
        (void)worldPos;
        blockEffects.push_back(blockType);
    }
    void GetAnimation(engine::Vector2 worldPos, float scale, std::int32_t type) override {
        (void)worldPos;
        (void)scale;
        animations.push_back(type);
    }
    // This answers from single, while PlayGameMode answers from gameMode. The two fields are
    // independent and start as false and GAME_MODE_SINGLE, so a test that depends on both must set
    // both.
    bool IsSingleMode() const override { return single; }
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) override {
        missionCounts.push_back({blockType, status, color});
    }
    void RefreshMissionCount() override { ++missionRefreshes; }
    bool GiveBonusCount(std::int32_t bonus, proto::BlockType blockType, engine::Vector2 from) override {
        (void)blockType;
        (void)from;
        // Recorded whether or not the bonus is taken; bonusTaken decides only the answer.
        bonuses.push_back(bonus);
        return bonusTaken;
    }

    std::vector<Trail> trails;
    std::vector<engine::Vector2> influences;
    std::vector<std::int32_t> blockEffects;
    std::vector<std::int32_t> animations;
    struct MissionCount {
        proto::BlockType blockType;
        proto::BlockStatus status;
        proto::ColorType color;
    };
    std::vector<MissionCount> missionCounts;
    int missionRefreshes = 0;
    std::vector<std::int32_t> bonuses;
    bool bonusTaken = true;
    bool single = false;
    proto::GameMode PlayGameMode() const override { return gameMode; }
    bool OnFixedUpdate() const override { return stepping; }
    void UpdatedResultList(float deltaTime) override {
        (void)deltaTime;
        ++drains;
        // Cleared before onDrain runs, so records that onDrain adds are still there after the
        // drain. In the other order they would be lost at once.
        gameLogic.UpdateResult().Clear();
        // Calling an empty std::function throws, so a test without a callback needs this check.
        if (onDrain) onDrain();
    }
    // What a drain does besides counting (records a test lets arrive).
    std::function<void()> onDrain;
    GameState PlayState() const override { return playState; }
    void ShowParticleEffect(Effect_Particle_Type type, engine::Vector2 worldPos, float scale) override {
        particles.push_back({type, worldPos, scale});
    }
    struct Particle {
        Effect_Particle_Type type;
        engine::Vector2 at;
        float scale;
    };
    proto::GameMode gameMode = proto::GAME_MODE_SINGLE;
    // Returned by OnFixedUpdate; a test sets it to false to have pieces see a board that is not
    // stepping.
    bool stepping = true;
    int drains = 0;
    GameState playState = GameState::Play;
    std::vector<Particle> particles;
    std::vector<std::pair<proto::BlockStatus, std::int32_t>> statusEffects;
    int coins = 0;
    std::vector<engine::Vector2> brickEffects;
    std::vector<PuxGameBaseObj*> begun;
    std::vector<PuxGameBaseObj*> ended;
    std::vector<Point> endedAt;
    std::vector<PuxGameBaseObj*> stateChanged;
};

class BoardTest : public PieceTest {
protected:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 8;
    static constexpr engine::Vector2 kAreaPos{100.0f, 200.0f};

    void SetUp() override {
        // The base set-up comes first because the lines below already create objects through
        // engine().
        PieceTest::SetUp();
        engine::GameObject* root = engine().CreateObject("Board");
        // 70 units to a cell, so the board and its cell area are 420 x 560.
        root->AddComponent<engine::RectTransform>()->sizeDelta = {70.0f * kWidth, 70.0f * kHeight};
        board = root->AddComponent<TestBoard>();
        engine::GameObject* areaObj = engine().CreateObject("CellArea", &root->transform());
        // Away from the origin, so a conversion that forgot the area's position would miss by
        // (100, 200).
        areaObj->transform().localPosition = {kAreaPos.x, kAreaPos.y, 0.0f};
        areaObj->AddComponent<engine::RectTransform>()->sizeDelta = {70.0f * kWidth, 70.0f * kHeight};
        area = areaObj->AddComponent<PuxGameCellArea>();
        auto layer = [&](const char* name) {
            return engine::Ref<engine::Transform>(&engine().CreateObject(name, &areaObj->transform())->transform());
        };
        area->specialBigCoin = layer("specialBigCoin");
        area->normalBlock = layer("normalBlock");
        area->normalEdge = layer("normalEdge");
        area->specialUfo = layer("specialUfo");
        board->objectPoolTr = engine::Ref<engine::Transform>(&engine().CreateObject("Pool", &root->transform())->transform());
        board->cellArea = engine::Ref<PuxGameCellArea>(area);
        logic().MainCellData = CellGrid(kWidth, kHeight);
        logic().BehindCellData = CellGrid(kWidth, kHeight);
        logic().AsteroidCellData = CellGrid(kWidth, kHeight);
        // Edges lie on both sides of the cells, so horizontal ones need a row more (6 x 9) and
        // vertical ones a column more (7 x 8).
        logic().edgeHData = EdgeGrid(kWidth, kHeight + 1);
        logic().edgeVData = EdgeGrid(kWidth + 1, kHeight);
        logic().SetSound(&sound);
        logic().SetServices(&services);
        // Runs last, when the layers, grids, sound and services are all in place.
        board->InitBoardInfo();
    }

    PuxGameLogic& logic() { return board->gameLogic; }

    // Makes a block that is tied to the logic but stands in no grid. The position is in board
    // units, 1000 to a cell, and both colours are filled in whatever the type.
    std::shared_ptr<PuxGameBlock> Model(proto::BlockType type, Point pos,
                                        proto::RotationType rot = proto::ROTATION_TYPE_0) {
        auto b = std::make_shared<PuxGameBlock>();
        b->Init(logic());
        b->blockData.blockType = type;
        b->blockData.rotType = rot;
        b->blockData.colorType1 = proto::COLOR_TYPE_RED;
        b->blockData.colorType2 = proto::COLOR_TYPE_BLUE;
        b->position = pos;
        return b;
    }
    // A virus registered in the main grid at the cell.
    std::shared_ptr<PuxGameBlock> Occupy(Point cell) {
        // Cell (2, 3) becomes position (2000, 3000). Unlike Placed, this sets no id, point or link
        // data.
        auto b = Model(proto::BLOCK_TYPE_VIRUS, cell * 1000);
        logic().MainCellData.At(cell).block = b;
        return b;
    }
    // A block with an id of its own, registered in its main-grid cell.
    std::shared_ptr<PuxGameBlock> Placed(proto::BlockType type, Point cell,
                                         proto::ColorType colour = proto::COLOR_TYPE_RED, int hp = 1) {
        auto b = Model(type, cell * 1000);
        b->blockData.colorType1 = colour;
        b->blockData.hp = hp;
        b->blockData.point = cell;
        // ID and uid must agree, so both take the same number. GoogleTest makes a new fixture for
        // each test, so numbering starts again at 1.
        b->ID = b->blockData.uid = nextId++;
        logic().MainCellData.At(cell).block = b;
        // The cell links to itself, as the block's own cell.
        logic().MainCellData.At(cell).linkData = cell;
        return b;
    }
    // A view of the model, taken from its pool and in use on the board.
    PuxGameBaseObj* View(const std::shared_ptr<PuxGameBlock>& model) {
        PuxGameBaseObj* view = PuxGameBlockResource::GetBlockObject(model->Type());
        EXPECT_NE(view, nullptr);
        // The same 70 x 70 cell size that the area's dimensions are based on.
        view->Init(*board, 70.0f, 70.0f);
        view->transform().SetParent(area->normalBlock.Get());
        view->IsUsing(true);
        // The skin is set last, once the view has its board, its parent layer and its in-use mark.
        view->SetSkin(model);
        return view;
    }
    // A model with a stack of statuses, top last.
    std::shared_ptr<PuxGameBlock> WithStatus(proto::BlockType type, Point pos,
                                             std::vector<MapInfo::BlockStatusInfo> statuses) {
        auto b = Model(type, pos);
        // The list is taken by value and moved into shared storage, so a vector the caller passes
        // by name stays unchanged.
        b->blockData.statusInfoList = std::make_shared<MapInfo::StatusList>(std::move(statuses));
        return b;
    }
    // The world point of board units.
    static engine::Vector2 World(Point units) {
        // The third argument is half the area's extent: 35 x 6 = 210 across and 35 x 8 = 280 along
        // the other axis.
        return {PuxBoardGeometry::ScreenCoord(units.x, kAreaPos.x, 35.0f * kWidth, 70),
                PuxBoardGeometry::ScreenCoord(units.y, kAreaPos.y, 35.0f * kHeight, 70)};
    }

    TestBoard* board = nullptr;
    PuxGameCellArea* area = nullptr;
    RecordingPuxSound sound;
    TestServices services;
    std::int32_t nextId = 1;
};

}  // namespace tavor::testing
