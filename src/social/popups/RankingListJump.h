#pragma once
// Where the ranking lists jump to show the player's row: the row's middle
// (kCellOffset of a cell) at kScrollerOffset of the viewport.

namespace tavor::ranking_list_jump {

inline constexpr float kScrollerOffset = 0.55f;
inline constexpr float kCellOffset = 0.5f;

}  // namespace tavor::ranking_list_jump
