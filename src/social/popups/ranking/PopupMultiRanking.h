#pragma once
// The versus leaderboards that are not limited to friends: a regional and a
// global tab, each a podium of ranks 1 to 3 and a recycling list from rank 4
// on. Every showing starts empty on the regional tab and asks the ranking
// service once per tab viewed; a failed board leaves its tab empty and is
// asked again at the next switch to it.
//
// Threading: main thread only. Board answers and the 200 ms jump timer run on
// the main thread; an answer that comes after the popup is gone is dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "social/popups/ranking/RankingNumber.h"
#include "social/ranking/RankInfo.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/league/LeagueEmblem.h"

namespace tavor {

struct MultiRankingServices {
    using OnBoard = std::function<void(const Error& error, const social::RankMap<social::MultiUserRankInfo>* board)>;
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    BusyIndicator& indicator;
    PlayerData& player;
    // The error box of a failed board.
    Boxes& boxes;
    std::function<void(OnBoard)> loadGlobal{};
    std::function<void(OnBoard)> loadRegion{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class MultiRankingSlotView : public MonoBehaviourUI {
public:
    static constexpr int TOP_RANKER = 3;
    engine::Ref<ProfileIcon> icon;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<RankingNumber> rankingNumber;
    engine::Ref<engine::Text> txtMmrPoints;
    engine::Ref<LeagueEmblem> imgLeague;
    engine::Ref<engine::GameObject> imgBackMe;
    engine::Ref<engine::GameObject> imgUnderline;
    engine::Color myColor = engine::Color::white();
    engine::Color defaultColor = engine::Color::black();

    // The row at list index `dataIndex` (board index dataIndex + 3).
    void SetData(const social::MultiUserRankInfo& info, int dataIndex, std::int64_t myUserNo);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupMultiRanking : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    enum class ERankingMenu : std::int32_t { None = 0, Global = 1, Region = 2 };
    static constexpr int TOP_RANKER = 3;
    static constexpr float kCellSize = 140.0f;
    static constexpr double kJumpDelaySeconds = 0.2;

    struct PodiumPlace {
        engine::Ref<ProfileIcon> icon;
        engine::Ref<engine::Text> name;
        engine::Ref<LeagueEmblem> emblem;
        engine::Ref<engine::Text> points;
    };

    // ---- Set in the template ----
    engine::Ref<RecyclingList> scrollList;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<engine::Toggle> menuGlobal;
    engine::Ref<engine::Toggle> menuRegion;
    engine::Ref<engine::Image> podiumBackdrop;
    engine::Sprite spriteGlobal;
    engine::Sprite spriteRegion;
    // Gold, silver, bronze.
    std::array<PodiumPlace, 3> podium;
    engine::Color colorGlobal = engine::Color::white();
    engine::Color colorRegion = engine::Color::white();

    PopupMultiRanking() = default;
    PopupMultiRanking(const PopupMultiRanking& other);

    void SetServices(MultiRankingServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupMultiRanking"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void ChangeTab(ERankingMenu menu);

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    // ---- State (tests) ----
    ERankingMenu rankingMenu() const { return _rankingMenu; }
    const std::vector<social::MultiUserRankInfo>& globalList() const { return _globalList; }
    const std::vector<social::MultiUserRankInfo>& regionList() const { return _regionList; }
    // Remembers the list's position on the shown tab (the list's scroll report).
    void OnScrolled();

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<social::MultiUserRankInfo>& ListOf(ERankingMenu menu) { return menu == ERankingMenu::Global ? _globalList : _regionList; }
    const std::vector<social::MultiUserRankInfo>* Shown() const;
    void BindToggle(engine::Toggle* toggle, ERankingMenu menu);
    void OnBoard(ERankingMenu menu, const Error& error, const social::RankMap<social::MultiUserRankInfo>* board);
    void DrawPodium();
    void JumpToMyRow();
    void ReloadAt(float normalized);
    float Normalized() const;

    std::optional<MultiRankingServices> _services;
    std::vector<social::MultiUserRankInfo> _globalList;
    std::vector<social::MultiUserRankInfo> _regionList;
    ERankingMenu _rankingMenu = ERankingMenu::None;
    bool _pendingGlobal = false;
    bool _pendingRegion = false;
    bool _bInitPopup = false;
    float _cachedGlobalPosition = 0.0f;
    float _cachedRegionPosition = 0.0f;
    engine::Subscription _timerDisposable;
    std::vector<engine::Subscription> _toggles;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
