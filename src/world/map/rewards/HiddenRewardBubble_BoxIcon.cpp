/*
 * Fills a bubble with a stage's extra rewards and opens it for the length of one animation.
 * SetReward splits the master rows into characters and items and passes both lists to
 * InitRewardSlots, which fills or hides the slots. OpenOncePerWorld runs PlayOpeningDrama, whose
 * CoOpeningDrama task hides the bubble again when the clip ends. SetReward does not show the
 * bubble, so the slots must be filled before it opens.
 */
#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "world/map/rewards/HiddenRewardBubbleItemInfo.h"

namespace tavor {

namespace {

// Both ends are inclusive: character reward ids 1 and 35 get a slot, 0 and 36 are dropped.
constexpr std::int32_t kFirstDoctorCode = 1;
constexpr std::int32_t kLastDoctorCode = 35;

}  // namespace

std::string HiddenRewardBubble_BoxIcon::ShownPreferenceKey(std::int32_t worldNumber) {
    return "tavor.world.special-stage-reward-shown-world" + std::to_string(worldNumber);
}

void HiddenRewardBubble_BoxIcon::Start() {
    if (animationComp) animationComp->playAutomatically = false;
}

// Points the copied fields at the copy's own objects; a new pointer field needs a line here too.
void HiddenRewardBubble_BoxIcon::OnCopied(const engine::CopyMap& map) {
    animationComp = Remap(map, animationComp);
    buttonDimmed = Remap(map, buttonDimmed);
    for (auto*& slot : rewards_character) slot = Remap(map, slot);
    for (auto*& slot : rewards_item) slot = Remap(map, slot);
    badgeIcon = Remap(map, badgeIcon);
}

void HiddenRewardBubble_BoxIcon::SetReward(const std::string& mapID, std::int32_t worldNumber) {
    // An empty map ID returns before the slots are touched, so they keep their earlier contents.
    if (mapID.empty()) return;
    std::vector<proto::RewardData> characters;
    std::vector<proto::RewardData> items;
    // Without master data both lists stay empty, and the calls below then hide the slots.
    const GlobalMaster* master = _services.master ? _services.master() : nullptr;
    if (master) {
        if (const auto rewards = master->GetStageExtraRewardFromStageData(mapID)) {
            for (const auto* row : *rewards) {
                if (!row) continue;
                proto::RewardData reward;
                reward.set_itemtype(static_cast<proto::ItemType>(row->itemtype()));
                reward.set_itemid(row->rewardid());
                reward.set_quantity(row->amountmin());
                if (row->itemtype() == proto::ITEM_TYPE_CHARACTER) {
                    if (row->rewardid() >= kFirstDoctorCode && row->rewardid() <= kLastDoctorCode) {
                        characters.push_back(std::move(reward));
                    }
                } else {
                    items.push_back(std::move(reward));
                }
            }
        }
    }
    InitRewardSlots(rewards_character, characters);
    InitRewardSlots(rewards_item, items);
    if (badgeIcon && _services.setBadge) {
        // The world number is an offset from the first world badge type.
        _services.setBadge(*badgeIcon, proto::BADGE_TYPE_WORLD_START + worldNumber, proto::BADGE_GRADE_TYPE_PLATINUM);
    }
}

void HiddenRewardBubble_BoxIcon::Show(bool value) { SetObjectActive(&gameObject(), value); }

void HiddenRewardBubble_BoxIcon::PlayOpeningDrama() {
    Show(true);
    // Show sets this object's own flag, but an inactive parent still keeps it inactive, and then
    // no task is started.
    if (gameObject().activeInHierarchy()) StartTask(CoOpeningDrama());
}

void HiddenRewardBubble_BoxIcon::InitRewardSlots(const std::vector<HiddenRewardBubbleItemInfo*>& slots,
                                                 const std::vector<proto::RewardData>& reward_data_list) {
    // The slot count is the limit: with 3 slots and 5 rewards the last 2 are not shown, with 1
    // reward slots 1 and 2 are hidden.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        HiddenRewardBubbleItemInfo* slot = slots[i];
        if (!slot) continue;
        if (i < reward_data_list.size()) {
            slot->SetReward(reward_data_list[i]);
            slot->Show(true);
        } else {
            slot->Show(false);
        }
    }
}

engine::Task HiddenRewardBubble_BoxIcon::CoOpeningDrama() {
    if (animationComp) {
        // The loop below tests the pointer again after each frame, since it can change while the
        // task is suspended.
        animationComp->Play("AN_Hiddenstage_Reward");
        while (animationComp && animationComp->isPlaying()) co_await engine::NextFrame();
    }
    Show(false);
}

void HiddenRewardBubble_BoxIcon::OpenOncePerWorld(std::int32_t worldNumber) {
    if (!_services.getPreferenceFlag || !_services.setPreferenceFlag) return;
    const std::string key = ShownPreferenceKey(worldNumber);
    if (_services.getPreferenceFlag(key)) return;
    PlayOpeningDrama();
    _services.setPreferenceFlag(key, true);
}

}  // namespace tavor
