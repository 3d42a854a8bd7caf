// Sections: binding and the open state; the count-down and the panels; the
// go button and the tooltip; receiving a reward; giving a mission up;
// analytics and helpers.
#include "popups/missions/NormalMissionSlotView.h"

#include <utility>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "foundation/values/TextFormat.h"
#include "proto/rules/MissionRows.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

// Binds one mission to a list row, switches the row between its locked and open looks, and carries
// its taps to the server and back. Data enters through SetHost and then SetData; RefreshUI copies
// the mission into the row's fields and repaints, and both an expired count-down and an answered
// request lead back to it. Each request captures the index and mission it was sent for, because
// the same row may show another mission when the answer arrives. The services pointer may be null,
// so it is tested before use.
constexpr const char* kSoundClick = "SOUND_COMMON.Click_1";
constexpr const char* kSoundReceive = "SOUND_COMMON.SFX_Button_Pay_Success01";
constexpr const char* kSoundFade = "SOUND_LOBBY.Mission_Fade";

// An empty reference is turned into a null pointer here, because calling gameObject() through it
// would dereference nothing. A button the template leaves out is simply skipped.
void ShowSlotButton(const engine::Ref<engine::Button>& button, bool show) {
    MonoBehaviourUI::SetObjectActive(button ? &button->gameObject() : nullptr, show);
}

void SetSlotText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// The stack supplied with the services wins over the global one. The result can still be null, so
// callers test it before they open a box.
PopupManager* StackOf(const MissionServices* services) {
    return services && services->stack ? services->stack : PopupManager::GetInstance();
}

}  // namespace

// Copies only what the template sets up. Services, listener, mission, timer, subscriptions and the
// count of open requests keep their defaults, so a clone starts unbound and cannot deregister a
// timer or hide an indicator on behalf of the row it came from.
NormalMissionSlotView::NormalMissionSlotView(const NormalMissionSlotView& other)
    : MonoBehaviourUI(other),
      openPanel(other.openPanel),
      closedPanel(other.closedPanel),
      openPanelAnim(other.openPanelAnim),
      closedPanelAnim(other.closedPanelAnim),
      animIn(other.animIn),
      animOut(other.animOut),
      remainTimeText(other.remainTimeText),
      btnDelete(other.btnDelete),
      btnReceive(other.btnReceive),
      btnGo(other.btnGo),
      progressBar(other.progressBar),
      progressText(other.progressText),
      rewardIcon(other.rewardIcon),
      missionTypeText(other.missionTypeText),
      missionText(other.missionText),
      tooltip(other.tooltip),
      tooltipText(other.tooltipText),
      colStageMode(other.colStageMode),
      colMulti(other.colMulti),
      colCommon(other.colCommon) {}

// After the member copy the references still name the source's objects; each is exchanged for its
// counterpart in the clone. A reference added to the class belongs here as well as in the copy
// constructor, or a clone would paint into its source. Animation names and colours are plain
// values and need no mapping.
void NormalMissionSlotView::OnCopied(const engine::CopyMap& map) {
    openPanel = Remap(map, openPanel);
    closedPanel = Remap(map, closedPanel);
    openPanelAnim = Remap(map, openPanelAnim);
    closedPanelAnim = Remap(map, closedPanelAnim);
    remainTimeText = Remap(map, remainTimeText);
    btnDelete = Remap(map, btnDelete);
    btnReceive = Remap(map, btnReceive);
    btnGo = Remap(map, btnGo);
    progressBar = Remap(map, progressBar);
    progressText = Remap(map, progressText);
    rewardIcon = Remap(map, rewardIcon);
    missionTypeText = Remap(map, missionTypeText);
    missionText = Remap(map, missionText);
    tooltip = Remap(map, tooltip);
    tooltipText = Remap(map, tooltipText);
}

void NormalMissionSlotView::OnEnable() {
    const engine::Ref<NormalMissionSlotView> self(this);
    // Dropped first so that a row enabled again holds one subscription per button; with two, a
    // single tap on receive would send two requests.
    _clicks.clear();
    // The handler looks the row up through its Ref at the time of the tap, so a click that arrives
    // after the row is gone does nothing.
    const auto wire = [this, self](const engine::Ref<engine::Button>& button, void (NormalMissionSlotView::*handler)()) {
        if (engine::Button* b = button.Get()) {
            _clicks.push_back(b->onClick.Subscribe([self, handler] {
                if (NormalMissionSlotView* row = self.Get()) (row->*handler)();
            }));
        }
    };
    wire(btnGo, &NormalMissionSlotView::OnClickGo);
    wire(btnReceive, &NormalMissionSlotView::OnClickReceive);
    wire(btnDelete, &NormalMissionSlotView::OnClickDeleteMission);
    // A touch that begins anywhere hides the hint.
    _touches = engine::Engine::Instance().input().Pointer().Subscribe([self](const engine::PointerEvent& e) {
        NormalMissionSlotView* row = self.Get();
        if (row && e.phase == engine::PointerPhase::Down && row->tooltip && row->tooltip->activeSelf()) {
            row->HideTooltip();
        }
    });
}

