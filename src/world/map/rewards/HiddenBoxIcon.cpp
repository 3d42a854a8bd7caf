/*
 * Joins a world's hidden-stage box to its reward bubble: a tap on the box plays the opening drama,
 * and a tap on the bubble's dimmed button hides it. Init fills the bubble for a world, and from
 * then on each enabling asks for the once-per-world opening.
 */
#include "world/map/rewards/HiddenBoxIcon.h"

#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"

namespace tavor {

void HiddenBoxIcon::Init(const std::string& mapID, std::int32_t world) {
    worldNumber = world;
    _initialised = true;
    if (!hiddenRewardBubble) return;
    hiddenRewardBubble->Show(false);
    hiddenRewardBubble->SetReward(mapID, world);
    // Already shown: this is the showing for the world.
    if (gameObject().activeInHierarchy()) hiddenRewardBubble->OpenOncePerWorld(worldNumber);
}

void HiddenBoxIcon::Start() {
    if (buttonBoxArea) {
        buttonBoxArea->onClick
            .Subscribe([this] {
                if (hiddenRewardBubble) hiddenRewardBubble->PlayOpeningDrama();
            })
            .AddTo(lifetime());
    }
    if (hiddenRewardBubble && hiddenRewardBubble->ButtonDimmed()) {
        hiddenRewardBubble->ButtonDimmed()
            ->onClick
            .Subscribe([this] {
                if (hiddenRewardBubble) hiddenRewardBubble->Show(false);
            })
            .AddTo(lifetime());
    }
}

// An enabling before Init is skipped, as no world is set yet; Init then asks for the opening
// itself if the box is active.
void HiddenBoxIcon::OnEnable() {
    if (_initialised && hiddenRewardBubble) hiddenRewardBubble->OpenOncePerWorld(worldNumber);
}

void HiddenBoxIcon::OnCopied(const engine::CopyMap& map) {
    buttonBoxArea = Remap(map, buttonBoxArea);
    hiddenRewardBubble = Remap(map, hiddenRewardBubble);
}

}  // namespace tavor
