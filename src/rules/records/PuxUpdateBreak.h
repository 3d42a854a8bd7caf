#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;
class PuxGameEdge;

// Blocks and chain edges hit by one cause. A producer constructs its break
// record before it breaks anything, so the records the breaking itself makes
// sort after it.
class PuxUpdateBreak : public PuxUpdateBase {
public:
    enum class BREAK_TYPE : std::int32_t {
        Match = 0,
        Skill = 1,
        Shell = 2,
        Flower = 3,
        ClearBreak = 4,
        Item = 5,
        HP = 6,
        Mission = 7,
        OnlyDust = 8,
    };

    // One hit on a block or on one half of a pill, copied before the hit
    // changes anything.
    struct Data {
        Data() = default;
        Data(const PuxGameBlock& block, bool firstData);

        std::int32_t id = 0;
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        MapInfo::BlockStatusInfo blockStatusInfo;
        proto::ColorType color = proto::COLOR_TYPE_NONE;
        std::int32_t hp = 0;
        std::int32_t attribute = 0;
        Point point;
        proto::RotationType rotType = proto::ROTATION_TYPE_0;
    };

    struct EdgeData {
        EdgeData() = default;
        // firstData has no effect; kept for symmetry with Data.
        EdgeData(const PuxGameEdge& edge, bool firstData);

        std::int32_t id = 0;
        proto::EdgeType edgeType = proto::EDGE_TYPE_NONE;
        proto::EdgeDirType edgeDirType = proto::EDGE_DIR_TYPE_NONE;
    };

    // Room for the entries of a usual break, made with the record (a
    // shelved record keeps it), so that filling it seldom allocates.
    static constexpr std::size_t kReservedEntries = 16;

    PuxUpdateBreak(PuxUpdatePriority& order, BREAK_TYPE type)
        : PuxUpdateBase(CHANGE_TYPE::Break, order), breakType(type) {
        data.reserve(kReservedEntries);
    }

    // As newly constructed, keeping the lists' storage.
    void Renew(PuxUpdatePriority& order, BREAK_TYPE type) {
        changeType = CHANGE_TYPE::Break;
        priority = order.Take();
        data.clear();
        edgeData.clear();
        breakType = type;
        breakTypeIdx = 0;
        standPoint = Point();
        chainCount = 0;
        isPlayEffect = true;
        isPlayEffectOfSkill = false;
    }

    std::vector<Data> data;
    std::vector<EdgeData> edgeData;
    BREAK_TYPE breakType = BREAK_TYPE::Match;
    std::int32_t breakTypeIdx = 0;
    Point standPoint;
    std::int32_t chainCount = 0;
    bool isPlayEffect = true;
    bool isPlayEffectOfSkill = false;
};

}  // namespace tavor