// A disabled row takes no taps and leaves the popup's ticker. Enabling it wires the taps again,
// but the count-down resumes only with the next RefreshUI.
void NormalMissionSlotView::OnDisable() {
    _clicks.clear();
    _touches.Dispose();
    StopTimer();
}

void NormalMissionSlotView::OnDestroy() {
    _touches.Dispose();
    StopTimer();
    // Answers still on their way will find an empty Ref and never reach SetIndicator(false), so
    // the row gives back its outstanding shows itself. With two requests open, the popup's counter
    // is lowered twice here.
    if (_pending > 0 && _indicator) {
        for (; _pending > 0; --_pending) _indicator(false);
    }
}

// ---- Binding and the open state ----

void NormalMissionSlotView::SetHost(const MissionServices* services, std::function<void(bool on)> indicator,
                                    int dataIndex) {
    _services = services;
    _indicator = std::move(indicator);
    _dataIndex = dataIndex;
}

// SetHost has to come first: RefreshUI already needs the services for the clock and the labels.
// The listener is stored before the refresh because a locked mission registers its timer there.
void NormalMissionSlotView::SetData(IMissionListener* listener, const MissionInfo& info) {
    _onMissionListener = listener;
    RefreshUI(info);
}

void NormalMissionSlotView::RefreshUI(const MissionInfo& info) {
    // A recycled row may still count down for the mission it showed before.
    StopTimer();
    // Must be set before CheckEnableTime, since SetRemainingTimer and RefreshTimer both return
    // early while it is false.
    _isRunning = true;
    // When RefreshTimer is the caller, info is _targetInfo itself, so this may be a
    // self-assignment. Nothing above this line may clear _targetInfo, or the refresh would read an
    // emptied mission.
    _targetInfo = info;
    _targetMissionId = info.MissionId;
    _missionShortcut = info.ShortcutType;
    _tooltipMessageKey = info.TooltipMessage;
    _missionType = info.MissionType;
    _cachedItem = info.RewardItem;
    CheckEnableTime(info.EnabledAt);
    // A locked row is emptied rather than left alone, because a recycled view would otherwise
    // still hold the texts, bar and icon of its previous mission.
    if (!_isOpen) {
        if (progressBar) progressBar->SetFillAmount(0.0f);
        SetSlotText(progressText, "");
        SetSlotText(missionTypeText, "");
        SetSlotText(missionText, "");
        if (GameItemIcon* icon = rewardIcon.Get()) icon->SetEmpty();
        _rewardFrame.reset();
        ShowSlotButton(btnReceive, false);
        ShowSlotButton(btnGo, false);
        return;
    }
    // Page views are counted only for players who have a highest stage. Each refresh of an open
    // row sends one, so scrolling a mission back into view counts again. The name is the English
    // one, which keeps it the same across player languages.
    if (HasHighestStage()) {
        Track(FormatText(MissionLabel(info.Description, true), info.Condition), kMissionResultPageView);
        Flush();
    }
    const bool complete = info.IsComplete();
    // A condition of 0 counts as reached.
    const float progress = info.Condition > 0 ? static_cast<float>(info.Progress) / static_cast<float>(info.Condition)
                                              : 1.0f;
    // With Progress 3 and Condition 4 the bar gets 0.75 and the text reads "3/4".
    if (progressBar) progressBar->SetFillAmount(progress);
    SetSlotText(progressText, FormatText("{0}/{1}", info.Progress, info.Condition));
    _rewardFrame = complete ? GameItemIcon::EBackgroundType::Green : GameItemIcon::EBackgroundType::Blue;
    // A mission without a reward passes a null item, but the frame colour still follows
    // completion.
    if (GameItemIcon* icon = rewardIcon.Get()) icon->SetItem(info.RewardItem ? &*info.RewardItem : nullptr, *_rewardFrame);
    if (engine::Text* type = missionTypeText.Get()) {
        // The condition fills {0} in the translated label; a label without that placeholder should
        // simply not use it.
        type->text = FormatText(MissionLabel(MissionTypeLabel(info.MissionType), false), info.Condition);
        type->color = info.MissionType == EMissionType::Multi   ? colMulti
                      : info.MissionType == EMissionType::Stage ? colStageMode
                                                                : colCommon;
    }
    SetSlotText(missionText, FormatText(MissionLabel(info.Description, false), info.Condition));
    // A finished mission offers only the receive button; an unfinished one offers go and give up.
    // A mission that can be claimed therefore cannot be given up from this row.
    ShowSlotButton(btnReceive, complete);
    ShowSlotButton(btnGo, !complete);
    ShowSlotButton(btnDelete, !complete);
}

