#pragma once
// A loaded board for the match and break tests: a stage from text rows (top
// row first, letters of StageMapBuilder), then blocks dropped onto it as a
// landing does, and the break records the step collected.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateBreak.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {

class MatchServices : public RulesServices, public PuxSound {
public:
    void PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override {
        sounds.push_back(static_cast<std::int32_t>(key));
    }
    void SendReportWithMessage(std::int32_t code, std::string_view, bool) override { reports.push_back(code); }
    std::vector<std::int32_t> sounds;
    std::vector<std::int32_t> reports;
};

struct MatchBoard {
    // `edit` adjusts the stage before it is loaded.
    explicit MatchBoard(const std::vector<std::string>& rowsTopDown,
                        const std::function<void(StageMapBuilder&)>& edit = {}) {
        const auto h = static_cast<std::int32_t>(rowsTopDown.size());
        const auto w = static_cast<std::int32_t>(rowsTopDown.front().size());
        StageMapBuilder builder(w, h);
        builder.Rows(rowsTopDown);
        if (edit) edit(builder);
        logic.SetSound(&services);
        logic.Init(std::make_shared<MapInfo>(builder.Build()), 7);
        logic.updateResult.Clear();
    }

    BlockPtr At(std::int32_t x, std::int32_t y) const { return logic.MainCellData.At(x, y).block; }

    // A new block whose main cell is `main`, landed there (BLOCK_DROP).
    BlockPtr Drop(proto::BlockType type, Point main, proto::ColorType c1,
                  proto::ColorType c2 = proto::COLOR_TYPE_NONE, proto::RotationType rot = proto::ROTATION_TYPE_0,
                  MapInfo::StatusList statuses = {}) {
        auto b = logic.NewPuxGameBlock(main, type, c1, c2, std::make_shared<MapInfo::StatusList>(std::move(statuses)),
                                       rot, 1, 0, Point(1, 1), 0);
        landed = logic.AddCellData(b, PuxGameLogic::ADDCELL_TYPE::BLOCK_DROP);
        return b;
    }
    BlockPtr DropPill(Point main, proto::ColorType c) { return Drop(proto::BLOCK_TYPE_PILL_ONE, main, c); }

    std::vector<std::shared_ptr<PuxUpdateBreak>> Breaks() const {
        std::vector<std::shared_ptr<PuxUpdateBreak>> out;
        for (const auto& r : logic.updateResult.resultList) {
            if (auto b = std::dynamic_pointer_cast<PuxUpdateBreak>(r)) out.push_back(b);
        }
        return out;
    }
    // The cells of every hit of every break record of the step, in order.
    std::vector<Point> HitCells() const {
        std::vector<Point> out;
        for (const auto& b : Breaks()) {
            for (const auto& d : b->data) out.push_back(d.point);
        }
        return out;
    }

    MatchServices services;
    PuxGameLogic logic{&services};
    bool landed = false;
};

inline std::vector<Point> Sorted(std::vector<Point> v) {
    std::sort(v.begin(), v.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return v;
}

}  // namespace tavor::test
