// Sections: copies and the object's life; showing and the list request; the
// list source; the listener; shortcuts; the back key, the indicator and error
// boxes.
#include "popups/missions/PopupMission.h"

#include <algorithm>
#include <utility>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "engine/Debug.h"
#include "engine/render/Layers.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

// ---- Copies and the object's life ----

PopupMission::PopupMission(const PopupMission& other)
    : PopupBase(other), missionSlotPrefab(other.missionSlotPrefab), scroller(other.scroller),
      _services(other._services) {}

// The copy starts with its source's references and has to be pointed at its own list and row
// template; the base class maps its own members first.
void PopupMission::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    missionSlotPrefab = Remap(map, missionSlotPrefab);
    scroller = Remap(map, scroller);
}

void PopupMission::OnAwake() {
    _normalMissionList.clear();
    _timerCallbackList.clear();
}

void PopupMission::OnEnable() {
    // Records that the player is on the mission screen. The flag notes that this was really done,
    // so OnDisable steps back only from a location set here.
    if (GlobalMyInfo* me = _services ? _services->myInfo : nullptr) {
        me->Location().SetValue(proto::MISSION);
        _locationSet = true;
    }
}

void PopupMission::OnDisable() {
    // The ticker loops without end, so it has to be stopped here. OnShow starts a new one;
    // OnEnable does not.
    if (_ticker.valid()) StopTask(_ticker);
    _ticker = {};
    if (_locationSet && _services && _services->myInfo) _services->myInfo->PrevLocation();
    _locationSet = false;
}

void PopupMission::OnDestroy() {
    *_alive = false;
    // No relogin notice may reach the popup from here on.
    _relogin.Dispose();
    // One Hide is enough whatever the count: SetIndicator calls Show only on the step from 0 to 1,
    // so three open requests still stand for a single Show.
    if (_indicatorCount > 0 && _services) _services->indicator.Hide();
    _indicatorCount = 0;
    // The list keeps a plain pointer to its delegate. It is cleared only if it still names this
    // popup, so that a delegate set by someone else stays.
    if (RecyclingList* list = scroller.Get(); list && list->Delegate() == this) list->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

PopupManager* PopupMission::Stack() const { return _services && _services->stack ? _services->stack : PopupManager::GetInstance(); }

// Only reports what is missing; showing goes on, and the methods that need a hook test for it
// themselves.
void PopupMission::LogMissingHooks() const {
    const RequiredHooks hooks = CheckRequired(*this);
    for (const std::string& hook : hooks.Missing()) {
        engine::Debug::LogError("PopupMission: the hook " + hook + " is not set");
    }
}

// ---- Showing and the list request ----

void PopupMission::OnShow(const PopupParam& param) {
    LogMissingHooks();
    // Arguments are optional; without them the lobby menu is left unset.
    if (const Args* args = ParamAs<Args>(param)) SetLobbyMenu(args->menu);
    _normalMissionList.clear();
    if (RecyclingList* list = scroller.Get()) {
        // The entries are emptied before the list gets its delegate, so a query during Clear finds
        // no cells and no rows of an earlier showing.
        list->SetDelegate(this);
        list->Clear();
    }
    _timerCallbackList.clear();
    // A popup shown again without having been disabled would otherwise run two tickers, and each
    // count-down would refresh twice per interval.
    if (_ticker.valid()) StopTask(_ticker);
    _ticker = StartTask(Ticker());
    LoadMissionList();
    SubscribeDisconnectedNetwork();
}

engine::Task PopupMission::Ticker() {
    for (;;) {
        auto tick = engine::WaitForSeconds(kTickSeconds);
        co_await tick;
        // The ticker keeps running while nothing counts down, so a row that registers later needs
        // no restart.
        if (_timerCallbackList.empty()) continue;
        // A callback may remove itself (a row that opens).
        const std::vector<TimerCallback> callbacks = _timerCallbackList;
        for (const TimerCallback& callback : callbacks) {
            if (callback && *callback) (*callback)();
        }
    }
}

void PopupMission::LoadMissionList() {
    // Tells the relogin handler that an answer is still awaited.
    _bReceivedMissionList = false;
    _timerCallbackList.clear();
    if (!_services || !_services->server) return;  // reported by LogMissingHooks
    SetIndicator(true);
    const engine::Ref<PopupMission> self(this);
    _services->server->Request<proto::MissionListRes>(
        proto::MissionListReq(),
        [self, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::MissionListRes> res) {
            const auto live = alive.lock();
            PopupMission* popup = self.Get();
            if (!live || !*live || !popup) return;
            popup->SetIndicator(false);
            // Set for a failed answer too. The error box below already tells the player, and a
            // later relogin must not open a second one.
            popup->_bReceivedMissionList = true;
            const proto::ErrorCode code = res ? res->error() : proto::INVALID_RESPONSE;
            if (code != proto::NONE) {
                // The popup stays open after this box, with an empty list.
                popup->OpenErrorBox(code, false);
                return;
            }
            popup->OnLoadMissionList(res->missionlist());
        },
        true);
}

void PopupMission::SubscribeDisconnectedNetwork() {
    // Showing the popup again replaces the old subscription, so one relogin does not open several
    // boxes.
    _relogin.Dispose();
    if (!_services) return;
    const engine::Ref<PopupMission> self(this);
    _relogin = _services->connection.Relogin().SubscribeChanges([self](bool reloggedIn) {
        PopupMission* popup = self.Get();
        // A relogin while the list is still awaited is taken as a lost request: the player gets a
        // network error, and closing that box closes the popup. Once an answer has come, relogins
        // are ignored.
        if (popup && reloggedIn && !popup->_bReceivedMissionList) popup->OpenErrorBox(proto::NETWORK_ERROR, true);
    });
}

// Entries keep the order of the answer, and those of other categories stay in the list, so a data
// index is the position in the answer. For Normal, other, Normal the list reports three cells, the
// middle one with size 0 and no view.
void PopupMission::OnLoadMissionList(const google::protobuf::RepeatedPtrField<proto::MissionData>& list) {
    _normalMissionList.clear();
    for (const proto::MissionData& data : list) _normalMissionList.emplace_back(data);
    if (RecyclingList* scroll = scroller.Get()) scroll->ReloadData(false);
}

// ---- The list source ----

int PopupMission::GetNumberOfCells(RecyclingList& list) {
    (void)list;
    return static_cast<int>(_normalMissionList.size());
}

// An index outside the list gets size 0, just like an entry that is not shown. GetCellView must
// reject the same entries, or a cell would have a view without room or room without a view.
float PopupMission::GetCellViewSize(RecyclingList& list, int dataIndex) {
    (void)list;
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_normalMissionList.size())) return 0.0f;
    return _normalMissionList[static_cast<std::size_t>(dataIndex)].Category == EMissionCategory::Normal
               ? kNormalRowSize
               : 0.0f;
}

