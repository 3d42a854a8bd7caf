/*
 * Draws the banner's state from the bonus-stage store and opens the stage-ready popup from either
 * of its buttons. Start and the store's pulses both end in Refresh, which keeps a copy of the info
 * and picks the Set function for its status; the cooldown text works on that copy. A tap runs
 * CoLoadStageReady as a task, with _loading and _blocking telling how far it has come. OnDisable
 * and a further tap rely on _blocking to take down a blocker that a stopped task can no longer
 * hide itself.
 */
#include "shop/bonus/ShopBonusStageBanner.h"

#include <utility>

#include "app/time/TimeHelper.h"
#include "engine/tasks/Observable.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "shop/bonus/BonusStageServices.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {

namespace {

GlobalBonusStage* Store() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    return bonus && bonus->store ? bonus->store() : nullptr;
}

void HideBonusStageBlocker() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    if (bonus && bonus->hideBlocker) bonus->hideBlocker();
}

}  // namespace

// Only the widget references are listed. The cached info, the task handle, the flags and the
// subscription start out empty, so a copy does not share an opening in progress and subscribes for
// itself in Awake.
ShopBonusStageBanner::ShopBonusStageBanner(const ShopBonusStageBanner& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      objFreeBtn(other.objFreeBtn),
      btnFree(other.btnFree),
      paidTag(other.paidTag),
      txtPrice(other.txtPrice),
      btnPaid(other.btnPaid),
      objPaid(other.objPaid),
      txtCooldown(other.txtCooldown),
      objCooldownDimed(other.objCooldownDimed) {}

void ShopBonusStageBanner::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objFreeBtn = Remap(map, objFreeBtn);
    btnFree = Remap(map, btnFree);
    paidTag = Remap(map, paidTag);
    txtPrice = Remap(map, txtPrice);
    btnPaid = Remap(map, btnPaid);
    objPaid = Remap(map, objPaid);
    txtCooldown = Remap(map, txtCooldown);
    objCooldownDimed = Remap(map, objCooldownDimed);
}

void ShopBonusStageBanner::DeclareRequired(RequiredHooks& hooks) const {
    if (const BonusStageServices* bonus = BonusStageServices::Get()) {
        bonus->DeclareRequired(hooks);
    } else {
        // With no set installed there are no hooks to list, so the set itself is declared as the
        // unmet need.
        hooks.NeedIf("services", false);
    }
}

void ShopBonusStageBanner::Awake() {
    // Both buttons share one handler: whether the play is free or paid is not passed on from here.
    for (engine::Button* button : {btnFree.Get(), btnPaid.Get()}) {
        if (button) button->onClick.Subscribe([this] { OnStartClick(); }).AddTo(lifetime());
    }
    if (GlobalBonusStage* store = Store()) {
        // The store is looked up again on each pulse instead of being captured, so the callback
        // does not hold a pointer to it.
        _notify = store->OnNotifyBonusStage.SubscribeChanges([this](const bool& on) {
            if (!on) return;
            if (GlobalBonusStage* s = Store()) Refresh(&s->StageInfo());
        });
    }
}

void ShopBonusStageBanner::Start() {
    GlobalBonusStage* store = Store();
    Refresh(store ? &store->StageInfo() : nullptr);
}

void ShopBonusStageBanner::OnDisable() {
    // The task is stopped before the flags are reset. Stopped while the popup opens, it never
    // reaches its own HideBonusStageBlocker, so the blocker has to be hidden here.
    if (_coLoadStageReady.valid()) StopTask(_coLoadStageReady);
    _coLoadStageReady = {};
    _loading = false;
    if (_blocking) HideBonusStageBlocker();
    _blocking = false;
    MonoBehaviourUI::OnDisable();
}

void ShopBonusStageBanner::Refresh(const GlobalBonusStage::BonusStageInfo* info) {
    // A copy, because info points to data of the caller and UpdateRemainingTime needs the status
    // after this call.
    cachedStageInfo = info ? std::optional(*info) : std::nullopt;
    const BonusStageServices* bonus = BonusStageServices::Get();
    // Absent services or an unset hook count as a tutorial not cleared, so this branch comes
    // before the test for missing info.
    if (!bonus || !bonus->isTutorialCleared || !bonus->isTutorialCleared(proto::TUTORIAL_EVENT_KEY_DEMO_MULTI_OPEN)) {
        gameObject().SetActive(true);
        SetFree();
        return;
    }
    if (!info || info->BonusStageStatus() == BonusStageSatus::Invalid) {
        gameObject().SetActive(false);
        return;
    }
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    cachedMapId = GlobalBonusStage::BonusStageInfo::MapId();
    switch (info->BonusStageStatus()) {
        case BonusStageSatus::Inactive: SetInactiveCooldownTime(); break;
        case BonusStageSatus::Paid: SetPaid(*info); break;
        case BonusStageSatus::Free: SetFree(); break;
        default: break;
    }
}

