/*
 * Shows the lobby icon as free, paid or hidden and opens the bonus stage on a click. `SetServices`
 * hides the icon, subscribes the notification and the button, and refreshes; notifications,
 * language changes and `Update` lead back to `RefreshUI`, which picks the state and calls `Show`
 * or `Hide`. Before services are set, a refresh leaves the icon as it is.
 */
#include "world/map/bonus/LobbyBonusStageIcon.h"

#include "assets/text/TextService.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"

namespace tavor {

void LobbyBonusStageIcon::SetServices(Services services) {
    _services.emplace(std::move(services));
    Hide();
    if (_services && _services->subscribeBonusStageNotify) {
        _services
            ->subscribeBonusStageNotify([this](bool value) {
                // `_lastNotify` starts empty, so the first notification always passes; after that
                // a repeated value is ignored, and only a change to true refreshes.
                if (_lastNotify == value) return;
                _lastNotify = value;
                if (value) RefreshUI();
            })
            .AddTo(lifetime());
    }
    _watchTutorial = !TutorialCleared();
    if (btnIcon) btnIcon->onClick.Subscribe([this] { OnClickIcon(); }).AddTo(lifetime());
    RefreshUI();
}

void LobbyBonusStageIcon::Start() {
    if (auto texts = TextService()) _languageListener = texts->AddLanguageChangeListener([this] { RefreshUI(); });
}

void LobbyBonusStageIcon::Update() {
    // The flag is set when the tutorial was still open in `SetServices`, and nothing lowers it, so
    // after the clear the icon refreshes on every frame.
    if (_watchTutorial && TutorialCleared()) RefreshUI();
}

void LobbyBonusStageIcon::OnCopied(const engine::CopyMap& map) {
    txtFreeTag = Remap(map, txtFreeTag);
    paidTag = Remap(map, paidTag);
    objRoot = Remap(map, objRoot);
    btnIcon = Remap(map, btnIcon);
}

bool LobbyBonusStageIcon::TutorialCleared() const {
    return !_services || _services->tutorials.IsClearedByManager(triggerTutorialEventKey);
}

void LobbyBonusStageIcon::RefreshUI() {
    if (!TutorialCleared()) {
        Hide();
        return;
    }
    std::optional<std::int32_t> status;
    if (_services && _services->bonusStageStatus) {
        status = _services->bonusStageStatus();
    } else if (_services && _services->isFreeToday) {
        status = _services->isFreeToday() ? 0 : 1;
    }
    // No status keeps whatever is on screen; an empty answer from `bonusStageStatus` does not fall
    // back to `isFreeToday`.
    if (!status) return;
    if (*status == 0) {
        Show(IconState::Free);
    } else if (*status == 1) {
        Show(IconState::Paid);
    } else {
        Hide();
    }
}

void LobbyBonusStageIcon::Show(IconState state) {
    SetObjectActive(objRoot, true);
    if (state == IconState::Paid) {
        auto* tag = paidTag ? paidTag->GetComponent<BonusStageIconPaidTag>() : nullptr;
        if (tag && _services && _services->bonusRatio) tag->SetBonusRatio(_services->bonusRatio());
        if (txtFreeTag) SetObjectActive(&txtFreeTag->gameObject(), false);
        SetObjectActive(paidTag, true);
        return;
    }
    if (txtFreeTag) {
        if (auto texts = TextService()) {
            // Fetched on each free refresh, so a language change replaces the text.
            txtFreeTag->text = texts->GetRichText("Base_Common", "Worldmap_Shop_Bonus_Free", txtFreeTag->fontSize);
        }
        SetObjectActive(&txtFreeTag->gameObject(), true);
    }
    SetObjectActive(paidTag, false);
}

void LobbyBonusStageIcon::Hide() { SetObjectActive(objRoot, false); }

void LobbyBonusStageIcon::OnClickIcon() {
    if (_services) _services->sounds.Effect("SOUND_COMMON", "SFX_Button_in01");
    if (!_services || !_services->openBonusStage) return;
    const IconState state = _services->isFreeToday && _services->isFreeToday() ? IconState::Free : IconState::Paid;
    // Disabled before the hook runs, so a close reported during that very call still leaves the
    // button enabled.
    if (btnIcon) btnIcon->interactable = false;
    // Every close gives the button back, NONE included: else the icon stays dead.
    _services->openBonusStage(state, [button = engine::Ref<engine::Button>(btnIcon), this,
                                     alive = engine::Ref<LobbyBonusStageIcon>(this)](std::int32_t result) {
        if (button) button->interactable = true;
        // The button has its own `Ref` above; `this` is used only once `alive` holds, and result 0
        // refreshes no badges.
        if (alive && result != 0 && _services) {
            _services->badges.Refresh(
                {proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX, proto::NOTIFICATION_TYPE_SHOP});
        }
    });
}

}  // namespace tavor
