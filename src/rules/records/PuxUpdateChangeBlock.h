#pragma once
#include <cstdint>
#include <vector>

#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;

// Blocks whose kind changed, each as it is after the change.
class PuxUpdateChangeBlock : public PuxUpdateBase {
public:
    explicit PuxUpdateChangeBlock(PuxUpdatePriority& order) : PuxUpdateBase(CHANGE_TYPE::ChangeBlockType, order) {}

    void Add(const PuxGameBlock& block);

    std::vector<proto::BlockInfo> data;
    bool isSkill = false;
    std::int32_t rewardType = 0;
};

}  // namespace tavor