void ShopBonusStageBanner::SetFree() {
    SetObjectActive(objFreeBtn, true);
    SetObjectActive(objPaid, false);
    SetObjectActive(objCooldownDimed, false);
}

void ShopBonusStageBanner::SetPaid(const GlobalBonusStage::BonusStageInfo& info) {
    SetObjectActive(objFreeBtn, false);
    SetObjectActive(objPaid, true);
    SetObjectActive(objCooldownDimed, false);
    if (txtPrice) {
        // Without the localizing hook the price appears as plain digits.
        txtPrice->text =
            ShopServices().localizedNumber ? ShopServices().localizedNumber(info.Price) : std::to_string(info.Price);
    }
    // The field is typed as a plain component, so the cast yields null both for an empty reference
    // and for a component without the tag interface; the ratio is then skipped.
    if (auto* tag = dynamic_cast<IBonusStageIconPaidTag*>(paidTag.Get())) {
        GlobalBonusStage* store = Store();
        tag->SetBonusRatio(store ? store->BonusRatio() : std::string("0"));
    }
}

void ShopBonusStageBanner::SetInactiveCooldownTime() {
    SetObjectActive(objFreeBtn, false);
    SetObjectActive(objPaid, false);
    SetObjectActive(objCooldownDimed, true);
    UpdateRemainingTime();
}

// Leaves none of the three states visible while the banner's own object stays active.
void ShopBonusStageBanner::SetDefault() {
    SetObjectActive(objFreeBtn, false);
    SetObjectActive(objPaid, false);
    SetObjectActive(objCooldownDimed, false);
}

// Writes the time left once per call, so a running countdown needs repeated calls. Any status but
// Inactive leaves the text alone.
void ShopBonusStageBanner::UpdateRemainingTime() {
    if (!cachedStageInfo || cachedStageInfo->BonusStageStatus() != BonusStageSatus::Inactive) return;
    const BonusStageServices* bonus = BonusStageServices::Get();
    // No value, or less than a second left, gives kNoTimeText; from one second up the formatter
    // takes over.
    const std::optional<Ticks> left = bonus && bonus->remainingResetTime ? bonus->remainingResetTime() : std::nullopt;
    // Hours in total: a day or more reads 24 and up.
    std::string text = left && *left >= std::chrono::seconds(1)
                           ? TimeHelper::ToLocalizedString(*left, static_cast<int>(MS_FILE_TYPE::Popup_BonusStage),
                                                           "BonusStage_Banner_Nexttime", TimeSpanFormat::hhmmss)
                           : std::string(kNoTimeText);
    // Stored before the text is moved into the widget, and kept even when there is no widget.
    timeStr = text;
    if (txtCooldown) txtCooldown->text = std::move(text);
}

void ShopBonusStageBanner::OnStartClick() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    if (bonus && bonus->isInLobbies && bonus->isInLobbies()) {
        // A further tap replaces an opening in progress: the old task is stopped and its blocker
        // removed before the new one starts.
        if (_coLoadStageReady.valid()) StopTask(_coLoadStageReady);
        if (_blocking) HideBonusStageBlocker();
        _blocking = false;
        // Set before the task starts: if the task ended inside StartTask, as it may without a map,
        // setting it afterwards would leave it true.
        _loading = true;
        _coLoadStageReady = StartTask(CoLoadStageReady());
        return;
    }
    const PopupMsgBox::Args box{MS_FILE_TYPE::None, {}, MS_FILE_TYPE::Popup_BonusStage, "BonusStage_Ingame_Tooltip_Msg",
                                {}, {}, PopupMsgBox::Style::Ok, std::nullopt};
    ShopServices().boxes.OpenMessageBox(box);
}

engine::Task ShopBonusStageBanner::CoLoadStageReady() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    // The shared pointer lives in the coroutine's frame, so the map passed to openStageReady stays
    // valid across the wait.
    const std::shared_ptr<const MapInfo> map =
        cachedMapId.empty() || !bonus || !bonus->mapInfo ? nullptr : bonus->mapInfo(cachedMapId);
    if (!map) {
        ShopServices().ShowError(proto::BONUS_STAGE_INVALID_STAGE_ID);
        _loading = false;
        co_return;
    }
    ShopServices().Sound("SFX_Button_in01");
    if (bonus->prepareTutorialCondition) {
        engine::Task prepared = bonus->prepareTutorialCondition();
        co_await prepared;
    }
    // The services may have been ended while the condition was waited for.
    bonus = BonusStageServices::Get();
    if (!bonus || !bonus->openStageReady) {
        _loading = false;
        co_return;
    }
    if (bonus->showBlocker) bonus->showBlocker();
    // Raised before the wait, so that OnDisable or another tap can see that a blocker needs
    // hiding. It is set even without a showBlocker hook, as hiding tests its own hook.
    _blocking = true;
    engine::Task opened = bonus->openStageReady(*map);
    co_await opened;
    _blocking = false;
    HideBonusStageBlocker();
    _loading = false;
}

}  // namespace tavor
