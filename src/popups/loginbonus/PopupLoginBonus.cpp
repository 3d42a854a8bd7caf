// Sections: services and state; showing and the skin; claiming; the
// per-second refresh and the back key; error boxes.
#include "popups/loginbonus/PopupLoginBonus.h"

#include <utility>

#include "app/Error.h"
#include "app/root/GameServerRequests.h"
#include "assets/resources/AssetSource.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

// ---- Services and state ----

void PopupLoginBonus::Services::DeclareRequired(RequiredHooks& hooks) const {
    // The stack is left out because Stack() falls back to the singleton without it.
    hooks.Need("loginBonusContext", loginBonusContext)
        .Need("eventOf", eventOf)
        .Need("server", server);
}

// An installed stack wins over the singleton. The result can still be null, so callers test it
// before use.
PopupManager* PopupLoginBonus::Stack() const {
    return _services && _services->stack ? _services->stack : PopupManager::Inst();
}

// Without services there is no time: UpdateTimer then makes no claim, and OnAnswer hands the empty
// value on to the context.
std::optional<ServerTime> PopupLoginBonus::Now() const {
    return _services ? _services->skin.clock.ServerNow() : std::nullopt;
}

// Both are raw pointers the popup does not own, so they are read again after a wait instead of
// being trusted across it. A missing context leaves the event null too, as does an event of
// another type, for which the dynamic_cast gives null. The loaded skin is rebound in the same step
// so that it works on the same records as the popup.
void PopupLoginBonus::RefreshRecords() {
    _cachedContext = _services && _services->loginBonusContext ? _services->loginBonusContext() : nullptr;
    const PuxEvent* event = _cachedContext && _services->eventOf ? _services->eventOf(_cachedContext->EventId) : nullptr;
    _cachedData = dynamic_cast<const PuxEventLoginBonus*>(event);
    if (LoginBonusSkinPack* pack = _loadedPack.Get()) pack->Rebind(_cachedContext, _cachedData);
}

// Both references may be unset. Without an exit button CloseEnabled reports false whatever was set
// here.
void PopupLoginBonus::SetCloseEnabled(bool enabled) {
    if (engine::Button* close = exitButton.Get()) close->interactable = enabled;
    if (engine::TweenScale* scale = closeButtonScale.Get()) scale->SetEnabled(enabled);
}

bool PopupLoginBonus::CloseEnabled() const {
    const engine::Button* close = exitButton.Get();
    return close != nullptr && close->interactable;
}

// Only changes are passed on, so a caller may switch the indicator off without knowing whether a
// claim is out.
void PopupLoginBonus::SetMiniIndicator(bool on) {
    if (_indicatorShown == on) return;
    _indicatorShown = on;
    if (_services) _services->indicator.Mini(on);
}

void PopupLoginBonus::OnDestroy() {
    *_alive = false;
    // The flag above makes a late answer return before it touches the popup, so the indicator that
    // answer would have turned off is turned off here.
    SetMiniIndicator(false);
    PopupBase::OnDestroy();
}

// ---- Showing and the skin ----

bool PopupLoginBonus::IsDownloadablePopupAsset(const std::string& name) const {
    const PopupManager* stack = Stack();
    return stack != nullptr && stack->IsDownloadablePopupAsset(name);
}

// The close button is disabled first and each way out frees it again: an error at once, a granted
// claim in OnRewardBonus, two seconds (1.0 + 1.0) after the answer.
void PopupLoginBonus::OnShow(const PopupParam& param) {
    (void)param;
    _bRewardSuccessed = false;
    SetCloseEnabled(false);
    RefreshRecords();
    if (!_cachedContext) {
        SetCloseEnabled(true);
        ShowInvalidResponsePopup();
        return;
    }
    // A second show would otherwise leave two tickers running, each calling UpdateTimer every
    // second.
    if (_ticker.valid()) StopTask(_ticker);
    _ticker = StartTask(Ticker());
    // A load left over from an earlier show must not deliver a second skin.
    if (_skinLoading.valid()) StopTask(_skinLoading);
    if (!_cachedData) {
        ShowInvalidResponsePopup();
        SetCloseEnabled(true);
        return;
    }
    // The bundle is looked up for the skin finally chosen, not for the event's name. Without a
    // stack no name counts as downloadable, so the result is "login_bonus_normal" from
    // "login.bonus".
    const std::string skin = IsDownloadablePopupAsset(_cachedData->UiSkinName) ? _cachedData->UiSkinName : defaultSkin;
    const PopupManager* stack = Stack();
    std::string bundle = kSkinBundle;
    if (stack) bundle = stack->GetBundleNameOfDownloadablePopupAsset(skin).value_or(bundle);
    _skinLoading = StartTask(CoGetLoginBonusSkinPack(std::move(bundle), skin,
                                                     [this](LoginBonusSkinPack* pack) { OnSkinLoaded(pack); }));
}