void NormalMissionSlotView::CheckEnableTime(const std::string& enabledAt) {
    const bool open = IsOpenMission(enabledAt);
    // Stored before the timer is set up: that step can find the time already passed and refresh
    // the row as open, and this older result must not overwrite the newer one.
    _isOpen = open;
    SetOpenState(open);
    if (!open) SetRemainingTimer();
}

// Besides answering, this stores the parsed time in _enableAt, which RefreshTimer counts towards.
// An empty text means no lock and clears the time, so a recycled row does not keep the previous
// mission's.
bool NormalMissionSlotView::IsOpenMission(const std::string& enabledAt) {
    if (enabledAt.empty()) {
        _enableAt.reset();
        return true;
    }
    const std::chrono::seconds offset = _services ? _services->clock.LocalUtcOffset() : std::chrono::seconds(0);
    _enableAt = ParseClockText(enabledAt, offset);
    if (!_enableAt) {
        // The server's lock cannot be read: the row stays usable and the
        // server still judges every request.
        engine::Debug::LogWarning("PopupMission: enabledAt is not a date and time: \"" + enabledAt + "\"");
        return true;
    }
    // Without a server time the row stays locked, and later ticks try again. The comparison is
    // strict: for a lock until 12:00:00 the row is still closed at exactly 12:00:00 and opens just
    // after, the same boundary RefreshTimer uses.
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    return now && *now - *_enableAt > Ticks::zero();
}

void NormalMissionSlotView::SetOpenState(bool open) {
    Show(closedPanel.Get(), !open);
    Show(openPanel.Get(), open);
    // Both panels return to x 0 and z 0 while y stays as it is, so a recycled row does not inherit
    // a sideways shift from earlier use.
    for (engine::GameObject* panel : {closedPanel.Get(), openPanel.Get()}) {
        if (!panel) continue;
        engine::Vector3 position = panel->transform().localPosition;
        position.x = 0;
        position.z = 0;
        panel->transform().localPosition = position;
    }
}

// ---- The count-down and the panels ----

void NormalMissionSlotView::SetRemainingTimer() {
    // Called at once so that the remaining time is there on the first frame instead of after the
    // first tick.
    RefreshTimer();
    // A row that already has a timer is not registered again; the listener does not filter
    // duplicates, and a second entry would refresh the row twice per tick.
    if (!_isRunning || _timer) return;
    const engine::Ref<NormalMissionSlotView> self(this);
    // The callback is held by shared pointer because its address is its identity: std::function
    // objects cannot be compared, while the pointer can be found again when the timer is removed.
    _timer = std::make_shared<std::function<void()>>([self] {
        if (NormalMissionSlotView* row = self.Get()) row->RefreshTimer();
    });
    if (_onMissionListener) _onMissionListener->OnAddTimerInterval(_timer);
}

void NormalMissionSlotView::StopTimer() {
    if (!_timer) return;
    // The member is emptied before the listener is called, so a nested call to StopTimer returns
    // at once. The local copy keeps the callback alive for the removal.
    TimerCallback timer = std::move(_timer);
    _timer.reset();
    if (_onMissionListener) _onMissionListener->OnRemoveTimerInterval(timer);
}

