/*
 * Checks edge chains from their making to their return to the pool, then the label that grades a
 * chain count. Edge tests build an EdgeInfo, pass it through the board's SetEdge and follow the
 * resulting view: its place on the border, the rules model it is tied to, its answer to a break
 * and its growth on the engine clock. Pool counts are read through static calls, apart from the
 * board's own lists. The label tests first check the count-to-grade table, then show grades and
 * run frames until the clip hides them.
 */
#include "board/pieces/PuxGameEdgeChainObj.h"

#include <gtest/gtest.h>

#include <string>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/PuxGameChainObj.h"

namespace tavor::testing {
namespace {

class EdgeTest : public BoardTest {
protected:
    static proto::EdgeInfo Info(proto::EdgeType type, proto::EdgeDirType dir, int uid) {
        proto::EdgeInfo info;
        info.set_edgetype(type);
        info.set_edgedirtype(dir);
        info.set_uid(uid);
        return info;
    }
    // The helper returns a value, so it cannot use a fatal ASSERT: a wrong view type is recorded
    // as a failure and null still goes back to the caller.
    PuxGameEdgeChainObj* Chain(proto::EdgeType type, proto::EdgeDirType dir, int uid, Point slot) {
        auto* obj = dynamic_cast<PuxGameEdgeChainObj*>(board->SetEdge(Info(type, dir, uid), slot));
        EXPECT_NE(obj, nullptr);
        return obj;
    }
    PuxUpdateBreak Record() { return PuxUpdateBreak(logic().UpdateResult().Priority(), PuxUpdateBreak::BREAK_TYPE::Match); }
};

TEST_F(EdgeTest, ChainsLieAlongTheirBorder) {
    // Both chains use slot {2, 3}. Horizontal and vertical edges are kept in separate grids, so
    // neither replaces the other, and the board must list two.
    PuxGameEdgeChainObj* h = Chain(proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_HORIZONTAL, 7, {2, 3});
    PuxGameEdgeChainObj* v = Chain(proto::EDGE_TYPE_CHAIN_SILVER, proto::EDGE_DIR_TYPE_VERTICAL, 8, {2, 3});
    EXPECT_EQ(h->RectTransform()->anchoredPosition, engine::Vector2(-35, -70));
    EXPECT_EQ(v->RectTransform()->anchoredPosition, engine::Vector2(-70, -35));
    EXPECT_EQ(h->transform().parent(), area->normalEdge.Get());
    EXPECT_EQ(h->edgeObj->transform().localEulerAngles, engine::Vector3());
    EXPECT_EQ(v->edgeObj->transform().localEulerAngles, engine::Vector3(0, 0, 90));
    EXPECT_EQ(h->chain->sprite.name(), "chain_gold");
    EXPECT_EQ(v->chain->sprite.name(), "chain_silver");
    ASSERT_TRUE(h->Edge());
    EXPECT_EQ(h->Edge()->ID, 7);
    EXPECT_EQ(h->Edge()->edgeData.uid, 7);
    EXPECT_EQ(board->ListUseEdge().size(), 2u);
    EXPECT_EQ(board->EdgeObjectList().size(), 2u);
}

TEST_F(EdgeTest, AKnownEdgeIsShownWithItsModel) {
    auto known = logic().NewPuxGameEdge(proto::EDGE_DIR_TYPE_VERTICAL, {4, 5}, proto::EDGE_TYPE_CHAIN_GOLD);
    known->edgeData.uid = 99;
    // The model goes into the vertical grid before the view is made, at the same slot and with the
    // same uid, 99. The view must then take up this very object, not one of its own.
    logic().edgeVData.At(4, 5).edge = known;
    EXPECT_EQ(Chain(proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_VERTICAL, 99, {4, 5})->Edge(), known);
}

TEST_F(EdgeTest, AGoldChainStaysAndASilverOneGoesWithTheBrickSound) {
    PuxGameEdgeChainObj* gold = Chain(proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_HORIZONTAL, 1, {1, 1});
    PuxGameEdgeChainObj* silver = Chain(proto::EDGE_TYPE_CHAIN_SILVER, proto::EDGE_DIR_TYPE_HORIZONTAL, 2, {2, 1});
    const PuxUpdateBreak record = Record();
    // The answer to OnBreak tells whether the edge goes: gold says false, stays in use and makes
    // no sound, while silver says true and is released within the call.
    EXPECT_FALSE(gold->OnBreak(PuxUpdateBreak::EdgeData(*gold->Edge(), true), record));
    EXPECT_TRUE(gold->IsUsing());
    EXPECT_TRUE(sound.requests.empty());
    EXPECT_TRUE(silver->OnBreak(PuxUpdateBreak::EdgeData(*silver->Edge(), true), record));
    EXPECT_FALSE(silver->IsUsing());
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0], (RecordingPuxSound::Request{SOUND_GAME_PUX::Break_Brick, SOUND_DATA_TYPE::Effect,
                                                             SOUND_PLAY_TYPE::Once}));
    // The released view is back in the edge pool, the gold one still out.
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(EdgeObjectTypes::EdgeChain), 1u);
}

