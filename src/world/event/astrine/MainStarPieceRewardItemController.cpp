/*
 * Fills one reward item view with its count, a background sized to that count and an icon picked
 * by name, and replays its tween on request. The owner may call Initialize again on the same view.
 */
#include "world/event/astrine/MainStarPieceRewardItemController.h"

#include <algorithm>
#include <string>

#include "assets/text/NumberExtensions.h"

namespace tavor {

MainStarPieceRewardItemController::MainStarPieceRewardItemController(const MainStarPieceRewardItemController& other)
    : MonoBehaviourUI(other),
      _itemIcon(other._itemIcon),
      _count(other._count),
      _countBg(other._countBg),
      _tween(other._tween),
      _itemSprites(other._itemSprites) {}

void MainStarPieceRewardItemController::OnCopied(const engine::CopyMap& map) {
    _itemIcon = Remap(map, _itemIcon);
    _count = Remap(map, _count);
    _countBg = Remap(map, _countBg);
    _tween = Remap(map, _tween);
}

float MainStarPieceRewardItemController::CountBackgroundWidth(std::string_view countText) {
    // Characters, not bytes: a grouping mark may take more than one byte.
    std::size_t length = 0;
    for (const char c : countText) {
        // Skips UTF-8 continuation bytes (10xxxxxx): a two-byte no-break space between digits
        // counts once, so 1 234 has length 5.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
    }
    // Empty text takes the first width, and text longer than the table takes the last, so the
    // index stays in range.
    const std::size_t index = std::clamp<std::size_t>(length, 1, BG_WIDTH.size()) - 1;
    return BG_WIDTH[index];
}

void MainStarPieceRewardItemController::Initialize(proto::ItemCode itemCode, std::int32_t count) {
    const std::string text = NumberExtensions::ToLocalizedString(static_cast<int>(count));
    if (_count) _count->text = text;
    if (_countBg) _countBg->sizeDelta.x = CountBackgroundWidth(text);
    if (!_itemIcon) return;
    const std::string& name = proto::ItemCode_Name(itemCode);
    if (name.empty()) return;
    // The sprite's name must equal the enum value's name exactly; empty sprites are passed over.
    const auto it = std::find_if(_itemSprites.begin(), _itemSprites.end(),
                                 [&name](const engine::Sprite& sprite) { return sprite && sprite.name() == name; });
    if (it != _itemSprites.end()) _itemIcon->sprite = *it;
}

void MainStarPieceRewardItemController::DoTween() {
    if (!_tween) return;
    // Rewound first, so each opening plays the tween from its start.
    _tween->ResetToBeginning();
    _tween->PlayForward();
}

}  // namespace tavor
