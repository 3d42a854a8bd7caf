// The lobby-entry checks of LobbyWorld: the check list run after every
// sequence (count-reset timer, login bonus, promotion notices, bonus-stage
// offer) and the background login-bonus re-check after a return to the
// foreground or a re-login.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "app/time/TimeHelper.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "popups/loginbonus/LoginBonusResult.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "session/events/PuxEventContext.h"
#include "session/events/PuxEventManager.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {

namespace {

constexpr double kTutorialPollSeconds = 0.1;
constexpr double kConnectionPollSeconds = 0.5;
constexpr double kShopPollSeconds = 0.1;
constexpr double kRewardPauseSeconds = 1.0;
constexpr float kMailBoxTrailSeconds = 0.5f;
// Promotion notices start above this main stage.
constexpr std::int32_t kNoticeMinMainIndex = 10;
// The main stage whose notices wait for the pill-pass tutorial.
constexpr std::int32_t kNoticeTutorialMainIndex = 40;
constexpr const char* kShopPopup = "PopupShop";

using DrestleResult = GlobalDrestle::EResultCode;

void LogCheck(const char* name) { engine::Debug::Log(std::string("lobby: entry check ") + name); }

// Returns once the popup stack is empty, or at once when there is no popup manager. Checks await
// it first so that their own popup does not land on top of one that is still open.
engine::Task WaitForEmptyPopupStack() {
    if (PopupManager* stack = PopupManager::Inst()) {
        auto wait = stack->WaitForCloseAllPopups();
        co_await wait;
    }
}

}  // namespace

// ---- The check list ----

void LobbyWorld::OnLobbyDramaEnd() {
    // A run still in progress is stopped before a new one starts, so two check lists never wait on
    // the same flags. CheckLoginBonus and OnShowDrestleNotices set those flags afresh when they
    // begin, so a run cut off halfway leaves nothing they would misread. On an inactive world the
    // handle is just emptied.
    if (coWaitForRunningEvent != engine::TaskHandle{}) StopTask(coWaitForRunningEvent);
    coWaitForRunningEvent = isActiveAndEnabled() ? StartTask(CoProcessEventContents()) : engine::TaskHandle{};
    if (worldMap && worldMap->character) worldMap->character->PlayAnimation(LobbyCharacter::AnimationType::Idle, 1.0f);
}

// Each check is awaited to its end before the next begins. A check that never finishes therefore
// holds back all those after it, which is why every exit of a check has to release its own wait.
engine::Task LobbyWorld::CoProcessEventContents() {
    co_await CoRegisterCountResetTime();
    co_await CheckLoginBonus();
    co_await OnShowDrestleNotices();
    co_await CoCheckBonusStageReadyPopup();
    engine::Debug::Log("lobby: entry checks done");
}

engine::Task LobbyWorld::CoRegisterCountResetTime() {
    LogCheck("CoRegisterCountResetTime");
    if (_services && _services->registerCountResetTimer) _services->registerCountResetTimer();
    co_await engine::NextFrame();
}

// Gives 0 when there is no single-game info, which fails the notice threshold of 10 as if the
// player had made no progress.
std::int32_t LobbyWorld::HighestMainIndex() const {
    const SingleGameInfo* single = Single();
    return single ? single->GetHighestStageMainIndex() : 0;
}

// Without services this reports not cleared, so whatever depends on the tutorial stays shut.
bool LobbyWorld::TutorialCleared(std::int32_t tutorialId) const {
    return _services && _services->tutorials.IsClearedInLoginTable(tutorialId);
}

// ---- Login bonus ----

