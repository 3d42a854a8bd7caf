#pragma once
// Shared looks of the reward popups: the text labels of a reward's name,
// count texts, icons (hearts with their time holder) and the chapter-clear
// description.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMyInfo;

namespace reward_looks {

// A heart reward with a non-zero id is a timed unlimited-heart reward.
bool IsTimeHeart(const proto::RewardData& reward);
// The number a count text shows: 1 for a timed heart, else the quantity.
std::int32_t ShownCount(const proto::RewardData& reward);
// `format` ("x{0}", "X{0}") filled with ShownCount.
std::string CountText(std::string_view format, const proto::RewardData& reward);

// The label of an item's name in "Glossary_ItemName": the ItemCode's name
// for a game item, the ItemType's name otherwise.
std::string ItemNameLabel(proto::ItemType type, std::int32_t itemId);
// The label of a character's name in "Glossary_Characters".
std::string CharacterNameLabel(std::int32_t code);
// The reward's name as rich text (a character's or an item's).
std::string RewardName(proto::ItemType type, std::int32_t itemId, int fontSize);
// The rich text of (file, label); the label itself without a text service.
std::string RichText(std::string_view file, std::string_view label, int fontSize);

// Shows the reward's icon: a heart through the heart icon with its time
// holder, anything else the item icon. Nothing without sprite resources.
void ShowRewardIcon(const proto::RewardData& reward, engine::Image* icon, engine::Transform* heartHolder);

// The chapter-clear description: "Stage_World_Clear" when the player's
// highest stage is on the last map of its world, else "Stage_Chapter_Clear"
// (Scene_Lobby), filled with `rewardName`.
std::string ChapterClearDescription(const GlobalMyInfo* myInfo, const std::string& rewardName, int fontSize);

}  // namespace reward_looks

}  // namespace tavor
