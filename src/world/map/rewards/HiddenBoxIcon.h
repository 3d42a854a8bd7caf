#pragma once
// The hidden-stage reward box of a world, with the bubble of its rewards.
//
// Threading: main thread only.
#include <cstdint>
#include <string>

#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/stage/ready/StageReadyLinks.h"

namespace tavor {

class HiddenRewardBubble_BoxIcon;

class HiddenBoxIcon : public MonoBehaviourUI, public IStageReadyHiddenBoxIcon {
public:
    engine::Button* buttonBoxArea = nullptr;
    HiddenRewardBubble_BoxIcon* hiddenRewardBubble = nullptr;
    std::int32_t worldNumber = 0;

    void Init(const std::string& mapID, std::int32_t world) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool _initialised = false;
};

}  // namespace tavor