engine::Task LobbyWorld::CheckLoginBonus() {
    // Waits for an empty stack, decides whether the login-bonus popup may open, then sleeps frame
    // by frame until bWaitForRunningEvent drops. OnLoginBonusClosed drops it after a popup; each
    // branch that opens none has to drop it itself, or the wait below would never end.
    LogCheck("CheckLoginBonus");
    co_await WaitForEmptyPopupStack();
    bWaitForRunningEvent = true;
    bGainLoginBonusReward = false;

    // An empty value, from missing services or no known begin stage, skips the login bonus
    // altogether. With a begin of 5, a highest stage of 5 goes on and 4 does not.
    const std::optional<std::int32_t> begin =
        _services && _services->tutorialBeginMainIndex ? _services->tutorialBeginMainIndex(kFlag5Stage) : std::nullopt;
    if (begin && HighestMainIndex() >= *begin) {
        // Both tutorials must be cleared before the bonus may appear, checked every 0.1 seconds
        // with no time limit. Until then the rest of the check list waits as well. The later tests
        // use the clock and event read after these waits, so time spent here cannot make them
        // stale.
        while (!TutorialCleared(kDemoMultiOpen)) {
            auto wait = engine::WaitForSeconds(kTutorialPollSeconds);
            co_await wait;
        }
        while (!TutorialCleared(kDemoBonusStage)) {
            auto wait = engine::WaitForSeconds(kTutorialPollSeconds);
            co_await wait;
        }
        const LoginBonusEvent entry =
            _services && _services->loginBonusContext ? _services->loginBonusContext() : LoginBonusEvent{};
        if (!entry.context) {
            bWaitForRunningEvent = false;
            co_return;
        }
        const std::optional<ServerTime> now =
            _services ? _services->clock.ServerNow() : std::nullopt;
        // The cast gives null both for a missing event and for one of another type; either way no
        // popup opens and the wait is released.
        const auto* event = dynamic_cast<const PuxEventLoginBonus*>(entry.event);
        PopupManager* stack = PopupManager::Inst();
        // The index test keeps a completed card from being offered: with a MaxStampCount of 7, an
        // index of 7 opens nothing even if the reward and opening-time tests pass.
        if (stack && event && entry.context->CanRewardLoginBonus(now) && event->IsOpen(now) &&
            entry.context->GetCurrentIndex() != event->MaxStampCount) {
            // A close takes the popup off the stack at once.
            for (std::size_t n = stack->Handles().size(); n > 0; --n) {
                // Closes login-bonus popups already on the stack so that only the new one remains.
                // The number of passes is fixed by the stack size at the start, so the loop ends
                // even if a popup should stay.
                PopupBase* open = stack->GetActivePopup(kLoginBonusPopup);
                if (!open) break;
                open->Close(POPUP_RESULT_ID::FORCE);
            }
            // The close callback holds a Ref instead of the bare pointer, because the popup can
            // outlast this world; Get() then yields null and the close is ignored.
            const engine::Ref<LobbyWorld> self(this);
            stack->Open(
                kLoginBonusPopup, {},
                [self](PopupHandle& handle) {
                    if (LobbyWorld* world = self.Get()) world->OnLoginBonusClosed(handle);
                },
                true, POPUP_DEPTH::OVER_THE_TUTORIAL);
        } else {
            bWaitForRunningEvent = false;
        }
    } else {
        bWaitForRunningEvent = false;
    }

    while (bWaitForRunningEvent) co_await engine::NextFrame();
    // OnLoginBonusClosed settles this flag in the same call that ends the wait, so it is final
    // here. The one-second pause gives the half-second trail time to finish before the next check
    // starts.
    if (bGainLoginBonusReward) {
        Play("SOUND_LOBBY", "Coin_Get");
        if (_services && _services->showMailBoxTrail) _services->showMailBoxTrail(0.0f, kMailBoxTrailSeconds);
        auto wait = engine::WaitForSeconds(kRewardPauseSeconds);
        co_await wait;
    }
}

void LobbyWorld::OnLoginBonusClosed(const PopupHandle& handle) {
    // Every close ends the wait, one without a result (NONE) too: otherwise
    // the checks after it never run and the stage nodes stay locked.
    bWaitForRunningEvent = false;
    // A missing popup or one without this result interface casts to null and counts as no reward.
    const auto* result = dynamic_cast<const ILoginBonusResult*>(handle.Popup.Get());
    bGainLoginBonusReward = result && result->RewardSucceeded();
    // The badges are refreshed on every close, rewarded or not.
    if (GlobalNotificationBadge* badges = _services ? _services->notificationBadge : nullptr)
        badges->Refresh(std::vector<proto::NotificationType>{proto::NOTIFICATION_TYPE_MISSION,
                                                             proto::NOTIFICATION_TYPE_MAILBOX});
}

