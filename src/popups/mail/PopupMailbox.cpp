// Sections: services and copies; showing; tabs and status; loading the
// lists; rows; receiving all; deactivation.
#include "popups/mail/PopupMailbox.h"

#include <algorithm>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "session/social/MailboxRequests.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "foundation/values/TextFormat.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

// ---- Services and copies ----

void MailServices::DeclareRequired(RequiredHooks& hooks) const {
    // The optional hooks are left out here: OnDisable tests updateScoutTicketCount before calling
    // it, and Stack() has a fallback when `stack` is unset.
    hooks.Need("myInfo", myInfo)
        .Need("mailbox", mailbox)

        .Need("heartUnlimitedStage", heartUnlimitedStage)
        .Need("highestStageMainIndex", highestStageMainIndex)

        .Need("hasUnreadInquiry", hasUnreadInquiry)
        .Need("setReadInquiry", setReadInquiry)
        .Need("openInquiryPage", openInquiryPage);
    // The request hooks inside `mailbox` can be checked only once the pointer is set; a null one
    // is already covered by the Need above.
    if (mailbox) hooks.NeedAll("mailbox", *mailbox);
}

// The result can still be null, so callers test it before they open a box.
PopupManager* MailServices::Stack() const { return stack ? stack : PopupManager::Inst(); }

// Takes finished text, not a label: MessageFile stays at its default, unlike in
// ShowPopupConfirmReceiveAll. Without a popup stack nothing opens and `onClose` does not run.
void MailServices::ShowMessage(const std::string& message, std::function<void()> onClose) const {
    PopupManager* popups = Stack();
    if (!popups) return;
    PopupMsgBox::Args args;
    args.Message = message;
    PopupManager::CloseCallback closed;
    // An empty `onClose` must not be wrapped, as calling an empty std::function throws
    // std::bad_function_call.
    if (onClose) closed = [onClose = std::move(onClose)](PopupHandle&) { onClose(); };
    popups->Open<PopupMsgBox>(std::move(args), std::move(closed), true, POPUP_DEPTH::DEFAULT);
}

void MailServices::ShowError(std::int32_t code) const {
    PopupManager* popups = Stack();
    if (!popups) return;
    PopupMsgBox::Args args;
    args.Error = Error(Error::ConvertErrorCodeToEnum(code));
    popups->Open<PopupMsgErrorBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
}

// Takes over just the template's references and a separate copy of the services. Lists, flags,
// subscriptions, the ticker and `_alive` start fresh from their initializers; with a shared
// `_alive`, destroying one popup would make the other drop its answers.
PopupMailbox::PopupMailbox(const PopupMailbox& other)
    : PopupBase(other),
      IRecyclingListSource(other),
      IMailBoxDelegateListener(other),
      HookOwner(other),
      gameMailToggle(other.gameMailToggle),
      friendMailToggle(other.friendMailToggle),
      gameRowTemplate(other.gameRowTemplate),
      friendRowTemplate(other.friendRowTemplate),
      scrollList(other.scrollList),
      emptyMarker(other.emptyMarker),
      receiveAllButton(other.receiveAllButton),
      receiveAllDimmed(other.receiveAllDimmed),
      receiveHeartCountText(other.receiveHeartCountText),
      _services(std::make_shared<MailServices>(*other._services)) {}

// After the copy constructor the references still name the source's objects, so each is mapped to
// its counterpart in the copy. A new template reference has to be added both there and here.
void PopupMailbox::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    gameMailToggle = Remap(map, gameMailToggle);
    friendMailToggle = Remap(map, friendMailToggle);
    gameRowTemplate = Remap(map, gameRowTemplate);
    friendRowTemplate = Remap(map, friendRowTemplate);
    scrollList = Remap(map, scrollList);
    emptyMarker = Remap(map, emptyMarker);
    receiveAllButton = Remap(map, receiveAllButton);
    receiveAllDimmed = Remap(map, receiveAllDimmed);
    receiveHeartCountText = Remap(map, receiveHeartCountText);
}

