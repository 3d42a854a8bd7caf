/*
 * Keeps pairs of painted and clean objects showing one look: the initial state sets them all, the
 * clean call turns them all clean, and copying repoints them through the copy map.
 */
#include "world/map/chapters/LobbyChapter16.h"

namespace tavor {

void LobbyChapter16::ShowPlate(std::size_t index, bool clean) {
    if (index < plates_Paint.size()) SetObjectActive(plates_Paint[index], !clean);
    if (index < plates_Clean.size()) SetObjectActive(plates_Clean[index], clean);
}

void LobbyChapter16::InitCleanState(CleanState state) {
    LobbyChapter::InitCleanState(state);
    // HalfClean changes no plate here, so each keeps the look it had.
    if (!HasPlates() || state == CleanState::HalfClean) return;
    for (std::size_t i = 0; i < plates_Paint.size(); ++i) ShowPlate(i, state == CleanState::Clean);
}

void LobbyChapter16::ShowCleanPlate() {
    if (!HasPlates()) return;
    for (std::size_t i = 0; i < plates_Clean.size(); ++i) ShowPlate(i, true);
}

void LobbyChapter16::OnCopied(const engine::CopyMap& map) {
    LobbyChapter::OnCopied(map);
    for (auto*& plate : plates_Paint) plate = Remap(map, plate);
    for (auto*& plate : plates_Clean) plate = Remap(map, plate);
}

}  // namespace tavor