engine::GameObject* PopupMission::GetCellView(RecyclingList& list, int dataIndex, int cellIndex) {
    (void)cellIndex;
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_normalMissionList.size())) return nullptr;
    const MissionInfo& info = _normalMissionList[static_cast<std::size_t>(dataIndex)];
    if (info.Category != EMissionCategory::Normal) return nullptr;
    const engine::GameObject* prefab = missionSlotPrefab.Get();
    if (!prefab) {
        engine::Debug::LogError("PopupMission: no mission row template");
        return nullptr;
    }
    engine::GameObject* view = list.GetCellView(*prefab);
    if (!view) return nullptr;
    NormalMissionSlotView* row = view->GetComponent<NormalMissionSlotView>();
    // A template without the row component is still returned as a view, only unbound.
    if (!row) return view;
    const engine::Ref<PopupMission> self(this);
    // Must come before SetData, which already reads the services. The indicator callback goes
    // through a Ref, so a row destroyed after the popup does not call into it.
    row->SetHost(GetServices(), [self](bool on) {
        if (PopupMission* popup = self.Get()) popup->SetIndicator(on);
    }, dataIndex);
    // The row keeps this popup as a plain pointer and calls it for timers, shortcuts and changed
    // missions, so the popup has to be there whenever a bound row makes such a call.
    row->SetData(this, info);
    engine::SetLayerRecursively(*view, engine::LayerMask::NameToLayer("UI"));
    return view;
}

// Null when the index has no view at the moment, for example because its row is scrolled out, or
// when the view has no row component.
NormalMissionSlotView* PopupMission::RowOf(int dataIndex) const {
    const RecyclingList* list = scroller.Get();
    engine::GameObject* view = list ? list->ViewOf(dataIndex) : nullptr;
    return view ? view->GetComponent<NormalMissionSlotView>() : nullptr;
}

// ---- The listener ----

void PopupMission::OnChangeMission(int dataIndex, const proto::MissionData& mission) {
    // The answer may arrive after the list was cleared or reloaded, so the index is checked again.
    // The entry is updated in place without reloading the list; the row that asked repaints
    // itself, and other views pick the change up when they are next bound.
    if (_normalMissionList.empty() || dataIndex < 0 || dataIndex >= static_cast<int>(_normalMissionList.size())) return;
    _normalMissionList[static_cast<std::size_t>(dataIndex)].Update(mission);
}

// Duplicates are not filtered; the row avoids them by registering only while it has no timer.
void PopupMission::OnAddTimerInterval(const TimerCallback& callback) {
    if (callback) _timerCallbackList.push_back(callback);
}

void PopupMission::OnRemoveTimerInterval(const TimerCallback& callback) {
    // Compares the pointers, not the functions. Removing a callback that is not in the list does
    // nothing, which rows rely on when they deregister twice.
    std::erase(_timerCallbackList, callback);
}