void PopupMailbox::OnAwake() {
    _mailbox.clear();
    _mailboxIdList.clear();
    _friendMailbox.clear();
    // The list is given a plain pointer to this popup, which is why OnDestroy takes it back.
    if (RecyclingList* list = scrollList.Get()) list->SetDelegate(this);
    if (engine::Button* button = receiveAllButton.Get()) {
        // Bound once per object and tied to its lifetime; in `_whileActive` it would be lost at
        // the first ResetUI or OnDisable.
        button->onClick
            .Subscribe([this] {
                _services->sounds.Effect("SOUND_COMMON.Click_1");
                ShowPopupConfirmReceiveAll();
            })
            .AddTo(lifetime());
    }
}

// The flag is lowered first, so that an answer arriving from here on is dropped by Guard before it
// touches a member.
void PopupMailbox::OnDestroy() {
    *_alive = false;
    _reloginWatch.Dispose();
    _whileActive.clear();
    if (RecyclingList* list = scrollList.Get()) list->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

// Null for an unknown id. The table owns the mail, so the pointer should not be kept across a
// reload or a delete.
const MailInfo* PopupMailbox::Mail(std::int64_t id) const {
    const auto it = std::find_if(_mailbox.begin(), _mailbox.end(), [id](const Entry& e) { return e.id == id; });
    return it == _mailbox.end() ? nullptr : it->mail.get();
}

// Gives end() for an unknown id. Adding to or erasing from `_mailbox` can invalidate the iterator,
// so use it at once.
std::vector<PopupMailbox::Entry>::iterator PopupMailbox::Find(std::int64_t id) {
    return std::find_if(_mailbox.begin(), _mailbox.end(), [id](const Entry& e) { return e.id == id; });
}

// ---- Showing ----

void PopupMailbox::OnShow(const PopupParam& param) {
    // A parameter of another type, or none, falls back to the default Args, which open the game
    // tab.
    const Args* given = ParamAs<Args>(param);
    const Args args = given ? *given : Args{};
    _shown = true;
    // Must come before the subscriptions below, since it empties `_whileActive`, and before the
    // toggles are bound, since it sets the tab to None; otherwise OnChangeMenu could take the tab
    // as already shown and load nothing.
    ResetUI();
    if (GlobalMyInfo* my = _services->myInfo) {
        my->Location().SetValue(proto::MAIL);
        _whileActive.push_back(my->receivedHeartsCount.Subscribe([this](const std::int32_t&) {
            RefreshReceiveHeartCount();
        }));
    }
    // ResetUI left the game toggle on, so this binding already reports the game tab and starts its
    // load.
    BindToggle(gameMailToggle.Get(), EMailMenu::GameMailBox);
    BindToggle(friendMailToggle.Get(), EMailMenu::FriendMailBox);
    _timerCallbackList.clear();
    // A ticker left from an earlier show is stopped first, so that two never run side by side.
    if (_ticker.valid()) StopTask(_ticker);
    _ticker = StartTask(Ticker());
    SubscribeDisconnectedNetwork();
    RefreshMenuToggle(args.MenuToggle);
    // Selects the tab even when the template has no toggles. With both Args on the friend tab, the
    // toggle above has normally switched already, and this call returns at once because the tab is
    // the same.
    OnChangeMenu(args.ChangeMenu);
}

void PopupMailbox::ResetUI() {
    _whileActive.clear();
    // Set without notifying, so the reset itself starts no load; BindToggle reports the state
    // afterwards.
    if (engine::Toggle* toggle = gameMailToggle.Get()) toggle->SetIsOnWithoutNotify(true);
    if (engine::Toggle* toggle = friendMailToggle.Get()) toggle->SetIsOnWithoutNotify(false);
    // Lowering both flags makes each tab ask the server again when it is next chosen.
    _pendingGameMailBox = false;
    _pendingFriendMailBox = false;
    _mailMenu = EMailMenu::None;
    _mailbox.clear();
    _mailboxIdList.clear();
    _friendMailbox.clear();
    SetEmpty();
}

void PopupMailbox::BindToggle(engine::Toggle* toggle, EMailMenu tab) {
    if (!toggle) return;
    auto report = [this, tab](bool on) {
        // A switch changes two toggles; just the one turned on selects a tab.
        if (!on) return;
        // The flag rises with the first game mail answer or the first friend load, so the report
        // made while binding on the very first show is silent.
        if (_bInitRankingList) _services->sounds.Effect("SOUND_COMMON.Click_Stage_Multi_Tap");
        OnChangeMenu(tab);
    };
    _whileActive.push_back(toggle->onValueChanged.Subscribe(report));
    // The state at binding time is reported by hand, as the subscription is for later changes.
    report(toggle->isOn());
}

// Never ends by itself: OnDisable stops it, and OnShow replaces it. Each round refreshes the
// timers of the bound game rows.
engine::Task PopupMailbox::Ticker() {
    for (;;) {
        auto tick = engine::WaitForSeconds(kTimerSeconds);
        co_await tick;
        if (_timerCallbackList.empty()) continue;
        // A callback may not change the list; a copy keeps the round whole.
        const std::vector<std::function<void()>> round = _timerCallbackList;
        for (const auto& callback : round) {
            if (callback) callback();
        }
    }
}

void PopupMailbox::SubscribeDisconnectedNetwork() {
    // The callbacks can outlive the popup, so they hold a Ref and look it up again each time
    // instead of capturing `this`.
    const engine::Ref<PopupMailbox> self(this);
    _reloginWatch = _services->connection.Relogin().SubscribeChanges([self](bool reloggedIn) {
        PopupMailbox* popup = self.Get();
        // `_bReceivedRequest` is false while a list load waits for its answer. A relogin at that
        // point is treated as a network error; once the answer is in, the relogin needs no
        // message.
        if (!popup || !reloggedIn || popup->_bReceivedRequest) return;
        PopupManager* stack = popup->_services->Stack();
        if (!stack) return;
        PopupMsgBox::Args args;
        args.Error = Error(proto::NETWORK_ERROR);
        stack->Open<PopupMsgErrorBox>(
            std::move(args),
            [self](PopupHandle& handle) {
                const auto result = handle.ResultId();
                // Closing the box without a result leaves the mailbox open; any other result
                // closes it as well.
                if (!result || *result == POPUP_RESULT_ID::NONE) return;
                PopupMailbox* mailbox = self.Get();
                if (!mailbox) return;
                if (PopupManager* popups = mailbox->_services->Stack()) popups->Close(mailbox, POPUP_RESULT_ID::FORCE);
            },
            true, POPUP_DEPTH::DEFAULT);
    });
}

// ---- Tabs and status ----

void PopupMailbox::RefreshMenuToggle(EMailMenu tab) {
    engine::Toggle* game = gameMailToggle.Get();
    engine::Toggle* friends = friendMailToggle.Get();
    if (tab == EMailMenu::GameMailBox) {
        if (game) game->SetIsOn(true);
        if (friends) friends->SetIsOn(false);
        return;
    }
    // Every value other than GameMailBox, None included, ends up on the friend toggle.
    if (game) game->SetIsOn(false);
    if (friends) friends->SetIsOn(true);
}

void PopupMailbox::OnChangeMenu(EMailMenu tab) {
    // Toggles and OnShow may both report the same tab; stopping here keeps that from loading the
    // list twice.
    if (tab == _mailMenu) return;
    // Set before loading, because without a `mailbox` the load is answered within the call, and
    // CheckEmpty and the list callbacks read the tab.
    _mailMenu = tab;
    // These callbacks belong to the rows of the tab being left; GetCellView adds new ones as game
    // rows are bound.
    _timerCallbackList.clear();
    RefreshStatus();
    if (tab == EMailMenu::GameMailBox) {
        if (!_pendingGameMailBox) {
            LoadMailList();
            return;
        }
    } else if (!_pendingFriendMailBox) {
        LoadFriendMailList();
        return;
    }
    // The tab's list is already loaded or, for game mail, on its way, so what is held is shown
    // from the start without a new request.
    ReloadList(false);
    CheckEmpty();
}

void PopupMailbox::RefreshStatus() {
    // Hidden on every switch; CheckEmpty brings it back on the game tab when no mail can be
    // received.
    if (receiveAllDimmed) SetObjectActive(receiveAllDimmed.Get(), false);
    const bool game = _mailMenu == EMailMenu::GameMailBox;
    const bool friends = _mailMenu == EMailMenu::FriendMailBox;
    if (receiveAllButton) SetObjectActive(&receiveAllButton->gameObject(), game);
    if (receiveHeartCountText) SetObjectActive(&receiveHeartCountText->gameObject(), friends);
}

void PopupMailbox::RefreshReceiveHeartCount() {
    const GlobalMyInfo* my = _services->myInfo;
    if (!receiveHeartCountText || !my) return;
    // The received count fills the first placeholder and the maximum the second, so 3 of 20 passes
    // 3, then 20.
    receiveHeartCountText->text =
        FormatText(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "TodayReceiveCount"),
                   my->receivedHeartsCount.Value(), my->maxHeartsCount.Value());
}

