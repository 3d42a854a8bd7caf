#pragma once
// The badge page: the worn badge (grade, gain text, decoration) above the
// list of the player's badges. A tap on the worn badge, or on a list cell,
// opens that badge's detail popup, where it is put on or taken off; when the
// detail closes the page updates only if the worn badge changed, the list
// keeping its place.
//
// Threading: main thread only.
#include <cstdint>
#include <string>

#include "characters/badges/BadgeIcon.h"
#include "characters/badges/BadgeList.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "settings/hub/HubClicks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupSettingChangeBadge : public PopupBase, public HookOwner {
public:
    // The wait before the list is shown and the indicator hidden.
    static constexpr double kSettleSeconds = 0.2;

    engine::Color normalCol = engine::Color::white();
    engine::Color goldCol{1.0f, 0.84f, 0.0f, 1.0f};
    engine::Color platinumCol{0.8f, 0.9f, 1.0f, 1.0f};
    engine::Ref<BadgeIcon> equipBadge;
    engine::Ref<engine::Text> txtEquipEmpty;
    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::GameObject> objBadge;
    engine::Ref<engine::Text> txtGainRoot;
    engine::Ref<engine::Text> txtGrade;
    engine::Ref<engine::Button> btnUnequip;
    engine::Ref<engine::GameObject> objNormal;
    engine::Ref<engine::GameObject> objGold;
    engine::Ref<engine::GameObject> objPlatinum;
    engine::Ref<BadgeListScrollerController> listController;

    std::string HookOwnerName() const override { return "PopupSettingChangeBadge"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void SetData();
    // After a detail popup closed: updates only when the worn badge changed.
    void Refresh();
    void SetEmpty();
    void PlayerBadgeInfo();
    void OnClickUnequipBadge();
    // Force-closes any open detail popup and opens the one of `badgeType`.
    void OpenBadgeDetail(std::int32_t badgeType);

    std::int32_t LastEquippedBadgeType() const { return lastEquippedBadgeType; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoSettle(bool setData);
    std::int32_t WornType() const;

    std::int32_t lastEquippedBadgeType = 0;
    HubClicks _clicks;
    engine::TaskHandle _settle;
};

}  // namespace tavor
