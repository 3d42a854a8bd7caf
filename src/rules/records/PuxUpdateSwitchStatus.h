#pragma once
#include <cstdint>

#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;

// A block's top status switched from one status to another.
class PuxUpdateSwitchStatus : public PuxUpdateBase {
public:
    PuxUpdateSwitchStatus(PuxUpdatePriority& order, const PuxGameBlock& block, proto::BlockStatus preStatus,
                          proto::BlockStatus afterStatus);

    std::int32_t id = 0;
    proto::BlockStatus preStatus = proto::BLOCK_STATUS_NONE;
    proto::BlockStatus afterStatus = proto::BLOCK_STATUS_NONE;
};

}  // namespace tavor