void PopupMailbox::SetEmpty() {
    if (emptyMarker && emptyMarker->activeSelf()) SetObjectActive(emptyMarker.Get(), false);
}

void PopupMailbox::CheckEmpty() {
    // Stays true when no tab is chosen yet, so the marker then counts as empty.
    bool empty = true;
    if (_mailMenu == EMailMenu::FriendMailBox) {
        empty = _friendMailbox.empty();
    } else if (_mailMenu == EMailMenu::GameMailBox) {
        empty = _mailbox.empty();
        const bool any = !GetReceiveAllMailList().empty();
        if (receiveAllButton) SetObjectActive(&receiveAllButton->gameObject(), any);
        if (receiveAllDimmed) SetObjectActive(receiveAllDimmed.Get(), !any);
    }
    if (emptyMarker && emptyMarker->activeSelf() != empty) SetObjectActive(emptyMarker.Get(), empty);
}

// ---- Loading the lists ----

template <class Answer>
std::function<void(const Answer&)> PopupMailbox::Guard(void (PopupMailbox::*onAnswer)(const Answer&)) {
    // Wraps a handler so that it runs only while the popup lives: both the flag lowered in
    // OnDestroy and the Ref are tested. The weak pointer keeps the callback from prolonging the
    // flag's life.
    const engine::Ref<PopupMailbox> self(this);
    return [self, onAnswer, alive = std::weak_ptr<bool>(_alive)](const Answer& answer) {
        const auto live = alive.lock();
        if (!live || !*live || !self) return;
        (self.Get()->*onAnswer)(answer);
    };
}

