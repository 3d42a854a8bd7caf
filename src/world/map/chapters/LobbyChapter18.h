#pragma once
// A chapter with a river that follows its look; the river piece that joins
// the chapter before shows, while painted, once that chapter is cleared.
//
// Threading: main thread only.
#include "engine/GameObject.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {

class LobbyChapter18 : public LobbyChapter {
public:
    engine::GameObject* river_paint = nullptr;
    engine::GameObject* river_clean = nullptr;
    engine::GameObject* connectRiver = nullptr;

    void InitCleanState(CleanState state) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
