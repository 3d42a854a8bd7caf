/*
 * Shows the worn badge above the list of badges and reads both again after a detail popup closes.
 * OnShow raises the indicator and starts a short wait, after which SetData fills the page; Refresh
 * fills it at once and uses the same wait only to hide the indicator. `lastEquippedBadgeType` ties
 * the two together: it holds the worn type last read, and Refresh does nothing while the worn type
 * still equals it. Badge data is fetched from the badge services at each use, and their absence is
 * treated as no badge worn.
 */
#include "settings/hub/PopupSettingChangeBadge.h"

#include <string>

#include "assets/text/Localization.h"
#include "characters/badges/BadgePopups.h"
#include "characters/badges/BadgeServices.h"
#include "engine/Debug.h"
#include "proto/rules/BadgeRules.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using setting_hub::S;

// Null when the services or their `badges` hook are not set, so each caller tests the result
// before reading it.
BadgeData* Badges() {
    const BadgeServices* b = BadgeServices::Get();
    return b && b->badges ? b->badges() : nullptr;
}

// Gives the text key of a grade; an unknown grade gives an empty string, which PlayerBadgeInfo
// turns into an empty label instead of a lookup.
const char* GradeLabel(std::int32_t grade) {
    switch (grade) {
        case proto::BADGE_GRADE_TYPE_NORMAL: return "Normal";
        case proto::BADGE_GRADE_TYPE_GOLD: return "Gold";
        case proto::BADGE_GRADE_TYPE_PLATINUM: return "Platinum";
        default: return "";
    }
}

}  // namespace

void PopupSettingChangeBadge::DeclareRequired(RequiredHooks& hooks) const {
    if (const BadgeServices* b = BadgeServices::Get()) {
        hooks.Need("badges", b->badges).Need("badgeRow", b->badgeRow);
    } else {
        // Without services there is no hook to test, so both names are declared with a plain
        // false.
        hooks.NeedIf("badges", false).NeedIf("badgeRow", false);
    }
}

void PopupSettingChangeBadge::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    equipBadge = Remap(map, equipBadge);
    txtEquipEmpty = Remap(map, txtEquipEmpty);
    objEmpty = Remap(map, objEmpty);
    objBadge = Remap(map, objBadge);
    txtGainRoot = Remap(map, txtGainRoot);
    txtGrade = Remap(map, txtGrade);
    btnUnequip = Remap(map, btnUnequip);
    objNormal = Remap(map, objNormal);
    objGold = Remap(map, objGold);
    objPlatinum = Remap(map, objPlatinum);
    listController = Remap(map, listController);
}

void PopupSettingChangeBadge::OnAwake() {
    if (BadgeIcon* icon = equipBadge.Get()) {
        // The worn icon and the button below lead to the same handler.
        icon->OnInit(BadgeIcon::IconType::ChangePopup_Equip, [this] { OnClickUnequipBadge(); });
    }
    _clicks.On(btnUnequip, [this] { OnClickUnequipBadge(); });
    if (BadgeListScrollerController* list = listController.Get()) {
        list->onBadgeClicked = [this](std::int32_t type) { OpenBadgeDetail(type); };
    }
}

// Returns 0 when there is no badge data, so the comparison in Refresh also works without services.
std::int32_t PopupSettingChangeBadge::WornType() const {
    const BadgeData* badges = Badges();
    return badges ? static_cast<std::int32_t>(badges->badgeType()) : 0;
}

void PopupSettingChangeBadge::OnShow(const PopupParam&) {
    S().Indicator(true);
    lastEquippedBadgeType = WornType();
    // A second show within the wait replaces the first, so SetData runs once, counted from the
    // latest show.
    if (_settle.valid()) StopTask(_settle);
    _settle = StartTask(CoSettle(true));
}

// `setData` is true from OnShow, where the page is filled only after the wait, and false from
// Refresh, which has filled it already.
engine::Task PopupSettingChangeBadge::CoSettle(bool setData) {
    co_await engine::WaitForSeconds(kSettleSeconds);
    if (setData) SetData();
    S().Indicator(false);
    engine::Debug::Log("settings: badge " + std::to_string(lastEquippedBadgeType) + " shown");
}

void PopupSettingChangeBadge::SetData() {
    lastEquippedBadgeType = WornType();
    PlayerBadgeInfo();
    if (BadgeListScrollerController* list = listController.Get()) list->LoadBadgeList(true);
}