// The parameters are taken by value so that they live in the coroutine's frame; the callback is
// used only after the wait.
engine::Task PopupLoginBonus::CoGetLoginBonusSkinPack(std::string bundleName, std::string assetName,
                                                      std::function<void(LoginBonusSkinPack*)> callback) {
    std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Template, assetName, bundleName);
    co_await WaitForAsset(*request);
    const TemplateAsset asset = request->AssetAs<TemplateAsset>();
    engine::GameObject* object = asset.Get();
    // A skin that does not load is answered like one without its pack, so
    // that the close button does not stay disabled.
    if (callback) callback(object ? object->GetComponent<LoginBonusSkinPack>() : nullptr);
}

// The argument is the loaded template; the copy made from it is what gets shown. The copy is
// stored before RefreshRecords so that it is rebound as well, and the claim comes last because its
// answer animates this copy.
void PopupLoginBonus::OnSkinLoaded(LoginBonusSkinPack* skin) {
    if (!skin) {
        SetCloseEnabled(true);
        ShowInvalidResponsePopup();
        return;
    }
    engine::Transform* parent = viewTrans ? viewTrans.Get() : &transform();
    LoginBonusSkinPack* pack = engine::Instantiate(*skin, parent);
    if (!pack) {
        SetCloseEnabled(true);
        ShowInvalidResponsePopup();
        return;
    }
    pack->gameObject().SetActive(true);
    if (_services) {
        pack->SetServices(_services->skin);
    }
    _loadedPack = pack;
    RefreshRecords();
    pack->SetData(_cachedContext, _cachedData);
    ReqeustDailyLoginBonus();
}

// ---- Claiming ----

void PopupLoginBonus::ReqeustDailyLoginBonus() {
    // One claim at a time. The flag covers the request and both delays of AfterClaim, until
    // OnRewardBonus clears it.
    if (_bPendingNextReward) return;
    SetCloseEnabled(false);
    // Missing services or a missing server are answered like a lost connection.
    const bool connected =
        _services && _services->server != nullptr && _services->connection.IsConnectedAndLoggedIn();
    if (!connected) {
        SetCloseEnabled(true);
        OpenErrorBox(proto::NETWORK_ERROR);
        return;
    }
    // This pair of values makes OnBackButtonClicked hold back the back key until the claim has
    // ended.
    _bRewardBonus = false;
    _bPendingNextReward = true;
    SetMiniIndicator(true);
    const engine::Ref<PopupLoginBonus> self(this);
    _services->server->Request<proto::ReceiveDailyLoginBonusEventRes>(
        proto::ReceiveDailyLoginBonusEventReq(),
        [self, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::ReceiveDailyLoginBonusEventRes> reply) {
            // The weak flag tells whether OnDestroy has run, the reference whether the object
            // still exists. Both are tested before any member is touched.
            const auto live = alive.lock();
            if (!live || !*live || !self) return;
            self.Get()->OnAnswer(reply);
        },
        true);
}