void NormalMissionSlotView::RefreshTimer() {
    if (!_isRunning || !_enableAt) return;
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    // An unknown server time leaves the last text in place and the timer registered, so the next
    // tick can go on.
    if (!now) return;
    const Ticks remaining = *_enableAt - *now;
    if (remaining < Ticks::zero()) {
        _isRunning = false;
        // RefreshUI clears _timer through StopTimer, so this copy keeps the callback alive while
        // it may itself be running. The removal below then usually finds nothing left to remove,
        // which is harmless.
        TimerCallback timer = _timer;
        RefreshUI(_targetInfo);
        // Has to follow RefreshUI, whose SetOpenState hides the closed panel; the animation needs
        // both panels visible.
        PlayAnimOpen();
        if (timer && _onMissionListener) _onMissionListener->OnRemoveTimerInterval(timer);
        return;
    }
    SetSlotText(remainTimeText, MissionCountdownText(remaining));
}

// Both panels are shown so that one can fade in over the other. Neither is deactivated here
// afterwards; the next SetOpenState does that.
void NormalMissionSlotView::PlayAnimOpen() {
    Show(openPanel.Get(), true);
    Show(closedPanel.Get(), true);
    if (engine::Animation* a = openPanelAnim.Get()) a->Play(animIn);
    if (engine::Animation* a = closedPanelAnim.Get()) a->Play(animOut);
    PlaySound(kSoundFade);
}

// The mirror of PlayAnimOpen, played after a mission has been replaced: the closed panel comes in
// while the open one goes out.
void NormalMissionSlotView::PlayAnimClose() {
    Show(openPanel.Get(), true);
    Show(closedPanel.Get(), true);
    if (engine::Animation* a = openPanelAnim.Get()) a->Play(animOut);
    if (engine::Animation* a = closedPanelAnim.Get()) a->Play(animIn);
    PlaySound(kSoundFade);
}

// ---- The go button and the tooltip ----

void NormalMissionSlotView::OnClickGo() {
    PlaySound(kSoundClick);
    // A mission whose shortcut is Tooltip has nowhere to go, so the row shows its hint itself.
    // Other shortcuts go to the listener, which can close the popup and open the destination.
    if (_missionShortcut != EMissionShortcut::Tooltip) {
        if (_onMissionListener) _onMissionListener->OnMissionShortcut(_dataIndex, _targetMissionId, _missionShortcut);
        return;
    }
    ShowTooltip(MissionLabel(_tooltipMessageKey, false));
}

void NormalMissionSlotView::ShowTooltip(const std::string& text) {
    if (tooltip && !tooltip->activeSelf()) tooltip->SetActive(true);
    SetSlotText(tooltipText, text);
}

void NormalMissionSlotView::HideTooltip() { Show(tooltip.Get(), false); }

// ---- Receiving a reward ----

void NormalMissionSlotView::OnClickReceive() {
    PlaySound(kSoundReceive);
    // Tested before the indicator is shown, so this early return leaves no show without its hide.
    if (!_services || !_services->server) {
        engine::Debug::LogError("PopupMission: the hook server is not set");
        return;
    }
    SetIndicator(true);
    proto::ReceiveMissionRewardReq request;
    request.set_missionid(_targetMissionId);
    const engine::Ref<NormalMissionSlotView> self(this);
    _services->server->Request<proto::ReceiveMissionRewardRes>(
        request,
        [self, index = _dataIndex, asked = _targetInfo](std::optional<proto::ReceiveMissionRewardRes> res) {
            if (NormalMissionSlotView* row = self.Get()) row->HandleReceive(res, index, asked);
        },
        true);
}

void NormalMissionSlotView::OnResponseReceiveMissionReward(const std::optional<proto::ReceiveMissionRewardRes>& res) {
    SetIndicator(true);  // paired with the hiding inside
    HandleReceive(res, _dataIndex, _targetInfo);
}

