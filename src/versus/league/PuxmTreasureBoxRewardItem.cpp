/*
 * Shows one slot of the pick, first as a face-up preview and then as a box with a reward behind
 * it. SetItem fills the preview and stores the owner's callback, ShowBox swaps to the closed box,
 * and GetBoxItem fills the reward side. OpenLeagueBoxItem is the path for a picked box: it also
 * lets the reward reach the player's data and plays the opening. Both sides choose between the
 * same three layouts: character, losing item and ordinary item.
 */
#include "versus/league/PuxmTreasureBoxRewardItem.h"

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/resources/SpriteResource.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "proto/rules/GameRuleConstants.h"
#include "ui/util/UIUtilities.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

void SetImageActive(const engine::Ref<engine::Image>& image, bool active) {
    if (image) MonoBehaviourUI::SetObjectActive(&image->gameObject(), active);
}

// Sets both states together, so a button that is shown again does not keep an old interactable
// value.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown, bool interactable) {
    if (engine::Button* b = button.Get()) {
        b->interactable = interactable;
        MonoBehaviourUI::SetObjectActive(&b->gameObject(), shown);
    }
}

// The character's profile thumbnail, loaded into `image` while it exists.
void ShowThumbnail(std::int32_t code, const engine::Ref<engine::Image>& image) {
    SpriteResource* sprites = UiResources::Sprites();
    if (sprites == nullptr || !image) return;
    sprites->GetProfileThumbnailIcon(code, [image](engine::Sprite sprite) {
        if (engine::Image* target = image.Get()) target->sprite = std::move(sprite);
    });
}

// Compares the id alone, whatever the item type. Callers test for a character first, so a
// character with the same id is still drawn as a character.
bool IsLosing(std::int32_t code) { return code == PuxmTreasureBoxRewardItem::kLosingItemCode; }

}  // namespace

// Slots are copies of one template. Each reference into the template is exchanged for its
// counterpart in the copy; a view field left out here would keep pointing at the template, and
// every slot would draw on that one object.
void PuxmTreasureBoxRewardItem::OnCopied(const engine::CopyMap& map) {
    objItem = Remap(map, objItem);
    imgItem = Remap(map, imgItem);
    imgCharacter = Remap(map, imgCharacter);
    textItemCount = Remap(map, textItemCount);
    getItem = Remap(map, getItem);
    getLosingItem = Remap(map, getLosingItem);
    btnItemIcon = Remap(map, btnItemIcon);
    HeartTimeHolder = Remap(map, HeartTimeHolder);
    objBox = Remap(map, objBox);
    btnBox = Remap(map, btnBox);
    imgBox = Remap(map, imgBox);
    animBoxOpen = Remap(map, animBoxOpen);
    objReward = Remap(map, objReward);
    imgBoxItem = Remap(map, imgBoxItem);
    imgBoxCharacter = Remap(map, imgBoxCharacter);
    textBoxItemCount = Remap(map, textBoxItemCount);
    getItem_WithBox = Remap(map, getItem_WithBox);
    getLosingItem_WithBox = Remap(map, getLosingItem_WithBox);
}

void PuxmTreasureBoxRewardItem::Start() {
    // Both buttons lead to the same handler: the box button serves the closed box, the icon button
    // a revealed medal. The owner tells the cases apart by what it has recorded for the index.
    if (btnBox) btnBox->onClick.Subscribe([this] { OnTap(); }).AddTo(lifetime());
    if (btnItemIcon) btnItemIcon->onClick.Subscribe([this] { OnTap(); }).AddTo(lifetime());
}

void PuxmTreasureBoxRewardItem::OnTap() {
    if (_services) _services->sounds.Effect(SOUND_MAIN_PUXM::Box_Select);
    // Empty until SetItem has run, so an earlier tap only plays the sound.
    if (_onSelected) _onSelected(_cachedIndex);
}

void PuxmTreasureBoxRewardItem::SetItem(std::int32_t index, proto::ItemType itemType, std::int32_t rewardCode,
                                        std::int32_t count, SelectCallback onSelected) {
    _cachedIndex = index;
    _onSelected = std::move(onSelected);
    SetObjectActive(objItem, true);
    SetObjectActive(objBox, false);
    // The loose values are packed into a RewardData because the shared icon and count helpers take
    // one.
    proto::RewardData reward;
    reward.set_itemtype(itemType);
    reward.set_itemid(rewardCode);
    reward.set_quantity(count);
    if (itemType == proto::ITEM_TYPE_CHARACTER) {
        SetObjectActive(getItem, true);
        SetObjectActive(getLosingItem, false);
        SetImageActive(imgCharacter, true);
        SetImageActive(imgItem, false);
        ShowThumbnail(rewardCode, imgCharacter);
        UIHelper::SetText(textItemCount, reward_looks::CountText("X{0}", reward));
        return;
    }
    // The losing layout needs neither icon nor count, so it returns before both.
    if (IsLosing(rewardCode)) {
        SetObjectActive(getItem, false);
        SetObjectActive(getLosingItem, true);
        return;
    }
    SetObjectActive(getItem, true);
    SetObjectActive(getLosingItem, false);
    SetImageActive(imgCharacter, false);
    SetImageActive(imgItem, true);
    reward_looks::ShowRewardIcon(reward, imgItem.Get(), HeartTimeHolder.Get());
    // A timed heart counts as one; the hearts text is lower-case.
    UIHelper::SetText(textItemCount,
                      reward_looks::CountText(itemType == proto::ITEM_TYPE_HEART ? "x{0}" : "X{0}", reward));
}