void PopupMailbox::LoadMailList() {
    _services->indicator.Mini(true);
    // Raised when the request goes out, not when it is answered, so that returning to the tab
    // meanwhile sends no second request. OnMailList lowers it on an error, and the next visit
    // tries again.
    _pendingGameMailBox = true;
    _bReceivedRequest = false;
    if (!_services->mailbox) return OnMailList(std::nullopt);
    _services->mailbox->LoadMailbox(Guard(&PopupMailbox::OnMailList));
}

void PopupMailbox::OnMailList(const std::optional<proto::MailboxRes1_2>& reply) {
    _services->indicator.Mini(false);
    _bInitRankingList = true;
    _bReceivedRequest = true;
    // A missing reply is handled like an error reply, which also covers the call without a
    // `mailbox`.
    const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
    if (code != proto::NONE) {
        _pendingGameMailBox = false;
        _services->ShowError(code);
        CheckEmpty();
        return;
    }
    _mailbox.clear();
    _mailboxIdList.clear();
    // The inquiry row is made locally under a fixed id and goes in first, so it stands above the
    // server's mail.
    if (_services->hasUnreadInquiry && _services->hasUnreadInquiry()) {
        _mailboxIdList.push_back(MailInfo::CS_INQUIRY_MESSAGE_ID);
        _mailbox.push_back({MailInfo::CS_INQUIRY_MESSAGE_ID, MailInfo::CreateInquiryMailInfo(_services)});
    }
    for (const proto::MailData1_2& data : reply->maillist()) {
        // Rows follow this id list while the table holds one mail per id: ids 7, 7, 9 give three
        // rows but two entries, and both rows of 7 show the first mail.
        _mailboxIdList.push_back(data.mailid());
        // A repeated id keeps its first mail, as a table would.
        if (Find(data.mailid()) == _mailbox.end())
            _mailbox.push_back({data.mailid(), std::make_shared<MailInfo>(data, _services)});
    }
    ReloadList(false);
    CheckEmpty();
    engine::Debug::Log("mailbox: game mail " + std::to_string(_mailboxIdList.size()));
}

void PopupMailbox::LoadFriendMailList() {
    _bInitRankingList = true;
    _bReceivedRequest = false;
    _services->indicator.Mini(true);
    if (!_services->mailbox) return OnFriendMailList(std::nullopt);
    _services->mailbox->LoadFriendMailbox(Guard(&PopupMailbox::OnFriendMailList));
}