// Leaves both pointers null without an event manager, and the event null without a context.
// CheckLoginBonus stops on a null context and opens no popup on a null event.
LobbyWorld::LoginBonusEvent LobbyWorld::LoginBonusFromRegistry() {
    PuxEventManager* events = PuxEventManager::GetInstance();
    if (!events) return {};
    LoginBonusEvent entry;
    entry.context = events->GetEventContext<PuxEventLoginBonusContext>();
    if (entry.context) entry.event = events->GetEvent(entry.context->EventId);
    return entry;
}

void LobbyWorld::ShowMailBoxTrailOnBar(float waitTime, float animTime) {
    PopupManager* stack = PopupManager::GetInstance();
    engine::GameObject* barObj = stack ? stack->PropertyInfoBar() : nullptr;
    const PropertyInfoBar* bar = barObj ? barObj->GetComponent<PropertyInfoBar>() : nullptr;
    PuxEffectManager* effects = PuxEffectManager::Inst();
    // The trail needs both end points on the bar and the effect manager; if one is absent it is
    // left out silently, as it is decoration only.
    if (!bar || !effects || !bar->mailBoxStartRt || !bar->mailBoxRt) return;
    effects->ShowGetMailBoxTrail(bar->mailBoxStartRt->transform().position(), bar->mailBoxRt->transform().position(),
                                 waitTime, animTime, {});
}

// ---- Promotion notices ----

bool LobbyWorld::CanOpenDrestleNotices() const {
    // Decides whether notices may be shown right now. A highest stage of 10 is refused and 11
    // passes; at exactly 40 the tutorial must be cleared too, while 41 no longer asks for it. A
    // pending move to the next stage or an open stage-ready popup also refuses.
    const GlobalDrestle* drestle = _services ? _services->drestle : nullptr;
    if (!drestle || !drestle->Initilized()) return false;
    const std::int32_t highest = HighestMainIndex();
    if (highest <= kNoticeMinMainIndex) return false;
    if (highest == kNoticeTutorialMainIndex && !TutorialCleared(kAutoPillPass4)) return false;
    if (bCachedGoToNextStage) return false;
    const PopupManager* stack = PopupManager::GetInstance();
    return !(stack && stack->GetActivePopup<PopupStageReady>());
}

engine::Task LobbyWorld::OnShowDrestleNotices() {
    LogCheck("OnShowDrestleNotices");
    bWaitForRunningEvent = true;
    // While this is false OnApplicationResume starts no re-check, so returning to the foreground
    // does not open a login bonus among the notices. Both exits of this method set it back to
    // true.
    isOpenedDrestleNotice = false;
    if (!CanOpenDrestleNotices()) {
        isOpenedDrestleNotice = true;
        bWaitForRunningEvent = false;
        co_return;
    }
    co_await WaitForEmptyPopupStack();
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    bOpendImportantNotice = false;

    // The notice store outlives the lobby (an app-root store); its answers
    // after the lobby is gone find no world and do nothing.
    GlobalDrestle* drestle = _services ? _services->drestle : nullptr;
    const engine::Ref<LobbyWorld> self(this);
    // Ends the wait on any result but Shown. Shown means the notice is now on screen, so the check
    // goes on waiting for a later result.
    auto endWait = [self](DrestleResult result) {
        LobbyWorld* world = self.Get();
        if (world && result != DrestleResult::Shown) world->bWaitForRunningEvent = false;
    };
    // Follows a notice banner: once it is done, the banner list opens if there is one to show and
    // takes over the wait; otherwise the wait ends here.
    auto bannerList = [self, drestle, endWait](DrestleResult result) {
        LobbyWorld* world = self.Get();
        if (!world || result == DrestleResult::Shown) return;
        if (drestle->IsShowableNextBannerList()) {
            drestle->ShowBannerList(endWait);
        } else {
            world->bWaitForRunningEvent = false;
        }
    };
    // The chain depends on whether the important notice appeared. Shown followed by Dismissed
    // leads to the banner and then the end, without the banner list. A result with no Shown before
    // it leads to the banner and then the list. The wait flag is not touched here, since the next
    // link in the chain releases it.
    drestle->ShowImportantNotice(false, [self, drestle, endWait, bannerList](DrestleResult result) {
        LobbyWorld* world = self.Get();
        if (!world) return;
        if (result == DrestleResult::Shown) {
            world->bOpendImportantNotice = true;
            drestle->SaveImportantNoticeClock();
        } else if (result == DrestleResult::Dismissed && world->bOpendImportantNotice) {
            drestle->ShowNoticeBanner(endWait);
        } else {
            drestle->ShowNoticeBanner(bannerList);
        }
    });

    while (bWaitForRunningEvent) co_await engine::NextFrame();
    // Matches the Show above. The early exit comes before that Show and so needs no Hide.
    if (_services) _services->indicator.Hide();
    isOpenedDrestleNotice = true;
}

