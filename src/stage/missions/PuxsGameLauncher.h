#pragma once
// The single-player launcher: the base launcher that also stays stopped once
// the missions are clear or, on a pill stage, the pills are spent, provided
// no extra time or pills are on their way and nothing on the board moves.
// The first step that stops it empties the cool-time gauge and hides the
// launcher pills; any step that does not clears the board's last-moving flag.
//
// Threading: main thread only (the fixed step).
#include <functional>
#include <string>

#include "board/field/PuxGameLauncher.h"
#include "foundation/RequiredHooks.h"
#include "stage/missions/StageBoardDoor.h"

namespace tavor {

class GlobalPlayInfo;

struct PuxsGameLauncherServices {
    // Required.
    GlobalPlayInfo* playInfo = nullptr;
    StageBoardDoor* board = nullptr;
    // The mission panel's IsMissionAllClear. Required.
    std::function<bool()> isMissionAllClear;
    // The play limit's waitLimitAnim; unset, nothing is on its way.
    std::function<bool()> waitLimitAnim;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo).Need("board", board).Need("isMissionAllClear", isMissionAllClear);
    }
};

class PuxsGameLauncher : public PuxGameLauncher, public HookOwner {
public:
    PuxsGameLauncher() = default;
    PuxsGameLauncher(const PuxsGameLauncher& other) : PuxGameLauncher(other), HookOwner(other) {}

    void SetServices(PuxsGameLauncherServices services) { _services = std::move(services); }

    std::string HookOwnerName() const override { return "PuxsGameLauncher"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // True while the launcher must stay stopped.
    bool CheckMission() const override;

private:
    PuxsGameLauncherServices _services;
};

}  // namespace tavor
