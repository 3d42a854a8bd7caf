#pragma once

#include <array>
#include <string_view>

#include "proto/messages/ProtocolManager.h"

namespace tavor {

// One schema file of the game protocol and the file id (desc_id) under which
// the client registers it.
struct GameProtocolFile {
  int id;
  std::string_view fileName;
};

// The game's file-id table. Result.proto (enums only) and Cheat.proto (never
// sent) have no id.
inline constexpr std::array<GameProtocolFile, 12> kGameProtocolFiles{{
    {0, "Common.proto"},
    {1, "Event.proto"},
    {2, "GameBase.proto"},
    {5, "Shop.proto"},
    {6, "Friends.proto"},
    {7, "Mailbox.proto"},
    {9, "Single.proto"},
    {10, "Multi.proto"},
    {11, "Mission.proto"},
    {12, "Rank.proto"},
    {13, "User.proto"},
    {14, "MultiLeague.proto"},
}};

// The id the table gives a file name; -1 for a file that is not in the table.
int GameProtocolFileId(std::string_view fileName);

// Registers every file of the table whose generated code is part of the
// program, under its id. Files not built yet are skipped; ids already taken
// keep their file. Returns how many files of the table are registered
// afterwards under their own id.
int RegisterGameProtocols(ProtocolManager& manager = ProtocolManager::Instance());

}  // namespace tavor
