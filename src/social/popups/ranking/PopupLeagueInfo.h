#pragma once
// The table of versus leagues: one row per league grade of the master data,
// the highest grade at the top, arranged 0.2 s after each activation so that
// the player's own league row is in view. Without a league table the error
// box for INVALID_RESPONSE opens at each activation and the popup stays empty.
// The rows are made once per popup object, at its first showing.
//
// Threading: main thread only. The delayed arrangement never outlives the
// active popup.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "ui/popup/PopupBase.h"
#include "versus/league/PuxmLeagueInfoItem.h"

namespace tavor {

struct LeagueInfoServices {
    // The error box of a missing league table.
    Boxes& boxes;
    // The number of leagues of the master data's league table; 0 without one.
    std::function<std::int32_t()> leagueCount{};
    // The player's live league grade.
    std::function<std::int32_t()> myLeagueGrade{};
    // Makes one league row (every view made, services set) under `parent`;
    // league rows are made, not copied.
    std::function<PuxmLeagueInfoItem*(engine::GameObject& parent)> makeRow{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("leagueCount", leagueCount).Need("myLeagueGrade", myLeagueGrade).Need("makeRow", makeRow);
    }
};

class PopupLeagueInfo : public PopupBase, public HookOwner {
public:
    static constexpr double kArrangeDelaySeconds = 0.2;

    // ---- Set in the template ----
    engine::Ref<engine::ScrollRect> leagueScrollRect;
    // The scroll view's content, the rows' parent (every row as high as its
    // rectangle); its vertical anchored
    // position is how far the content is moved up.
    engine::Ref<engine::RectTransform> content;
    // The visible area's height.
    float viewHeight = 800.0f;

    PopupLeagueInfo() = default;
    PopupLeagueInfo(const PopupLeagueInfo& other);

    void SetServices(LeagueInfoServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const LeagueInfoServices* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupLeagueInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    void OnClose() override;

    // Index k holds the row of grade k + 1.
    const std::vector<engine::Ref<PuxmLeagueInfoItem>>& Rows() const { return _leagueInfoItem; }
    // The offset of the last arrangement (tests).
    float LastOffset() const { return _lastOffset; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void BuildRows();
    void Activate();
    engine::Task CoTimeCheck();
    void Arrange();

    std::optional<LeagueInfoServices> _services;
    std::vector<engine::Ref<PuxmLeagueInfoItem>> _leagueInfoItem;
    engine::TaskHandle _coTimeCheck;
    float _lastOffset = 0.0f;
    bool _shown = false;
};

}  // namespace tavor