void PopupSettingChangeBadge::Refresh() {
    // With 3 recorded and 3 still worn nothing is redrawn; with 5 worn, the record, the upper part
    // and the list are all updated.
    if (WornType() == lastEquippedBadgeType) return;
    S().Indicator(true);
    lastEquippedBadgeType = WornType();
    PlayerBadgeInfo();
    if (BadgeListScrollerController* list = listController.Get()) list->LoadBadgeList(false);
    if (_settle.valid()) StopTask(_settle);
    _settle = StartTask(CoSettle(false));
}

// The grade decorations are switched off too, because an earlier badge may have left one of them
// active.
void PopupSettingChangeBadge::SetEmpty() {
    SetObjectActive(objEmpty, true);
    SetObjectActive(objBadge, false);
    SetObjectActive(objNormal, false);
    SetObjectActive(objGold, false);
    SetObjectActive(objPlatinum, false);
}

void PopupSettingChangeBadge::PlayerBadgeInfo() {
    const BadgeData* badges = Badges();
    // A missing badge record counts as no badge, even when the data says one is worn.
    const proto::UserBadgeData* badge =
        badges && badges->IsEquippedAnyBadge() ? badges->GetMyBadgeData() : nullptr;
    if (badge == nullptr) {
        SetEmpty();
        return;
    }
    const std::int32_t grade = badge->badgegradetype();
    if (engine::Text* label = txtGrade.Get()) {
        const char* name = GradeLabel(grade);
        label->text = *name ? Localization::ConvertToRichText(S().texts.Text(MS_FILE_TYPE::Popup_Setting, name), label->fontSize)
                            : std::string();
        // An unknown grade matches none of the three tests, so the label keeps its colour; the
        // decorations below are then all hidden as well.
        if (grade == proto::BADGE_GRADE_TYPE_PLATINUM) label->color = platinumCol;
        if (grade == proto::BADGE_GRADE_TYPE_GOLD) label->color = goldCol;
        if (grade == proto::BADGE_GRADE_TYPE_NORMAL) label->color = normalCol;
    }
    const BadgeServices* b = BadgeServices::Get();
    // The row is looked up by type and grade together and stays null without the hook.
    const proto::BadgeBaseData* row = b && b->badgeRow ? b->badgeRow(badge->badgetype(), grade) : nullptr;
    const std::string gainLabel = BadgeGainRouteLabel(row);
    const std::string looked = gainLabel.empty() ? std::string() : BadgeText(MS_FILE_TYPE::Badge_GainRoot, gainLabel);
    if (engine::Text* gain = txtGainRoot.Get()) gain->text = BadgeGainRouteText(row, looked);
    SetObjectActive(objNormal, grade == proto::BADGE_GRADE_TYPE_NORMAL);
    SetObjectActive(objGold, grade == proto::BADGE_GRADE_TYPE_GOLD);
    SetObjectActive(objPlatinum, grade == proto::BADGE_GRADE_TYPE_PLATINUM);
    SetObjectActive(objEmpty, false);
    SetObjectActive(objBadge, true);
    if (BadgeIcon* icon = equipBadge.Get()) icon->SetIcon(badge);
}

// Takes nothing off itself: it opens the detail of the worn badge, and the change is picked up by
// Refresh when that popup closes.
void PopupSettingChangeBadge::OnClickUnequipBadge() {
    S().Sound("Click_1");
    const BadgeData* badges = Badges();
    if (!badges || !badges->IsEquippedAnyBadge()) return;
    OpenBadgeDetail(WornType());
}

void PopupSettingChangeBadge::OpenBadgeDetail(std::int32_t badgeType) {
    const BadgeData* badges = Badges();
    PopupManager* stack = PopupManager::Inst();
    if (!badges || !stack) return;
    const proto::UserBadgeData* badge = badges->GetBadgeData(static_cast<proto::BadgeType>(badgeType));
    if (badge == nullptr) return;
    stack->ForceClose(PopupNameOf<PopupBadgeDetailWrapper>());
    stack->Open(
        PopupNameOf<PopupBadgeDetailWrapper>(), PopupBadgeDetailWrapper::Args{*badge},
        [self = engine::Ref<PopupSettingChangeBadge>(this)](PopupHandle&) {
            // The page may be gone by the time the detail closes, so it is reached through a Ref
            // that is tested first.
            if (PopupSettingChangeBadge* page = self.Get()) page->Refresh();
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
