#pragma once
// The league badge of the versus lobby: the emblem and the league text
// follow each change of the player's league grade; `SetLeague` writes the
// player's MMR; the button opens the league list.
//
// Threading: main thread only; the grade subscription lives as long as the
// view.
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "versus/league/LeagueEmblem.h"
#include "versus/league/LeagueViewServices.h"

namespace tavor {

class PuxmMainLeagueInfo : public MonoBehaviourUI, public HookOwner {
public:
    PuxmMainLeagueInfo() = default;
    PuxmMainLeagueInfo(const PuxmMainLeagueInfo&) = delete;

    void SetServices(LeagueViewServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmMainLeagueInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
        if (_services) hooks.Need("play", _services->play).Need("openLeagueList", _services->openLeagueList);
    }

    void SetLeague();

    engine::Ref<LeagueEmblem> imgLeagueLandMark;
    engine::Ref<engine::Text> textLeagueCount;
    engine::Ref<engine::Text> textMmrPoints;
    engine::Ref<engine::Button> btnLeagueSelect;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGrade(std::int32_t grade);

    // The installed services, or null.
    const LeagueViewServices* Installed() const { return _services ? &*_services : nullptr; }

    std::optional<LeagueViewServices> _services;
    engine::Subscription _selectTap;
    engine::Subscription _grade;
};

}  // namespace tavor
