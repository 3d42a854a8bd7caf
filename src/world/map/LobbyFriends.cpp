/*
 * Accepts friend data and display calls without changing anything; the task completes without
 * waiting.
 */
#include "world/map/LobbyFriends.h"

namespace tavor {

void LobbyFriends::SetData(std::vector<FriendStageInfo> /*list*/) {}

void LobbyFriends::UpdateDisplay() {}

void LobbyFriends::Show(bool /*show*/) {}

engine::Task LobbyFriends::DramaIconChange() { co_return; }

}  // namespace tavor
