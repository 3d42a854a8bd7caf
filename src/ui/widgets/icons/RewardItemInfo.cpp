/*
 * Turns one reward into a character card or an item cell, switching both objects on each call so
 * that a cell can be refilled with the other kind. The card's contents come from one filler shared
 * by all cells.
 */
#include "ui/widgets/icons/RewardItemInfo.h"

#include <utility>

#include "engine/GameObject.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/values/TextFormat.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

RewardItemInfo::CardFiller& TheFiller() {
    static RewardItemInfo::CardFiller filler;
    return filler;
}

}  // namespace

void RewardItemInfo::SetCardFiller(CardFiller filler) { TheFiller() = std::move(filler); }

void RewardItemInfo::SetData(const proto::RewardBaseData& reward) {
    gameObject().SetActive(true);
    const int type = reward.itemtype();
    // The item types are tested as one numeric range; for a type outside it the reward id is read
    // as a character code, shown at rank 1.
    if (type < proto::ITEM_TYPE_COIN || type > proto::ITEM_TYPE_GAME_ITEM) {
        proto::CharacterData character;
        character.set_charactercode(static_cast<proto::CharacterCode>(reward.rewardid()));
        character.set_rank(1);
        MonoBehaviourUI::SetObjectActive(characterCard, true);
        if (characterCard && TheFiller()) TheFiller()(*characterCard, character, proto::GAME_MODE_MULTI);
        MonoBehaviourUI::SetObjectActive(goItem, false);
        return;
    }
    MonoBehaviourUI::SetObjectActive(characterCard, false);
    MonoBehaviourUI::SetObjectActive(goItem, true);
    if (imgItemIcon) {
        // Without a sprite resource the icon keeps its earlier picture.
        if (SpriteResource* sprites = UiResources::Sprites()) {
            imgItemIcon->sprite = sprites->GetItemIcon(reward.rewardid(), static_cast<proto::ItemType>(type));
        }
    }
    // An upper amount of 5 reads "x5".
    if (textItemCount) textItemCount->text = FormatText("x{0}", reward.amountmax());
}

}  // namespace tavor