void NormalMissionSlotView::HandleReceive(const std::optional<proto::ReceiveMissionRewardRes>& res, int dataIndex,
                                          const MissionInfo& asked) {
    // Comes before the checks so that a failed answer also releases the indicator. A missing
    // answer is treated as INVALID_RESPONSE and ends in the error box like any other code.
    SetIndicator(false);
    const proto::ErrorCode code = res ? res->error() : proto::INVALID_RESPONSE;
    if (code != proto::NONE) {
        OpenErrorBox(code);
        return;
    }
    GlobalMyInfo* me = _services ? _services->myInfo : nullptr;
    // An answer without a wallet leaves the wallet as it is.
    if (me && res->has_propertydata()) me->UpdatePropertyInfo(res->propertydata());
    const std::string name = MissionName(res->mission());
    if (res->has_rewarddata() && res->rewarddata().itemtype() != proto::ITEM_TYPE_NONE) {
        const proto::RewardData& reward = res->rewarddata();
        // With a full inventory the item is neither applied nor reported, though the
        // congratulation box and the mission change still follow.
        if (me && !me->GetIsFullItemInventory(reward.itemtype(), static_cast<proto::ItemCode>(reward.itemid()),
                                              reward.quantity())) {
            // Coins, diamonds, hearts and medals the answer's wallet already
            // holds are not added a second time.
            proto::ItemData item;
            item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
            item.set_itemtype(reward.itemtype());
            item.set_quantity(reward.quantity());
            me->ApplyRewardItem(&item, res->has_propertydata(), true);
            SendUlmeterOf(asked.RewardItem, name);
        }
    } else if (asked.RewardItem && asked.RewardItem->itemtype() != proto::ITEM_TYPE_GAME_ITEM) {
        SendUlmeterOf(asked.RewardItem, name);
    }
    const engine::Ref<NormalMissionSlotView> self(this);
    // Copied out of the answer, because the box closes long after res has gone. The old mission
    // stays in the row until then.
    const proto::MissionData next = res->mission();
    const std::int32_t askedId = asked.MissionId;
    ShowPopupMissionReceiveReward([self, dataIndex, askedId, next] {
        if (NormalMissionSlotView* row = self.Get()) row->ReplaceMission(dataIndex, askedId, next);
    });
    Track(name, kMissionResultSuccess);
    Flush();
}

// Runs onClosed only when the box ends with a real result. A missing result or NONE means the box
// went away unanswered, and the mission is then not replaced. Without a stack nothing opens and
// onClosed is not run.
void NormalMissionSlotView::ShowPopupMissionReceiveReward(std::function<void()> onClosed) {
    PopupManager* stack = StackOf(_services);
    if (!stack) return;
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::Popup_Mission;
    args.Title = "Reward_Congraturation";
    args.MessageFile = MS_FILE_TYPE::Popup_Mission;
    args.Message = "Reward_Message";
    args.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(
        std::move(args),
        [onClosed = std::move(onClosed)](PopupHandle& handle) {
            const std::optional<POPUP_RESULT_ID> result = handle.ResultId();
            if (result && *result != POPUP_RESULT_ID::NONE && onClosed) onClosed();
        },
        true, POPUP_DEPTH::DEFAULT);
}

void NormalMissionSlotView::ReplaceMission(int dataIndex, std::int32_t missionId, const proto::MissionData& mission) {
    // The popup's entry changes first and in any case. If the answer was for mission 17 at index 2
    // and the row now shows index 5, entry 2 gets the new mission and the row is left as it is.
    if (_onMissionListener) _onMissionListener->OnChangeMission(dataIndex, mission);
    // Rebound meanwhile: the popup's entry is new and the row shows another.
    if (_dataIndex != dataIndex || _targetMissionId != missionId) return;
    RefreshUI(MissionInfo(mission));
    // Follows RefreshUI because SetOpenState inside it would hide one of the two panels the
    // animation shows.
    PlayAnimClose();
}

// ---- Giving a mission up ----