void PopupMailbox::OnFriendMailList(const std::optional<proto::FriendMailboxRes1_2>& reply) {
    _bReceivedRequest = true;
    _services->indicator.Mini(false);
    const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
    if (code != proto::NONE) {
        _pendingFriendMailBox = false;
        _services->ShowError(code);
        return;
    }
    // Raised only by a good answer, unlike the game flag, so after an error the next visit loads
    // again.
    _pendingFriendMailBox = true;
    _friendMailbox.clear();
    // Derived once and shared by all friend mails of this answer.
    const auto friendServices = FriendMailServicesOf(_services);
    for (const proto::FriendMailData1_2& data : reply->maillist())
        _friendMailbox.push_back(std::make_shared<FriendMailInfo>(data, friendServices));
    ReloadList(false);
    CheckEmpty();
    RefreshReceiveHeartCount();
    engine::Debug::Log("mailbox: friend mail " + std::to_string(_friendMailbox.size()));
}

// ---- Rows ----

void PopupMailbox::ReloadList(bool keepPosition) {
    // `keepPosition` is true after a single delete, so the player stays in place; new content
    // starts over.
    if (RecyclingList* list = scrollList.Get()) list->ReloadData(keepPosition);
}

// Counts the same containers that GetCellView indexes; for game mail that is the id list, not the
// table.
int PopupMailbox::GetNumberOfCells(RecyclingList&) {
    switch (_mailMenu) {
        case EMailMenu::FriendMailBox: return static_cast<int>(_friendMailbox.size());
        case EMailMenu::GameMailBox: return static_cast<int>(_mailboxIdList.size());
        default: return 0;
    }
}

float PopupMailbox::GetCellViewSize(RecyclingList&, int) { return kCellSize; }

engine::GameObject* PopupMailbox::GetCellView(RecyclingList& list, int dataIndex, int) {
    engine::GameObject* view = nullptr;
    if (_mailMenu == EMailMenu::FriendMailBox) {
        const engine::GameObject* prefab = friendRowTemplate.Get();
        if (!prefab || dataIndex < 0 || dataIndex >= static_cast<int>(_friendMailbox.size())) return nullptr;
        view = list.GetCellView(*prefab);
        if (auto* row = view ? view->GetComponent<FriendMailboxSlotView>() : nullptr)
            row->SetData(_friendMailbox[static_cast<std::size_t>(dataIndex)], this, _services);
    } else if (_mailMenu == EMailMenu::GameMailBox) {
        const engine::GameObject* prefab = gameRowTemplate.Get();
        if (!prefab || dataIndex < 0 || dataIndex >= static_cast<int>(_mailboxIdList.size())) return nullptr;
        // A view may have served another row before, so its data, name and layer are set again on
        // every call.
        view = list.GetCellView(*prefab);
        auto* row = view ? view->GetComponent<GameMailBoxSlotView>() : nullptr;
        const auto entry = Find(_mailboxIdList[static_cast<std::size_t>(dataIndex)]);
        if (row && entry != _mailbox.end()) {
            row->SetData(entry->mail, this, _services);
            const engine::Ref<GameMailBoxSlotView> ref(row);
            // The row is held by Ref, so a tick after its view is destroyed does nothing.
            _timerCallbackList.push_back([ref] {
                if (GameMailBoxSlotView* bound = ref.Get()) bound->RefreshTimer();
            });
        }
    }
    if (!view) return nullptr;
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    return view;
}

// Goes by the tab on show, not by the one passed in.
void PopupMailbox::OnDeleteMailBox(EMailMenu, std::int64_t mailId) {
    if (_mailMenu == EMailMenu::GameMailBox) {
        // The id goes from the list as well as from the table, so that no row is left pointing at
        // a missing mail.
        if (const auto at = std::find(_mailboxIdList.begin(), _mailboxIdList.end(), mailId);
            at != _mailboxIdList.end())
            _mailboxIdList.erase(at);
        if (const auto entry = Find(mailId); entry != _mailbox.end()) _mailbox.erase(entry);
    } else if (_mailMenu == EMailMenu::FriendMailBox) {
        const auto at = std::find_if(_friendMailbox.begin(), _friendMailbox.end(),
                                     [mailId](const auto& m) { return m->GetMailId() == mailId; });
        if (at != _friendMailbox.end()) _friendMailbox.erase(at);
    }
    ReloadList(true);
    CheckEmpty();
}

