#pragma once
// The league background of the versus screens: the template for the
// player's league grade (the lobby's or the game's list), made under the
// widget when it starts.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class PuxmBackGround : public MonoBehaviourUI, public HookOwner {
public:
    enum class MULTI_BG_TYPE : std::int32_t { Lobby = 0, Ingame = 1 };

    PuxmBackGround() = default;
    PuxmBackGround(const PuxmBackGround&) = delete;

    // The player's league grade (1 the lowest); required.
    void SetLeagueGrade(std::function<std::int32_t()> leagueGrade) { _leagueGrade = std::move(leagueGrade); }
    std::string HookOwnerName() const override { return "PuxmBackGround"; }
    void DeclareRequired(RequiredHooks& hooks) const override { hooks.Need("leagueGrade", _leagueGrade); }

    MULTI_BG_TYPE bgType = MULTI_BG_TYPE::Ingame;
    // Templates by league grade - 1 (objects outside the scenes).
    std::vector<engine::Ref<engine::GameObject>> lobbyBackgrounds;
    std::vector<engine::Ref<engine::GameObject>> gameBackgrounds;
    engine::Ref<engine::GameObject> previewBG;

    engine::GameObject* Shown() const { return _objBg.Get(); }

protected:
    void Start() override;

private:
    std::function<std::int32_t()> _leagueGrade;
    engine::Ref<engine::GameObject> _objBg;
};

}  // namespace tavor
