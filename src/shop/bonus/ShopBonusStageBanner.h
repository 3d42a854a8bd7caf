#pragma once
// The bonus-stage banner at the top of the diamond tab: the free play, the
// paid play with its price and bonus ratio, or the dimmed time to the daily
// reset (total hours, so 26 h reads "26"). It follows the bonus-stage store:
// it redraws when it starts and on each pulse of `OnNotifyBonusStage`. Until
// the versus tutorial is cleared it always offers the free play; once
// cleared, counts not received hide it.
//
// A tap in the lobby or the versus lobby opens the stage-ready popup of the
// bonus stage ("7-10001-0"; without that map: the 5045 error box); elsewhere
// only a notice. Disabling the banner stops an opening on its way.
//
// Threading: main thread only.
#include <optional>
#include <string>

#include "app/stores/GlobalBonusStage.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class ShopBonusStageBanner : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* kNoTimeText = "00:00:00";

    ShopBonusStageBanner() = default;
    ShopBonusStageBanner(const ShopBonusStageBanner& other);

    engine::Ref<engine::GameObject> objFreeBtn;
    engine::Ref<engine::Button> btnFree;
    // An `IBonusStageIconPaidTag`.
    engine::Ref<engine::Component> paidTag;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Button> btnPaid;
    engine::Ref<engine::GameObject> objPaid;
    engine::Ref<engine::Text> txtCooldown;
    engine::Ref<engine::GameObject> objCooldownDimed;
    std::string cachedMapId;
    std::optional<GlobalBonusStage::BonusStageInfo> cachedStageInfo;
    std::string timeStr;

    std::string HookOwnerName() const override { return "ShopBonusStageBanner"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // Absent info hides the banner (once the tutorial is cleared).
    void Refresh(const GlobalBonusStage::BonusStageInfo* info);
    void UpdateRemainingTime();
    void SetFree();
    void SetPaid(const GlobalBonusStage::BonusStageInfo& info);
    void SetInactiveCooldownTime();
    void SetDefault();
    void OnStartClick();
    bool IsLoadingStageReady() const { return _loading; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoLoadStageReady();

    engine::TaskHandle _coLoadStageReady;
    bool _loading = false;
    // The blocker is up while the stage-ready popup opens.
    bool _blocking = false;
    engine::Subscription _notify;
};

}  // namespace tavor