void PopupLoginBonus::OnAnswer(const std::optional<proto::ReceiveDailyLoginBonusEventRes>& reply) {
    SetMiniIndicator(false);
    // No answer counts as INVALID_RESPONSE, so past the check below the reply is present and may
    // be dereferenced.
    const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
    if (code != proto::NONE) {
        // The claim stays pending: no further claim while the popup is open.
        _bRewardBonus = true;
        SetCloseEnabled(true);
        OpenErrorBox(code);
        return;
    }
    _bRewardSuccessed = true;
    // The registry's context may have changed while the claim was out, so it is read again before
    // the answer is written into it.
    RefreshRecords();
    if (_cachedContext) {
        _cachedContext->Progress = reply->receivedstampindex();
        _cachedContext->SetRemainTimeToNextInSec(reply->remaintimetonextinsec(), Now());
    }
    if (_services) _services->badges.Refresh(proto::NOTIFICATION_TYPE_MAILBOX);
    if (_delay.valid()) StopTask(_delay);
    _delay = StartTask(AfterClaim());
}

engine::Task PopupLoginBonus::AfterClaim() {
    auto toStamp = engine::WaitForSeconds(kStampDelaySeconds);
    co_await toStamp;
    // From the first granted claim on, the ticker calls UpdateTimer; before that its ticks do
    // nothing.
    _bRunningTimer = true;
    RefreshRecords();
    if (LoginBonusSkinPack* pack = _loadedPack.Get(); pack && _cachedContext) {
        const int current = _cachedContext->GetCurrentIndex();
        // With a current index of 3 the pack is given 2 and 3.
        pack->GetRewardStamp(current - 1, current, _cachedContext->RemainTimeToNextInSec());
    }
    auto toClose = engine::WaitForSeconds(kRewardDelaySeconds);
    co_await toClose;
    OnRewardBonus();
}

// Clearing the pending flag lets UpdateTimer claim the next stamp when it falls due.
void PopupLoginBonus::OnRewardBonus() {
    _bPendingNextReward = false;
    _bRewardBonus = true;
    SetCloseEnabled(true);
}

// ---- The per-second refresh and the back key ----

engine::Task PopupLoginBonus::Ticker() {
    for (;;) {
        auto tick = engine::WaitForSeconds(kTickSeconds);
        co_await tick;
        if (_bRunningTimer) UpdateTimer();
    }
}

// With a MaxStampCount of 7, an index of 6 can still claim and an index of 7 cannot. The skin's
// count-down is updated on every call, also while a claim is pending.
void PopupLoginBonus::UpdateTimer() {
    RefreshRecords();
    const std::optional<ServerTime> now = Now();
    // An error box of ours still open: its OK closes the popup, so no claim
    // piles a further box on it.
    if (now && _cachedContext && _cachedData && _cachedContext->GetCurrentIndex() < _cachedData->MaxStampCount &&
        !_bPendingNextReward && _errorBoxes == 0 && _cachedContext->CanRewardLoginBonus(now)) {
        ReqeustDailyLoginBonus();
    }
    if (LoginBonusSkinPack* pack = _loadedPack.Get()) pack->UpdateTimer();
}

bool PopupLoginBonus::OnBackButtonClicked() {
    // After a refusal the claim is still pending but _bRewardBonus is set, so the press reaches
    // the base again.
    if (_bPendingNextReward && !_bRewardBonus) return true;
    return PopupBase::OnBackButtonClicked();
}

// ---- Error boxes ----

void PopupLoginBonus::ShowInvalidResponsePopup() {
    HideBlocker();
    OpenErrorBox(proto::INVALID_RESPONSE);
}

void PopupLoginBonus::OpenErrorBox(ErrorCode code) {
    PopupManager* stack = Stack();
    // Returning before the count goes up matters: with no box to lower it again, it would block
    // UpdateTimer's claims for good.
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    ++_errorBoxes;
    const engine::Ref<PopupLoginBonus> self(this);
    const engine::Ref<PopupManager> owner(stack);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [self, owner](PopupHandle& handle) {
            // The count falls on any result, while only OK closes the popup. It is lowered before
            // ForceClose, after which the popup may be gone.
            if (PopupLoginBonus* popup = self.Get()) --popup->_errorBoxes;
            if (handle.ResultId() == POPUP_RESULT_ID::OK) {
                if (PopupManager* s = owner.Get()) s->ForceClose<PopupLoginBonus>();
            }
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

}  // namespace tavor
