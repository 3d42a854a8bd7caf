#pragma once
// The reward box of a hidden stage on its mission panel: shown as still to
// be won (`SetActive(true)`: the closed box) or as won (the opened box).
// Either object may be left unset on the template.
//
// Threading: main thread only.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class HiddenStageRewardBoxController : public MonoBehaviourUI {
public:
    HiddenStageRewardBoxController() = default;
    HiddenStageRewardBoxController(const HiddenStageRewardBoxController& other)
        : MonoBehaviourUI(other), activeBox(other.activeBox), inactiveBox(other.inactiveBox), _active(other._active) {}

    void SetActive(bool active) {
        _active = active;
        SetObjectActive(activeBox, active);
        SetObjectActive(inactiveBox, !active);
    }
    // Still to be won.
    bool IsActive() const { return _active; }

    engine::Ref<engine::GameObject> activeBox;
    engine::Ref<engine::GameObject> inactiveBox;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        activeBox = Remap(map, activeBox);
        inactiveBox = Remap(map, inactiveBox);
    }

private:
    bool _active = true;
};

}  // namespace tavor
