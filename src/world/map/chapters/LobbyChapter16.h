#pragma once
// A chapter whose scenery carries plates that switch between the painted
// and the clean look with the chapter (and show clean once its cleaning
// has swept past them).
//
// Threading: main thread only.
#include <cstddef>
#include <vector>

#include "engine/GameObject.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {

class LobbyChapter16 : public LobbyChapter {
public:
    // Paired by index; a pair is switched only where both sides are set.
    std::vector<engine::GameObject*> plates_Paint;
    std::vector<engine::GameObject*> plates_Clean;

    void InitCleanState(CleanState state) override;
    void ShowCleanPlate() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool HasPlates() const { return !plates_Paint.empty() && !plates_Clean.empty(); }
    void ShowPlate(std::size_t index, bool clean);
};

}  // namespace tavor