// ---- Shortcuts ----

void PopupMission::ForceCloseSelf() {
    if (PopupManager* stack = Stack()) stack->ForceClose<PopupMission>();
}

void PopupMission::OnMissionShortcut(int dataIndex, std::int32_t missionId, EMissionShortcut shortcut) {
    (void)dataIndex;
    (void)missionId;
    // Fetched before the switch, because several cases close this popup first and then still need
    // the stack to open the next one.
    PopupManager* stack = Stack();
    switch (shortcut) {
        case EMissionShortcut::WorldMap:
            ForceCloseSelf();
            break;
        case EMissionShortcut::Multi:
            // The popup is not closed here; the scene change is the only step.
            if (_services) _services->scenes.GoToScene(SCENE_TYPE::PuxmMainScene);
            break;
        case EMissionShortcut::Scount:
            ForceCloseSelf();
            if (stack) stack->Open("ScoutPopup", {}, {}, true, POPUP_DEPTH::DEFAULT);
            break;
        case EMissionShortcut::Character: {
            if (!_services || !_services->updateCharacterDataIfAvailable) break;
            // The update answers later, perhaps when this popup is gone, so the callback holds the
            // stack and not the popup. The popup stays open until then and closes just before the
            // next one opens; if the update never calls back, the player stays here.
            const engine::Ref<PopupManager> owner(stack);
            _services->updateCharacterDataIfAvailable([owner] {
                PopupManager* s = owner.Get();
                if (!s) return;
                s->ForceClose<PopupMission>();
                s->Open("BuddyPopup", {}, {}, true, POPUP_DEPTH::DEFAULT);
            });
            break;
        }
        case EMissionShortcut::Shop:
            ForceCloseSelf();
            // OpenFromBar returning false means that no bar was there to open the shop, and only
            // the log tells of it.
            if (_services && !_services->shops.OpenFromBar(ShopType::Diamond)) {
                engine::Debug::LogError("PopupMission: no navigation bar for the shop");
            }
            break;
        case EMissionShortcut::Settings:
            ForceCloseSelf();
            if (_services && _services->pressOption) _services->pressOption();
            break;
        case EMissionShortcut::Friends: {
            ForceCloseSelf();
            if (!stack) break;
            // The popup is gone by the time the friends close: the role outlives it.
            NotificationBadges* badges = _services ? &_services->badges : nullptr;
            stack->Open(
                "PopupFriend", {},
                [badges](PopupHandle& handle) {
                    const std::optional<POPUP_RESULT_ID> result = handle.ResultId();
                    // Badges are refreshed only when the friends popup ended with a real result,
                    // not when it was torn down with none.
                    if (!result || *result == POPUP_RESULT_ID::NONE || !badges) return;
                    badges->Refresh({proto::NOTIFICATION_TYPE_FRIENDS, proto::NOTIFICATION_TYPE_MISSION,
                                     proto::NOTIFICATION_TYPE_MAILBOX});
                },
                true, POPUP_DEPTH::DEFAULT);
            break;
        }
        // The row shows the hint itself and does not forward this shortcut; the case keeps the
        // switch complete.
        case EMissionShortcut::Tooltip:
            break;
    }
}

// ---- The back key, the indicator and error boxes ----

bool PopupMission::OnBackButtonClicked() {
    // While a request runs the key is swallowed, so the popup cannot be closed between a request
    // and its answer.
    if (_indicatorCount > 0) return true;
    return PopupBase::OnBackButtonClicked();
}

// Counts the shows of the list request and of all rows, and passes on only the first show and the
// last hide. With two rows waiting the count goes 1, 2, 1, 0: Show is called at the first step and
// Hide at the last. An extra hide at 0 is ignored, so the count never goes negative.
void PopupMission::SetIndicator(bool on) {
    if (on) {
        if (_indicatorCount++ == 0 && _services) _services->indicator.Show(INDICATOR_TYPE::MINI);
        return;
    }
    if (_indicatorCount == 0) return;
    if (--_indicatorCount == 0 && _services) _services->indicator.Hide();
}

void PopupMission::OpenErrorBox(proto::ErrorCode code, bool closePopupAfter) {
    PopupManager* stack = Stack();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    // The callback holds the stack rather than this popup, because it may run after the popup has
    // gone; closing by type then needs no pointer to it.
    const engine::Ref<PopupManager> owner(stack);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [owner, closePopupAfter](PopupHandle& handle) {
            const std::optional<POPUP_RESULT_ID> result = handle.ResultId();
            // The popup is closed only if the caller asked for it and the player really answered
            // the box.
            if (!closePopupAfter || !result || *result == POPUP_RESULT_ID::NONE) return;
            if (PopupManager* s = owner.Get()) s->ForceClose<PopupMission>();
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