void NormalMissionSlotView::OnClickDeleteMission() {
    PlaySound(kSoundClick);
    PopupManager* stack = StackOf(_services);
    if (!stack) return;
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Popup_Mission;
    args.Message = "Mission_DeleteMission";
    args.Style = PopupMsgBox::Style::OkCancel;
    const engine::Ref<NormalMissionSlotView> self(this);
    stack->Open<PopupMsgBox>(
        std::move(args),
        [self](PopupHandle& handle) {
            // Only OK sends the request; cancel, NONE and a missing result all leave the mission
            // alone.
            if (handle.ResultId() != POPUP_RESULT_ID::OK) return;
            if (NormalMissionSlotView* row = self.Get()) row->RequestChangeMission();
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Runs after the player has confirmed. The id goes into both the request and the callback, so
// HandleChange compares against the mission that was asked about even if the row is rebound in
// between.
void NormalMissionSlotView::RequestChangeMission() {
    if (!_services || !_services->server) {
        engine::Debug::LogError("PopupMission: the hook server is not set");
        return;
    }
    SetIndicator(true);
    proto::ChangeMissionReq request;
    request.set_missionid(_targetMissionId);
    const engine::Ref<NormalMissionSlotView> self(this);
    _services->server->Request<proto::ChangeMissionRes>(
        request,
        [self, index = _dataIndex, id = _targetMissionId](std::optional<proto::ChangeMissionRes> res) {
            if (NormalMissionSlotView* row = self.Get()) row->HandleChange(res, index, id);
        },
        true);
}

// Takes an answer without a request of its own, so the row's present index and mission stand in
// for the ones asked about.
void NormalMissionSlotView::OnResponseChangeMission(const std::optional<proto::ChangeMissionRes>& res) {
    SetIndicator(true);  // paired with the hiding inside
    HandleChange(res, _dataIndex, _targetMissionId);
}

void NormalMissionSlotView::HandleChange(const std::optional<proto::ChangeMissionRes>& res, int dataIndex,
                                         std::int32_t missionId) {
    SetIndicator(false);
    const proto::ErrorCode code = res ? res->error() : proto::INVALID_RESPONSE;
    if (code != proto::NONE) {
        OpenErrorBox(code);
        return;
    }
    // Giving up is counted under the same condition as a page view, while a received reward is
    // counted for every player.
    if (HasHighestStage()) {
        Track(MissionName(res->mission()), kMissionResultGiveUp);
        Flush();
    }
    // No box comes in between, unlike after a reward: the new mission takes the place at once.
    ReplaceMission(dataIndex, missionId, res->mission());
}

// ---- Analytics and helpers ----

void NormalMissionSlotView::SendUlmeter(const std::string& missionName) { SendUlmeterOf(_cachedItem, missionName); }

// Coins and hearts are sent with the quantity and the balance, which is 0 when there is no player
// data. Diamonds carry only the reason and the mission name, and game items their id and quantity.
// Other reward types are not reported.
void NormalMissionSlotView::SendUlmeterOf(const std::optional<proto::RewardData>& reward,
                                          const std::string& missionName) const {
    if (!reward || !_services) return;
    const GlobalMyInfo* me = _services->myInfo;
    switch (reward->itemtype()) {
        case proto::ITEM_TYPE_COIN:
            _services->analytics.TrackProperty(kPropertyTypeCoin, kPropertyReasonMissionReward, reward->quantity(),
                                               me ? me->coins.Value() : 0, missionName);
            break;
        case proto::ITEM_TYPE_HEART:
            _services->analytics.TrackProperty(kPropertyTypeHeart, kPropertyReasonMissionReward, reward->quantity(),
                                               me ? me->hearts.Value() : 0, missionName);
            break;
        case proto::ITEM_TYPE_DIAMOND:
            _services->analytics.TrackDiamonds(kPropertyReasonMissionReward, missionName);
            break;
        case proto::ITEM_TYPE_GAME_ITEM:
            _services->analytics.TrackItem(kItemReasonMissionReward, reward->itemid(), reward->quantity());
            break;
        default: break;
    }
}

bool NormalMissionSlotView::HasHighestStage() const {
    return _services && _services->myInfo && _services->myInfo->singleGameInfo.highestStage != nullptr;
}

// Without a text service the key itself is returned, so the row shows something readable instead
// of an empty field.
std::string NormalMissionSlotView::MissionLabel(const std::string& label, bool english) const {
    if (!_services || !_services->missionText) return label;
    return _services->missionText(label, english);
}

// For a description "Clear {0} stages" and a condition of 5 this gives "Clear 5 stages".
std::string NormalMissionSlotView::MissionName(const proto::MissionData& mission) const {
    return FormatText(MissionLabel(mission.description(), true), mission.condition());
}

void NormalMissionSlotView::PlaySound(const std::string& key) const {
    if (_services) _services->sounds.Effect(key);
}

void NormalMissionSlotView::Track(const std::string& missionName, std::int32_t result) const {
    if (_services) _services->analytics.TrackAchievement(kMissionCategoryNormal, missionName, result);
}

void NormalMissionSlotView::Flush() const {
    if (_services) _services->analytics.Flush();
}

// Counts this row's open requests so that OnDestroy knows how many hides it still owes. A hide
// without an earlier show is dropped, because passing it on would cancel the indicator of another
// row's request.
void NormalMissionSlotView::SetIndicator(bool on) {
    if (on) {
        ++_pending;
    } else if (_pending > 0) {
        --_pending;
    } else {
        return;
    }
    if (_indicator) _indicator(on);
}

// Closing this box has no follow-up: the row keeps its mission and the player can tap again.
void NormalMissionSlotView::OpenErrorBox(proto::ErrorCode code) {
    PopupManager* stack = StackOf(_services);
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    stack->Open<PopupMsgErrorBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
}

void NormalMissionSlotView::Show(engine::GameObject* object, bool show) { SetObjectActive(object, show); }

}  // namespace tavor
