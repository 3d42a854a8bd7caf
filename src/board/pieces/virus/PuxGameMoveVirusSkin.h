#pragma once
// The pooled body of a moving virus of one colour: its art with the
// animator of the four triggers ("Idle", "Appear", "Disappear", "Destroy")
// and one mark per hit point.
//
// Threading: main thread only.
#include <vector>

#include "engine/GameObject.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor {

class PuxGameMoveVirusSkin : public PoolableBase {
public:
    PuxGameMoveVirusSkin() = default;
    PuxGameMoveVirusSkin(const PuxGameMoveVirusSkin& other) = default;

    // Mark i stands for hit point i + 1.
    std::vector<engine::Ref<engine::GameObject>> virusHPObj;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        PoolableBase::OnCopied(map);
        RemapAll(map, virusHPObj);
    }
};

}  // namespace tavor
