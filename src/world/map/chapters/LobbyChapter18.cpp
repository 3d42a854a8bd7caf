/*
 * Swaps a river between its painted and clean objects after the base chapter has applied the same
 * state, and hands the connecting piece to InitConnectImage in the painted state alone.
 */
#include "world/map/chapters/LobbyChapter18.h"

namespace tavor {

void LobbyChapter18::InitCleanState(CleanState state) {
    LobbyChapter::InitCleanState(state);
    switch (state) {
        case CleanState::Clean:
            SetObjectActive(river_clean, true);
            SetObjectActive(river_paint, false);
            break;
        case CleanState::Paint:
            SetObjectActive(river_paint, true);
            SetObjectActive(river_clean, false);
            InitConnectImage(connectRiver);
            break;
        case CleanState::HalfClean:
            // HalfClean leaves both river objects as they were.
            break;
    }
}

void LobbyChapter18::OnCopied(const engine::CopyMap& map) {
    LobbyChapter::OnCopied(map);
    river_paint = Remap(map, river_paint);
    river_clean = Remap(map, river_clean);
    connectRiver = Remap(map, connectRiver);
}

}  // namespace tavor