// ---- Bonus-stage offer ----

bool LobbyWorld::IsBonusStageOfferDue(std::optional<ServerTime> now) const {
    // Without the time there is nothing to record the showing with.
    if (!now) return false;
    // With no stored date the offer has never been recorded, so it is due at once.
    const std::string stored = AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LAST_BONUS_STAGE_DATE);
    if (stored.empty()) return true;
    const std::optional<ServerTime> next =
        _services && _services->targetResetTime ? _services->targetResetTime(*now) : std::nullopt;
    if (!next) return false;
    // The latest reset at or before now, one day before the next one; a
    // stale next moment (already passed) is walked forward.
    constexpr auto kDay = std::chrono::duration_cast<Ticks>(std::chrono::days(1));
    // Suppose now is 3 May 10:00 and the next reset 4 May 04:00: last becomes 3 May 04:00. If next
    // is a stale 2 May 04:00, last starts at 1 May and the loop moves it to 3 May 04:00, the same
    // answer.
    ServerTime last = *next - kDay;
    while (last + kDay <= *now) last += kDay;
    // The zero offset matches the UTC text written by CoCheckBonusStageReadyPopup; changing one
    // side alone would shift the comparison.
    const std::optional<ServerTime> shown = ParseClockText(stored, std::chrono::seconds(0));
    // A damaged text would otherwise hold the offer back for good.
    if (!shown) return true;
    // With a reset at 3 May 04:00, a showing at 02:00 that day makes the offer due again, while
    // one at 05:00 or exactly 04:00 does not.
    return *shown < last;
}

engine::Task LobbyWorld::CoCheckBonusStageReadyPopup() {
    LogCheck("CoCheckBonusStageReadyPopup");
    // Runs before every condition, so the status tested below is read after the store has
    // answered, and the refresh happens even when no offer follows.
    co_await CoRefreshBonusStageInfo();
    if (!TutorialCleared(kDemoBonusStage)) co_return;
    co_await WaitForEmptyPopupStack();

    if (!bCachedisFirstEnterWorldmapAfterLogin) co_return;
    const GlobalMaster* master = _services ? _services->master : nullptr;
    // A non-null master also proves that _services is set, which the bonusStage test below relies
    // on.
    if (!master || !master->MasterData().has_systembasedata()) co_return;
    if (HighestMainIndex() < master->MasterData().systembasedata().bonusstageminlevel()) co_return;
    if (!_services->bonusStage || _services->bonusStage->StageInfo().BonusStageStatus() != BonusStageSatus::Free)
        co_return;
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    if (!IsBonusStageOfferDue(now)) co_return;
    // Recorded before the map lookup and the popup, so the offer counts as shown until the next
    // reset even when the map is missing.
    AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LAST_BONUS_STAGE_DATE, TimeHelper::UtcDateText(*now));

    if (_services) _services->popups.ShowBlocker();
    const std::shared_ptr<const MapInfo> map = master->GetMapInfo(GlobalBonusStage::BonusStageInfo::MapId());
    PopupManager* stack = PopupManager::Inst();
    if (!map || !stack) {
        // The blocker lies above the error box: it goes first, or the box
        // could never be closed.
        if (_services) _services->popups.HideBlocker();
        ShowPopupBonusStageNotfound();
        co_return;
    }
    stack->Open(PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, *map}, {}, true,
                POPUP_DEPTH::DEFAULT);
    // The blocker stays up until the popup has really opened, closing the gap between the request
    // and the popup appearing.
    auto opened = stack->WaitForOpenPopup<PopupStageReady>();
    co_await opened;
    if (_services) _services->popups.HideBlocker();
}