TEST_F(EdgeTest, AnEdgeArrivingWithANewLineGrowsInFor0point8Seconds) {
    auto edge = logic().NewPuxGameEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, {1, 1}, proto::EDGE_TYPE_CHAIN_GOLD);
    edge->edgeData.uid = 5;
    // The flag has to be on the model before the view is built, because the growth is already
    // running when Chain returns.
    edge->isRegen = true;
    logic().edgeHData.At(1, 1).edge = edge;
    PuxGameEdgeChainObj* obj = Chain(proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_HORIZONTAL, 5, {1, 1});
    ASSERT_TRUE(obj->twsRegen);
    EXPECT_TRUE(obj->twsRegen->enabled());
    EXPECT_EQ(obj->twsRegen->from, engine::Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_DOUBLE_EQ(obj->twsRegen->duration, 0.8);
    // 45 frames are 0.75 s, just short of the end, and 6 more make 0.85 s, just past it. The
    // model's flag must drop only when the growth is done.
    engine().RunFrames(45, 1.0 / 60.0);
    EXPECT_TRUE(edge->isRegen);
    engine().RunFrames(6, 1.0 / 60.0);
    EXPECT_FALSE(edge->isRegen);
    EXPECT_EQ(obj->edgeObj->transform().localScale, engine::Vector3(1, 1, 1));
}

TEST_F(EdgeTest, ClearingTheBoardSendsEdgeViewsToTheEdgePool) {
    Chain(proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_HORIZONTAL, 1, {1, 1});
    Chain(proto::EDGE_TYPE_CHAIN_SILVER, proto::EDGE_DIR_TYPE_VERTICAL, 2, {2, 1});
    board->ClearAllObj(true);
    EXPECT_TRUE(board->ListUseEdge().empty());
    EXPECT_TRUE(board->EdgeObjectList().empty());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(EdgeObjectTypes::EdgeChain), 0u);
    // A lower bound, so views already idle in the pool before this test do not make it fail.
    EXPECT_GE(PuxGameBlockResource::IdleCount(EdgeObjectTypes::EdgeChain), 2u);
}

TEST(ChainGradeTest, CountsToGrades) {
    using G = PuxGameChainObj::STEP_TYPE;
    // The rows sit on the borders: 2 is the last Normal, 3 the first Good, and from 6 upwards the
    // grade no longer rises.
    const std::pair<int, G> rows[] = {{0, G::Normal}, {2, G::Normal},    {3, G::Good},     {4, G::Verygood},
                                      {5, G::Great},  {6, G::Excelent}, {60, G::Excelent}};
    for (const auto& [count, grade] : rows) EXPECT_EQ(PuxGameChainObj::GradeOf(count), grade) << count;
}

TEST_F(PieceTest, TheChainLabelShowsItsGradeAndHidesWhenItsClipEnds) {
    PuxGameChainObj* chain = PuxPieceTemplates::BuildChainDisplay(nullptr);
    chain->Init();
    const auto excelent = static_cast<size_t>(PuxGameChainObj::STEP_TYPE::Excelent);
    chain->Show({10, 20}, 60);
    engine::GameObject& grade = chain->chainTr[excelent]->gameObject();
    EXPECT_TRUE(grade.activeSelf());
    EXPECT_EQ(chain->chainCount[excelent]->text, "CHAIN 60");
    EXPECT_EQ(chain->chainTr[excelent]->position(), engine::Vector3(10, 20, 0));
    for (size_t i = 0; i < chain->chainTr.size(); ++i) {
        if (i == excelent) continue;
        EXPECT_FALSE(chain->chainTr[i]->gameObject().activeSelf()) << i;
    }
    // After 30 frames (0.5 s) the label is shown again with 6, which has the same grade as 60 and
    // so uses the same object. It is still on 50 frames after that and gone after 70, so a clip
    // lasts between 0.83 and 1.17 s. Without the restart it would have ended before the 80th frame
    // in all.
    engine().RunFrames(30, 1.0 / 60.0);
    EXPECT_TRUE(grade.activeSelf());
    // A second show of the grade restarts it.
    chain->Show({30, 40}, 6);
    EXPECT_EQ(chain->chainCount[excelent]->text, "CHAIN 6");
    engine().RunFrames(50, 1.0 / 60.0);
    EXPECT_TRUE(grade.activeSelf());
    engine().RunFrames(20, 1.0 / 60.0);
    EXPECT_FALSE(grade.activeSelf());
    // No frames run here, so it is Init, not the end of the clip, that hides the label.
    chain->Show({0, 0}, 3);
    chain->Init();
    EXPECT_FALSE(chain->chainTr[static_cast<size_t>(PuxGameChainObj::STEP_TYPE::Good)]->gameObject().activeSelf());
}

}  // namespace
}  // namespace tavor::testing
