#pragma once
// Gimmick and helper views on the pieces' board: blocks registered in the
// main grid with their views, break records, the stage rule the views read,
// and the engine clock advanced by fixed frames.
#include <algorithm>
#include <memory>
#include <string>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "engine/animation/Animator.h"

namespace tavor::testing {

class GimmickTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        map = std::make_shared<MapInfo>();
        map->width = kWidth;
        map->height = kHeight;
        logic().MapData(map);
        logic().ListAvailableColor() = {proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE};
    }

    // A block of the type registered at the cell, with its view.
    template <class T = PuxGameBlockObj>
    T* Place(proto::BlockType type, Point cell, std::int32_t hp = 1, Point size = Point(1, 1)) {
        auto model = Model(type, cell * 1000);
        model->blockData.point = cell;
        model->blockData.hp = hp;
        model->blockData.size = size;
        for (std::int32_t x = 0; x < size.x; ++x)
            for (std::int32_t y = 0; y < size.y; ++y) logic().MainCellData.At(cell + Point(x, y)).block = model;
        logic().ListBlock().push_back(model);
        auto* view = dynamic_cast<T*>(View(model));
        EXPECT_NE(view, nullptr) << "view class of block type " << type;
        return view;
    }
    static PuxUpdateBreak::Data Hit(const PuxGameBlock& block, proto::BlockStatus status = proto::BLOCK_STATUS_NONE) {
        PuxUpdateBreak::Data d(block, true);
        d.blockStatusInfo.status = status;
        return d;
    }
    PuxUpdateBreak Record(PuxUpdateBreak::BREAK_TYPE type = PuxUpdateBreak::BREAK_TYPE::Match) {
        return PuxUpdateBreak(logic().UpdateResult().Priority(), type);
    }
    bool Break(PuxGameBaseObj& view, proto::BlockStatus status = proto::BLOCK_STATUS_NONE,
               PuxUpdateBreak::BREAK_TYPE type = PuxUpdateBreak::BREAK_TYPE::Match) {
        return view.OnBreak(Hit(*view.Block(), status), Record(type));
    }
    void Seconds(double s) { engine().RunFrames(static_cast<int>(s * 50.0 + 0.5), 0.02); }

    int Played(SOUND_GAME_PUX key) const {
        return static_cast<int>(std::count_if(sound.requests.begin(), sound.requests.end(),
                                              [&](const RecordingPuxSound::Request& r) { return r.key == key; }));
    }
    // The triggers set on the view's animator, in order.
    static std::vector<std::string> Triggers(const PuxGameBlockObj& view) {
        std::vector<std::string> out;
        if (const engine::Animator* a = view.blockAnimator.Get())
            for (const auto& call : a->calls())
                if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
        return out;
    }
    static std::string LastTrigger(const PuxGameBlockObj& view) {
        const auto all = Triggers(view);
        return all.empty() ? std::string() : all.back();
    }
    // Targeting and creation tables that cover the whole board.
    static std::vector<MapInfo::ProbabilityTable> WholeBoard() { return {{0, kHeight, 100}}; }

    std::shared_ptr<MapInfo> map;
};

}  // namespace tavor::testing