void LobbyWorld::ShowPopupBonusStageNotfound() {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = Error(ErrorCode::BONUS_STAGE_INVALID_STAGE_ID);
    stack->Open<PopupMsgErrorBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
}

// ---- Refresh steps ----

engine::Task LobbyWorld::CoRefreshBonusStageInfo() {
    GlobalBonusStage* store = _services ? _services->bonusStage : nullptr;
    if (!store) co_return;
    // The store may answer before the call returns.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared with the callback because this task may be stopped while the request is
    // still running; a late answer then writes to memory that still exists. The error code is
    // ignored, so a failed request ends the wait too.
    store->RequestBonusStageDailyProgress([answered](proto::ErrorCode) { *answered = true; });
    while (!*answered) co_await engine::NextFrame();
}

engine::Task LobbyWorld::CoRefreshNotificationBadgeCsInquiry() {
    if (_services && _services->notificationBadge) _services->notificationBadge->RefreshMailbox_Inqury();
    // Waits a single frame and not for the mailbox answer, so the steps after it may run before
    // the badge changes.
    co_await engine::NextFrame();
}

// ---- Background re-check ----

void LobbyWorld::WatchBackgroundRecheck() {
    if (_services) {
        _services->relogin
            .Subscribe([this](bool value) {
                // Repeats of the same value are dropped, so only a change to true starts a check.
                // From false, the values true, true, false, true call OnRelogin twice.
                if (_lastRelogin == value) return;
                _lastRelogin = value;
                if (value) OnRelogin();
            })
            .AddTo(lifetime());
    }
    engine::Engine::Instance()
        .application()
        .PauseChanged()
        .Subscribe([this](const bool& paused) {
            if (!paused) OnApplicationResume();
        })
        .AddTo(lifetime());
}

void LobbyWorld::OnRelogin() {
    // Lifts the block on later resumes, which would otherwise remain if the notice step had been
    // stopped before its end.
    isOpenedDrestleNotice = true;
    StartBackgroundLoginBonusCheck();
}

void LobbyWorld::OnApplicationResume() {
    const SingleGameInfo* single = Single();
    // A resume is ignored on the first map entry after login, after a played stage, and while
    // notices are still running.
    if (!single || single->isFirstEnterWorldmapAfterLogin || single->stagePlayed || !isOpenedDrestleNotice) return;
    StartBackgroundLoginBonusCheck();
}

void LobbyWorld::StartBackgroundLoginBonusCheck() {
    // A newer trigger replaces the running re-check, so a re-login and a resume close together
    // leave one task, which begins again from the connection waits.
    if (loginBonusRecheck != engine::TaskHandle{}) StopTask(loginBonusRecheck);
    loginBonusRecheck = isActiveAndEnabled() ? StartTask(CoCheckBackgroundLoginBonus()) : engine::TaskHandle{};
}

engine::Task LobbyWorld::CoCheckBackgroundLoginBonus() {
    // Login, network and a closed shop are awaited in this order, each without a time limit. A
    // service function that is not set counts as ready.
    while (_services && _services->isServerLoggedIn && !_services->isServerLoggedIn()) {
        auto wait = engine::WaitForSeconds(kConnectionPollSeconds);
        co_await wait;
    }
    while (_services && _services->isNetworkAvailable && !_services->isNetworkAvailable()) {
        auto wait = engine::WaitForSeconds(kConnectionPollSeconds);
        co_await wait;
    }
    for (;;) {
        PopupManager* stack = PopupManager::GetInstance();
        if (!stack || !stack->GetActivePopup(kShopPopup)) break;
        auto wait = engine::WaitForSeconds(kShopPollSeconds);
        co_await wait;
    }
    // Repeats the first two steps of the check list, then refreshes the mailbox badge and
    // bonus-stage data. Notices and the bonus-stage offer are not shown again from here.
    co_await CoRegisterCountResetTime();
    co_await CheckLoginBonus();
    co_await CoRefreshNotificationBadgeCsInquiry();
    co_await CoRefreshBonusStageInfo();
}

}  // namespace tavor
