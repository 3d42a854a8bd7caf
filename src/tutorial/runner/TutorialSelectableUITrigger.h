#pragma once
// Keeps a control locked until a tutorial is cleared: locked, the control is
// not interactable and `disableObj` shows; unlocked, it is interactable and
// `enableObj` shows. A trigger whose tutorial is not cleared when it is
// created checks once per frame and unlocks in the first frame that finds
// the tutorial cleared; it never locks again by itself. Controllers may
// unlock it early with `SetInteractable(true)`.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct TutorialInfo;

class TutorialSelectableUITrigger final : public engine::Component {
public:
    // Unset hooks ask the tutorial manager.
    struct Services {
        // optional: the tutorial manager answers (the running client sets none)
        std::function<bool(std::int32_t eventId)> isClearTutorial;
        // optional: the tutorial manager answers
        std::function<const TutorialInfo*(std::int32_t eventId)> getTutorialInfo;
    };
    void SetServices(Services services) { _services = std::move(services); }

    TutorialSelectableUITrigger() = default;
    TutorialSelectableUITrigger(const TutorialSelectableUITrigger& other)
        : Component(other),
          selector(other.selector),
          disableObj(other.disableObj),
          enableObj(other.enableObj),
          triggerTutorialEventKey(other.triggerTutorialEventKey),
          _services(other._services) {}

    engine::Ref<engine::Selectable> selector;
    engine::Ref<engine::GameObject> disableObj;
    engine::Ref<engine::GameObject> enableObj;
    proto::TutorialEventKey triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(0);

    void SetInteractable(bool on);
    // True while the per-frame check runs.
    bool IsWatching() const { return _watching; }

protected:
    void Awake() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
    const TutorialInfo* _entry = nullptr;
    bool _watching = false;
};

}  // namespace tavor
