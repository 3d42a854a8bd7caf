#pragma once
// The star count of a locked hidden stage's world ("<collected>/<required>",
// the collected count in red) and the hidden stage's rewards.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "rules/map/MapInfo.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupStarSpecialStage : public PopupBase {
public:
    static constexpr const char* kStarFormat = "<color=\"#ff5050\">{0}</color>/{1}";

    struct Args {
        std::int32_t StartCount = 0;
        std::int32_t MaxStarCount = 0;
        std::shared_ptr<const ::tavor::MapInfo> MapInfo;
    };

    PopupStarSpecialStage() = default;
    PopupStarSpecialStage(const PopupStarSpecialStage& other)
        : PopupBase(other), star(other.star), rewardIcons(other.rewardIcons) {}

    engine::Ref<engine::Text> star;
    // A component implementing IHiddenStageRewardIcons; may be absent.
    engine::Ref<engine::Component> rewardIcons;

    void OnShow(const PopupParam& param) override;
    void SetStarCount(std::int32_t count, std::int32_t maxCount);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