// Slots are reused between openings, so this puts back what an earlier opening left: the reward is
// hidden, scale and colour are reset and the icon button is off.
void PuxmTreasureBoxRewardItem::ShowBox() {
    SetObjectActive(objReward, false);
    if (LeagueBox* box = imgBox.Get()) {
        box->transform().localScale = engine::Vector3{1.0f, 1.0f, 1.0f};
        box->SetColor(engine::Color::white());
    }
    // Visible but not tappable: the owner turns taps on with SetBoxInteractable once the shuffle
    // is over.
    ShowButton(btnBox, true, false);
    SetObjectActive(getItem_WithBox, true);
    SetObjectActive(getLosingItem_WithBox, false);
    ShowButton(btnItemIcon, false, false);
    SetObjectActive(objItem, false);
    SetObjectActive(objBox, true);
}

void PuxmTreasureBoxRewardItem::SetBoxInteractable(bool on) {
    if (btnBox) btnBox->interactable = on;
}

void PuxmTreasureBoxRewardItem::SetLeagueBoxImage(const engine::Sprite& sprite) {
    if (LeagueBox* box = imgBox.Get()) box->SetBox(sprite);
}

// Says false for anything but hearts, and also when the player or master data is missing, so in
// those cases GetBoxItem goes on to Grant.
bool PuxmTreasureBoxRewardItem::OverHeartLimit(const proto::RewardData& reward) const {
    if (reward.itemtype() != proto::ITEM_TYPE_HEART || !MyInfo() || !Master()) return false;
    const std::int32_t limit = Master()->MasterData().heartbasedata().userheartlimit();
    return !HeartsWithinUserLimit(MyInfo()->hearts.Value(), reward.quantity(), limit);
}

// Applies the reward to the player's data, and only when the caller allows it. Rewards that came
// with the opening are shown with bAllowInventory false and end here.
void PuxmTreasureBoxRewardItem::Grant(const proto::RewardData& reward, bool bAllowInventory) {
    GlobalMyInfo* me = MyInfo();
    if (!bAllowInventory || me == nullptr) return;
    const bool full = me->GetIsFullItemInventory(reward.itemtype(), static_cast<proto::ItemCode>(reward.itemid()),
                                                 reward.quantity());
    // With an icon view every reward type takes this one path, and a full inventory means nothing
    // is applied.
    if (imgBoxItem) {
        if (!full) me->ApplyRewardItem(reward, false);
        return;
    }
    // Without an icon the slot grants only what the bar shows at once.
    switch (reward.itemtype()) {
        // Coins are applied without looking at the inventory, while the four item types below need
        // room. Any other type, a heart for example, is not applied in this branch, so a new type
        // needs its own case.
        case proto::ITEM_TYPE_COIN:
            me->ApplyRewardItem(reward, true);
            break;
        case proto::ITEM_TYPE_GAME_ITEM:
        case proto::ITEM_TYPE_CHARACTER:
        case proto::ITEM_TYPE_GAME_ITEM_PIECE:
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            if (!full) me->ApplyRewardItem(reward, true);
            break;
        default:
            break;
    }
}

// Fills the reward side in one of the three layouts, then grants and switches the buttons. The
// layout comes first, so a reward stopped by the heart limit is still visible.
void PuxmTreasureBoxRewardItem::GetBoxItem(const proto::RewardData& reward, bool bAllowInventory) {
    if (reward.itemtype() == proto::ITEM_TYPE_CHARACTER) {
        SetObjectActive(objReward, true);
        SetObjectActive(getItem_WithBox, true);
        SetObjectActive(getLosingItem_WithBox, false);
        SetImageActive(imgBoxCharacter, true);
        SetImageActive(imgBoxItem, false);
        ShowThumbnail(reward.itemid(), imgBoxCharacter);
        UIHelper::SetText(textBoxItemCount, reward_looks::CountText("X{0}", reward));
    } else if (IsLosing(reward.itemid())) {
        SetObjectActive(objReward, true);
        SetObjectActive(getItem_WithBox, false);
        SetObjectActive(getLosingItem_WithBox, true);
    } else {
        SetObjectActive(objReward, true);
        SetObjectActive(getItem_WithBox, true);
        SetObjectActive(getLosingItem_WithBox, false);
        SetImageActive(imgBoxCharacter, false);
        SetImageActive(imgBoxItem, true);
        // No holder for timed hearts is passed here, unlike in SetItem.
        reward_looks::ShowRewardIcon(reward, imgBoxItem.Get(), nullptr);
        UIHelper::SetText(textBoxItemCount, reward_looks::CountText("X{0}", reward));
    }
    // Shown but not granted: the player data would pass the heart limit.
    if (OverHeartLimit(reward)) return;
    Grant(reward, bAllowInventory);
    // The revealed box takes no more taps; from here only a medal's icon button can reach the
    // owner.
    ShowButton(btnBox, false, false);
    SetIconButtonFor(reward);
}

void PuxmTreasureBoxRewardItem::SetIconButtonFor(const proto::RewardData& reward) {
    // Only a medal stays tappable after the reveal, because a tap on it opens the medal tip; for
    // other rewards the owner would do nothing.
    const bool medal = reward.itemtype() == proto::ITEM_TYPE_DOCTOR_MEDAL;
    ShowButton(btnItemIcon, medal, medal);
}

void PuxmTreasureBoxRewardItem::OpenLeagueBoxItem(const proto::RewardData& reward) {
    // Passes true because this reward was just won by a tap and still has to reach the player's
    // data.
    GetBoxItem(reward, true);
    if (engine::Animation* anim = animBoxOpen.Get()) anim->Play();
    // Repeated because GetBoxItem returns before its own button changes when the heart limit stops
    // the grant; without these two calls that opened box would keep its button.
    SetIconButtonFor(reward);
    ShowButton(btnBox, false, false);
}

}  // namespace tavor
