#pragma once
// One league row: emblem, box, MMR threshold, win reward, promotion reward
// and the best box rewards behind an info button. The league list shows one
// per grade (`LeagueInfo`); the versus result shows the league after and
// before a change (`Promotion_Cur`, `Promotion_Before`). Every view is
// optional: a row template may lack any of them.
//
// Filling a row also raises the player's best league to the current one.
//
// Threading: main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "GameBase.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "versus/league/LeagueBox.h"
#include "versus/league/LeagueEmblem.h"
#include "versus/league/LeagueViewServices.h"

namespace tavor {

namespace gameproto = com::ostrum::brisa::kvend::common::model::protocol;

class RewardItemInfo;

enum class LeagueInfoItemType : std::int32_t { LeagueInfo = 0, Promotion_Cur = 1, Promotion_Before = 2 };

class PuxmLeagueInfoItem : public MonoBehaviourUI, public HookOwner {
public:
    PuxmLeagueInfoItem() = default;
    PuxmLeagueInfoItem(const PuxmLeagueInfoItem&) = delete;

    void SetServices(LeagueViewServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmLeagueInfoItem"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void SetLeagueInfoItem(std::int32_t grade);
    void SetLeagueInfoItem_Promotion(std::int32_t grade, std::int32_t promotionReward);
    void PromotionReceivedReward();
    void RefreshData();
    void InitBestRewardInfo();
    void SetBestReward(const gameproto::LeagueBaseData& league);

    const gameproto::LeagueBaseData* LeagueData() const { return _hasData ? &_leagueData : nullptr; }
    bool IsNotPromotionReward() const { return _isNotPromotionReward; }

    // ---- Views ----
    engine::Ref<engine::GameObject> objNormal;
    engine::Ref<engine::GameObject> objSelect;
    engine::Ref<engine::GameObject> objReward;
    engine::Ref<engine::GameObject> objNotReward;
    engine::Ref<engine::Text> textLeagueUpReward;
    engine::Ref<engine::Text> textLeagueGrade;
    engine::Ref<engine::Text> textLeaguePoint;
    engine::Ref<engine::Text> textPromotionRewardValue;
    engine::Ref<engine::Text> textWinRewardValue;
    engine::Ref<engine::Text> textPromotionRewardDesc;
    engine::Ref<LeagueEmblem> imgLeagueIcon;
    engine::Ref<LeagueBox> imgLeagueBox;
    engine::Ref<engine::Image> imgWinReward;
    engine::Ref<engine::Image> imgPromotionReward;
    engine::Ref<engine::Button> btnInfo;
    engine::Ref<engine::TweenScale> tsTooltip;
    std::vector<engine::Ref<RewardItemInfo>> rewardItemInfo;
    engine::Ref<engine::Text> textPromotionLeague;
    LeagueInfoItemType itemType = LeagueInfoItemType::LeagueInfo;

protected:
    void OnDestroy() override { _infoTap.Dispose(); }

private:
    // False when the grade has no league row (the row stays as it was).
    bool Fill(std::int32_t grade);
    void SetTooltipShown(bool shown);
    bool TooltipShown() const;
    void OnInfoTap();
    void SetRewardIcon(const engine::Ref<engine::Image>& image, const gameproto::RewardBaseData* reward) const;

    // The installed services, or null.
    const LeagueViewServices* Installed() const { return _services ? &*_services : nullptr; }

    std::optional<LeagueViewServices> _services;
    gameproto::LeagueBaseData _leagueData;
    bool _hasData = false;
    bool _isNotPromotionReward = false;
    engine::Subscription _infoTap;
};

}  // namespace tavor
