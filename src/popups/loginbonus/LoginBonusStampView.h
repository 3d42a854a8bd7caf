#pragma once
// One day of the login-bonus card: the day's first reward (picture and
// quantity), the check mark and the footprint of a received day, the
// effects of the day just received and the marker of the next day.
// A character's thumbnail is loaded later; a view gone by then drops it.
//
// Threading: main thread only.
#include <cstdint>
#include <string>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "proto/rules/PuxEvent.h"

namespace tavor {

class LoginBonusStampView : public MonoBehaviourUI {
public:
    enum class EState { Checked = 0, Normal = 1 };
    enum class EAnim { GetTodayReward = 0, OpenNextReward = 1 };

    // The day's position on the card (0 is the first day).
    int stampIndex = 0;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> quantityText;
    engine::Ref<engine::Transform> heartTimeHolder;
    engine::Ref<engine::GameObject> checkMark;
    engine::Ref<engine::GameObject> footprint;
    engine::Ref<engine::GameObject> footprintBack;
    engine::Ref<engine::GameObject> checkEffect;
    engine::Ref<engine::GameObject> footprintEffect;
    engine::Ref<engine::GameObject> goOpenNextReward;
    // The clip the next-reward object plays; empty: none.
    std::string openNextRewardClip;

    // The day's first item; a day without items is left as it is.
    void SetData(EState state, const PuxEventLoginBonus::RewardInfo& info);
    void SetData(EState state, std::int32_t day, proto::ItemType itemType, std::int32_t itemId, std::int32_t quantity);
    void SetState(EState state);
    void PlayAnim(EAnim anim);
    void ShowFootprint();
    void ShowNextReward();

    EState State() const { return _state; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowItem(proto::ItemType itemType, std::int32_t itemId, std::int32_t quantity);

    EState _state = EState::Normal;
};

}  // namespace tavor
