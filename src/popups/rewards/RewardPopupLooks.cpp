/*
 * Derives names, counts, icons and descriptions from reward data for the popups to share. Names
 * take two steps, from an enum value to a label and from the label to rich text, and every text
 * lookup here goes through RichText. The functions keep no state and read the text service and
 * sprites on each call.
 */
#include "popups/rewards/RewardPopupLooks.h"

#include "app/player/GlobalMyInfo.h"
#include "assets/text/TextService.h"
#include "foundation/values/TextFormat.h"
#include "rules/map/MapInfo.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor::reward_looks {

bool IsTimeHeart(const proto::RewardData& reward) {
    return reward.itemtype() == proto::ITEM_TYPE_HEART && reward.itemid() != 0;
}

std::int32_t ShownCount(const proto::RewardData& reward) { return IsTimeHeart(reward) ? 1 : reward.quantity(); }

// With "x{0}", a quantity of 5 gives "x5", while a timed heart gives "x1" whatever its quantity.
std::string CountText(std::string_view format, const proto::RewardData& reward) {
    return FormatText(format, ShownCount(reward));
}

std::string ItemNameLabel(proto::ItemType type, std::int32_t itemId) {
    // The protobuf value name itself is the glossary label, so renaming an enum value also changes
    // the text that is looked up.
    if (type == proto::ITEM_TYPE_GAME_ITEM) return proto::ItemCode_Name(static_cast<proto::ItemCode>(itemId));
    return proto::ItemType_Name(type);
}

std::string CharacterNameLabel(std::int32_t code) {
    return proto::CharacterCode_Name(static_cast<proto::CharacterCode>(code));
}

std::string RichText(std::string_view file, std::string_view label, int fontSize) {
    auto texts = TextService();
    return texts ? texts->GetRichText(file, label, fontSize) : std::string(label);
}

std::string RewardName(proto::ItemType type, std::int32_t itemId, int fontSize) {
    if (type == proto::ITEM_TYPE_CHARACTER) return RichText("Glossary_Characters", CharacterNameLabel(itemId), fontSize);
    return RichText("Glossary_ItemName", ItemNameLabel(type, itemId), fontSize);
}

void ShowRewardIcon(const proto::RewardData& reward, engine::Image* icon, engine::Transform* heartHolder) {
    SpriteResource* sprites = UiResources::Sprites();
    if (!sprites) return;
    if (reward.itemtype() == proto::ITEM_TYPE_HEART) {
        // For hearts the item id is read as the HeartType. The call also receives the holder and
        // the quantity, which the plain item icon below does not need.
        sprites->GetHeartIcon(static_cast<proto::HeartType>(reward.itemid()), icon, heartHolder, reward.quantity(),
                              1.0f);
        return;
    }
    if (icon) icon->sprite = sprites->GetItemIcon(reward.itemid(), reward.itemtype());
}

std::string ChapterClearDescription(const GlobalMyInfo* myInfo, const std::string& rewardName, int fontSize) {
    // Without player data or a highest stage, `highest` is null and the chapter text is chosen.
    const std::shared_ptr<const MapInfo> highest = myInfo ? myInfo->singleGameInfo.GetHighestStageMapInfo() : nullptr;
    const bool lastWorld = highest && highest->worldRelationType == proto::WORLD_RELATION_TYPE_LAST_WORLD;
    const std::string format = RichText("Scene_Lobby", lastWorld ? "Stage_World_Clear" : "Stage_Chapter_Clear", fontSize);
    // Without a text service the format is the bare label, which has no placeholder for the reward
    // name.
    return FormatText(format, rewardName);
}

}  // namespace tavor::reward_looks