// ---- Receiving all ----

std::vector<std::int64_t> PopupMailbox::GetReceiveAllMailList() const {
    std::vector<std::int64_t> ids;
    // Walks the table rather than the id list, so a repeated id is offered once.
    for (const Entry& entry : _mailbox) {
        const MailInfo& mail = *entry.mail;
        if (OffersForReceiveAll(mail.GetMailType(), mail.GetMainItem(), mail.CheckReceiveItem()))
            ids.push_back(entry.id);
    }
    return ids;
}

void PopupMailbox::ShowPopupConfirmReceiveAll() {
    PopupManager* stack = _services->Stack();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Popup_MailBox;
    args.Message = "ReceiveAllRewards";
    args.Style = PopupMsgBox::Style::OkCancel;
    const engine::Ref<PopupMailbox> self(this);
    stack->Open<PopupMsgBox>(
        std::move(args),
        [self](PopupHandle& handle) {
            // Nothing is sent without an explicit OK, and the popup may be gone by the time the
            // box closes.
            if (handle.ResultId() == POPUP_RESULT_ID::OK && self) self.Get()->RequestReceiveAll();
        },
        true, POPUP_DEPTH::DEFAULT);
}

void PopupMailbox::RequestReceiveAll() {
    _services->sounds.Effect("SOUND_COMMON.Click_1");
    std::vector<MailRowItem> offered;
    // The list is worked out anew, since mail may have changed while the confirmation was open.
    for (const std::int64_t id : GetReceiveAllMailList()) {
        const MailInfo* mail = Mail(id);
        // A mail without a main item is still sent, with `item` left empty.
        MailRowItem row{id, std::nullopt};
        if (mail && mail->GetMainItem()) row.item = *mail->GetMainItem();
        offered.push_back(std::move(row));
    }
    // Returns before the indicator goes on, as no answer would come to turn it off.
    if (offered.empty()) return;
    if (!_services->mailbox) return OnReceiveAll(ReceiveAllOutcome{proto::INVALID_RESPONSE, {}});
    _services->indicator.Mini(true);
    _services->mailbox->ReceiveAll(std::move(offered), Guard(&PopupMailbox::OnReceiveAll));
}

void PopupMailbox::OnReceiveAll(const ReceiveAllOutcome& outcome) {
    _services->indicator.Mini(false);
    if (outcome.error != proto::NONE) {
        SetEmpty();
        _services->ShowError(outcome.error);
        return;
    }
    if (!outcome.processed.empty()) {
        for (const std::int64_t id : outcome.processed) {
            const auto entry = Find(id);
            // An id no longer in the table, for instance deleted meanwhile, is passed over.
            if (entry == _mailbox.end()) continue;
            // Has to precede the erase, after which the table no longer holds the mail; the
            // analytics are flushed once, after the loop.
            entry->mail->SendUlmeter();
            _mailbox.erase(entry);
        }
        _services->analytics.Flush();
        // Rebuilt from what is left, in table order: with 5, 6, 8 held and 5, 8 processed, just 6
        // remains.
        _mailboxIdList.clear();
        for (const Entry& entry : _mailbox) _mailboxIdList.push_back(entry.id);
        ReloadList(false);
    }
    const bool any = !outcome.processed.empty();
    // A successful answer that processed nothing still gets a message, the one for no rewards.
    ShowPopupReceivedMail(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, any ? "ReceivedAllRewards" : "NoRewards"));
    CheckEmpty();
}

void PopupMailbox::ShowPopupReceivedMail(const std::string& text) { _services->ShowMessage(text); }

// ---- Deactivation ----

void PopupMailbox::OnDisable() {
    PopupBase::OnDisable();
    _whileActive.clear();
    if (_ticker.valid()) StopTask(_ticker);
    // The emptied handle keeps the next OnShow from stopping this task a second time.
    _ticker = {};
    // The stack makes the popup inactive once before its first show.
    if (!_shown) return;
    // Lowered so that the steps below run once per show; PrevLocation undoes the MAIL location set
    // in OnShow.
    _shown = false;
    if (GlobalMyInfo* my = _services->myInfo) my->PrevLocation();
    _services->badges.RefreshAll();
    if (_services->updateScoutTicketCount) _services->updateScoutTicketCount();
}

}  // namespace tavor
