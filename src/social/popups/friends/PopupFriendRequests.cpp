/*
 * Runs two recycled-row lists, one of received friend requests and one of suggested candidates,
 * each backed by a vector that its scroller reads through the cell methods. Showing a popup
 * empties its vector, loads a fresh one through a service hook and reloads the scroller. A row
 * click travels back as a data index, which the popup turns into an entry before it calls the next
 * hook. A change to a vector has to be followed by a reload, or the rows shown and their indexes
 * no longer match it. Callbacks handed to the request hooks carry a weak liveness token and test
 * it before touching the popup.
 */
#include "social/popups/friends/PopupFriendRequests.h"

#include <algorithm>

#include "app/root/GameLanguages.h"
#include "engine/render/Layers.h"
#include "social/popups/PopupTexts.h"
#include "social/popups/friends/FriendRankingList.h"

namespace tavor {

namespace {

// Reads the current scroll position so that a reload can be given the same one; without a list it
// yields 0, the position also used for a fresh showing.
float NormalizedOf(const RecyclingList* list) { return list ? list->NormalizedScrollPosition() : 0.0f; }

void ReloadAt(RecyclingList* list, float normalized) {
    if (list) list->ReloadDataAt(normalized);
}

// Takes a cell view for the prefab from the list and returns its Row component. The result is null
// when there is no prefab or the view lacks that component, so callers must test it before filling
// the row.
template <class Row>
Row* BindCell(RecyclingList& list, const engine::GameObject* prefab, int dataIndex) {
    if (prefab == nullptr) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    return view->GetComponent<Row>();
}

// A row's click sound: the common click, or none without services.
std::function<void()> FriendRequestRowClickSound(const FriendRequestCommon* common) {
    if (common == nullptr) return {};
    // The closure captures the Sounds object itself, not the `common` pointer, so a row may keep
    // it even if the popup's services are replaced later. Sounds must still outlive the row.
    Sounds& sounds = common->sounds;
    return [&sounds] { sounds.Effect("SOUND_COMMON.Click_1"); };
}

}  // namespace

// ---- Received requests ----

void FriendReceivedListServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loadPending", loadPending)
        .Need("accept", accept)
        .Need("decline", decline)
        .Need("trackAcceptInvite", trackAcceptInvite)
        .Need("showNotice", showNotice);
}

// Only the widget references are copied. The callbacks, index and subscriptions start empty,
// because a subscription made by the source row captures the source's `this`; the copy binds its
// own buttons in Start.
FriendReceivedListSlotView::FriendReceivedListSlotView(const FriendReceivedListSlotView& other)
    : MonoBehaviourUI(other),
      profileIcon(other.profileIcon),
      btnAccept(other.btnAccept),
      btnDecline(other.btnDecline),
      txtNickname(other.txtNickname) {}

void FriendReceivedListSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    profileIcon = Remap(map, profileIcon);
    btnAccept = Remap(map, btnAccept);
    btnDecline = Remap(map, btnDecline);
    txtNickname = Remap(map, txtNickname);
}

void FriendReceivedListSlotView::Start() {
    // Subscribes once: a second Start would otherwise add another handler, and one click would
    // then answer twice.
    if (!_buttons.empty()) return;
    // `handler` points to a member variable, not to a function value. The click therefore runs
    // whichever callback SetData stored last, with the index stored last, so a reused row needs no
    // new subscription.
    auto bind = [this](const engine::Ref<engine::Button>& ref, std::function<void(int)> FriendReceivedListSlotView::*handler) {
        if (engine::Button* button = ref.Get()) {
            _buttons.push_back(button->onClick.Subscribe([this, handler] {
                if (_clickSound) _clickSound();
                if (this->*handler) (this->*handler)(_dataIndex);
            }));
        }
    };
    bind(btnAccept, &FriendReceivedListSlotView::_onFriendAccept);
    bind(btnDecline, &FriendReceivedListSlotView::_onFriendDecline);
}

void FriendReceivedListSlotView::SetData(const proto::FriendRequestData& data, int dataIndex,
                                         std::function<void(int)> onFriendAccept, std::function<void(int)> onFriendDecline,
                                         std::function<void()> clickSound) {
    // A reused row may still hold another request's values, so index, user number and callbacks
    // are replaced together with the visible parts.
    _dataIndex = dataIndex;
    _targetUserNo = data.userno();
    _onFriendAccept = std::move(onFriendAccept);
    _onFriendDecline = std::move(onFriendDecline);
    _clickSound = std::move(clickSound);
    SetTextOf(txtNickname, GameLanguages::GetNickNameSplit(data.nickname(), kFriendSnsNameShown));
    if (ProfileIcon* icon = profileIcon.Get()) {
        // The icon is reset before the new thumbnail is set, since this row may have shown another
        // player before.
        icon->ResetUI(false);
        icon->SetGameCharacterThumbnail(data.thumbnail());
    }
}

// The loaded requests, the dirty flag and the liveness token are left out on purpose. The copy
// gets its own token, so destroying one popup does not affect answers meant for the other.
PopupFriendReceivedList::PopupFriendReceivedList(const PopupFriendReceivedList& other)
    : PopupBase(other),
      IRecyclingListSource(other),
      HookOwner(other),
      objEmpty(other.objEmpty),
      rowTemplate(other.rowTemplate),
      scroller(other.scroller),
      _services(other._services) {}

void PopupFriendReceivedList::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    objEmpty = Remap(map, objEmpty);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

void PopupFriendReceivedList::OnAwake() {
    // The popup becomes the scroller's data source here; the reloads in OnShow and later depend on
    // this link.
    if (RecyclingList* list = scroller.Get()) list->SetDelegate(this);
}

void PopupFriendReceivedList::OnShow(const PopupParam&) {
    // The flag covers one showing: it is cleared here and set again only by a successful accept,
    // so declining requests leaves it false.
    _bDirtyFriendReceivedList = false;
    _requestList.clear();
    ReloadAt(scroller.Get(), 0.0f);
    // The empty notice stays hidden while the request waits, so that a list still loading is not
    // presented as an empty one.
    SetObjectActive(objEmpty, false);
    if (!_services) {
        RefreshUI(0.0f);
        return;
    }
    _services->common.indicator.Mini(true);
    std::weak_ptr<bool> alive = _alive;
    // The liveness test must come first, as `this` may be gone by then. A null list without an
    // error counts as a failure too and is reported as INVALID_RESPONSE.
    auto done = [this, alive](const Error& error, const std::vector<proto::FriendRequestData>* list) {
        if (alive.expired()) return;
        const FriendRequestCommon& common = _services->common;
        common.indicator.Mini(false);
        if (error.Type() != proto::NONE || list == nullptr) {
            RefreshUI(0.0f);
            common.boxes.OpenErrorBox(error.Type() != proto::NONE ? error : Error(proto::INVALID_RESPONSE));
            return;
        }
        _requestList = *list;
        RefreshUI(0.0f);
    };
    if (_services->loadPending) {
        _services->loadPending(done);
    } else {
        // A missing hook goes through the same callback as a failed request, so the indicator is
        // switched off, the empty notice appears and the error box opens.
        done(Error(proto::INVALID_RESPONSE), nullptr);
    }
}

void PopupFriendReceivedList::RefreshUI(float position) {
    SetObjectActive(objEmpty, _requestList.empty());
    ReloadAt(scroller.Get(), position);
}

// Returns a copy, not a reference into the list. Accept and decline pass its request id by
// reference, and an answer given during the call may erase the row; the copy keeps the id valid
// until the call returns.
std::optional<proto::FriendRequestData> PopupFriendReceivedList::EntryAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _requestList.size()) return std::nullopt;
    return _requestList[static_cast<std::size_t>(index)];
}

void PopupFriendReceivedList::OnFriendAccept(int index) {
    const std::optional<proto::FriendRequestData> entry = EntryAt(index);
    // Checked before the indicator goes on, because with no request there would be no answer to
    // switch it off again.
    if (!entry || !_services || !_services->accept) return;
    _services->common.indicator.Mini(true);
    std::weak_ptr<bool> alive = _alive;
    _services->accept(entry->userno(), entry->requestid(), [this, alive, index](const Error& error) {
        if (!alive.expired()) Answer(index, true, error);
    });
}

void PopupFriendReceivedList::OnFriendDecline(int index) {
    const std::optional<proto::FriendRequestData> entry = EntryAt(index);
    if (!entry || !_services || !_services->decline) return;
    _services->common.indicator.Mini(true);
    std::weak_ptr<bool> alive = _alive;
    _services->decline(entry->userno(), entry->requestid(), [this, alive, index](const Error& error) {
        if (!alive.expired()) Answer(index, false, error);
    });
}

void PopupFriendReceivedList::Answer(int index, bool accepted, const Error& error) {
    if (!_services) return;
    const FriendReceivedListServices& services = *_services;
    const FriendRequestCommon& common = services.common;
    // Switched off ahead of the error test so that a refused request also gives the back key its
    // function again. The row stays in the list in that case and can be answered once more.
    common.indicator.Mini(false);
    if (error.Type() != proto::NONE) {
        common.boxes.OpenErrorBox(error);
        return;
    }
    if (accepted) {
        if (services.trackAcceptInvite) services.trackAcceptInvite();
        // Tells the owner, through bDirtyFriendReceivedList, that a friend was gained during this
        // showing.
        _bDirtyFriendReceivedList = true;
    }
    RemoveScrollListAt(index);
    common.sounds.Effect(accepted ? "SOUND_COMMON.SFX_Button_Pay_Success01" : "SOUND_COMMON.SFX_Button_in01");
    if (services.showNotice) {
        services.showNotice(
            common.texts.Text(MS_FILE_TYPE::Popup_Friends, accepted ? "Friend_AcceptMessage" : "Friend_RejectMessage"));
    }
}

void PopupFriendReceivedList::RemoveScrollListAt(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < _requestList.size()) {
        _requestList.erase(_requestList.begin() + index);
        // Reloads at the present scroll position instead of the top, so answering a request far
        // down the list does not throw the player back to the first row. The reload also hands the
        // remaining rows their new indexes: after row 1 of 0, 1, 2 is erased, the former row 2 is
        // bound as 1.
        ReloadAt(scroller.Get(), NormalizedOf(scroller.Get()));
    }
    SetObjectActive(objEmpty, _requestList.empty());
}

bool PopupFriendReceivedList::OnBackButtonClicked() {
    if (_services && _services->common.indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

int PopupFriendReceivedList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_requestList.size()); }

float PopupFriendReceivedList::GetCellViewSize(RecyclingList&, int) { return kFriendRequestCellSize; }

engine::GameObject* PopupFriendReceivedList::GetCellView(RecyclingList& list, int dataIndex, int) {
    // An index outside the list, or a row that cannot be built, gives the scroller a null view
    // instead of reading past the vector.
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _requestList.size()) return nullptr;
    auto* row = BindCell<FriendReceivedListSlotView>(list, rowTemplate.Get(), dataIndex);
    if (row == nullptr) return nullptr;
    row->SetData(_requestList[static_cast<std::size_t>(dataIndex)], dataIndex,
                 [this](int index) { OnFriendAccept(index); }, [this](int index) { OnFriendDecline(index); },
                 FriendRequestRowClickSound(_services ? &_services->common : nullptr));
    return &row->gameObject();
}

// ---- Suggested candidates ----

void FriendSuggestedListServices::DeclareRequired(RequiredHooks& hooks) const {
    // openLinkHalvern is the one hook left undeclared, as it is optional; the link button's click
    // does nothing when it is unset.
    hooks.Need("loadCandidates", loadCandidates)
        .Need("watchSuggested", watchSuggested)
        .Need("openCandidate", openCandidate)
        .Need("inviteUrl", inviteUrl)
        .Need("share", share);
}

FriendSuggestedListSlotView::FriendSuggestedListSlotView(const FriendSuggestedListSlotView& other)
    : MonoBehaviourUI(other),
      appIcon(other.appIcon),
      btnSelelct(other.btnSelelct),
      txtNickName(other.txtNickName),
      txtAppName(other.txtAppName) {}

void FriendSuggestedListSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    appIcon = Remap(map, appIcon);
    btnSelelct = Remap(map, btnSelelct);
    txtNickName = Remap(map, txtNickName);
    txtAppName = Remap(map, txtAppName);
}

void FriendSuggestedListSlotView::Start() {
    engine::Button* button = btnSelelct.Get();
    if (button == nullptr || _bound) return;
    // Marks the row as bound only once a button was found, so a Start without one can still bind
    // later, while a repeated Start does not subscribe twice.
    _bound = true;
    _button = button->onClick.Subscribe([this] {
        if (_clickSound) _clickSound();
        if (_onSelelctInvitation) _onSelelctInvitation(_dataIndex);
    });
}

void FriendSuggestedListSlotView::SetData(const proto::HalvernFriendCandidateData& data, int dataIndex,
                                          std::function<void(int)> onSelelctInvitation, std::function<void()> clickSound) {
    _dataIndex = dataIndex;
    _onSelelctInvitation = std::move(onSelelctInvitation);
    _clickSound = std::move(clickSound);
    SetTextOf(txtNickName, data.appnickname());
    SetTextOf(txtAppName, data.appname());
    if (ProfileIcon* icon = appIcon.Get()) icon->SetSnsProfileThumbnail(data.appicon());
}

// The candidate list, the open candidate's user number, the subscriptions and the liveness token
// are not copied. The copy subscribes for itself in OnAwake and OnShow.
PopupFriendSuggestedList::PopupFriendSuggestedList(const PopupFriendSuggestedList& other)
    : PopupBase(other),
      IRecyclingListSource(other),
      HookOwner(other),
      btnInviteURL(other.btnInviteURL),
      objEmpty(other.objEmpty),
      objEmptyFriend(other.objEmptyFriend),
      btnLoginHalvern(other.btnLoginHalvern),
      rowTemplate(other.rowTemplate),
      scroller(other.scroller),
      _services(other._services) {}

void PopupFriendSuggestedList::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnInviteURL = Remap(map, btnInviteURL);
    objEmpty = Remap(map, objEmpty);
    objEmptyFriend = Remap(map, objEmptyFriend);
    btnLoginHalvern = Remap(map, btnLoginHalvern);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

void PopupFriendSuggestedList::OnAwake() {
    if (RecyclingList* list = scroller.Get()) list->SetDelegate(this);
    if (engine::Button* invite = btnInviteURL.Get()) _buttons.push_back(invite->onClick.Subscribe([this] { OnClickInviteURL(); }));
    if (engine::Button* link = btnLoginHalvern.Get()) {
        _buttons.push_back(link->onClick.Subscribe([this] {
            if (!_services || !_services->openLinkHalvern) return;
            std::weak_ptr<bool> alive = _alive;
            _services->openLinkHalvern([this, alive](bool linked) {
                // Candidates are fetched only if the account really got linked. A cancelled link
                // leaves the view as it was, with the link button still showing.
                if (!alive.expired() && linked) RequestHalvernFriendCandidate();
            });
        }));
    }
}

void PopupFriendSuggestedList::OnShow(const PopupParam&) {
    _friendList.clear();
    ReloadAt(scroller.Get(), 0.0f);
    // Passing false for `empty` keeps the "no friends" notice away while a linked account's
    // candidates load; an unlinked account gets the link button at once.
    CheckEmpty(false, Linked());
    // Drops the subscription of an earlier showing first, so one signal is not handled twice when
    // the popup is shown again.
    _suggested.Dispose();
    if (_services && _services->watchSuggested) {
        // The callback holds a Ref and looks the popup up at each signal, so one that arrives
        // after the popup is gone finds null and does nothing. Only a true value counts as a sent
        // request.
        const engine::Ref<PopupFriendSuggestedList> self(this);
        _suggested = _services->watchSuggested([self](bool on) {
            if (PopupFriendSuggestedList* popup = self.Get(); popup != nullptr && on) popup->OnSuggestedFriendState();
        });
    }
    if (Linked()) RequestHalvernFriendCandidate();
}

void PopupFriendSuggestedList::OnDisable() { _suggested.Dispose(); }

void PopupFriendSuggestedList::RequestHalvernFriendCandidate() {
    if (!_services || !_services->loadCandidates) return;
    _services->common.indicator.Mini(true);
    std::weak_ptr<bool> alive = _alive;
    _services->loadCandidates([this, alive](const Error& error, const FriendSuggestedListServices::Candidates* list) {
        if (!alive.expired()) OnResponseHalvernFriendCandidate(error, list);
    });
}

void PopupFriendSuggestedList::OnResponseHalvernFriendCandidate(const Error& error,
                                                                const FriendSuggestedListServices::Candidates* list) {
    if (!_services) return;
    const FriendRequestCommon& common = _services->common;
    common.indicator.Mini(false);
    if (error.Type() != proto::NONE || list == nullptr) {
        const int code = error.Code();
        // These two codes mean that nobody can be suggested, which is a normal result: the list is
        // refreshed without an error box. With code 6011 the player just sees the empty state,
        // while another failure opens the box as well.
        const bool none = code == kRecommendFriendsNotFound || code == kAllRecommendFriendsDidNotMeetTheConditions;
        if (!none) common.boxes.OpenErrorBox(error.Type() != proto::NONE ? error : Error(proto::INVALID_RESPONSE));
        RefreshUI(0.0f);
        return;
    }
    _friendList.clear();
    for (const proto::HalvernFriendCandidateData& candidate : *list) {
        // Candidates with a request already pending are skipped, so row indexes refer to
        // _friendList and not to the answer. If the second of three is pending, rows 0 and 1 are
        // the first and third candidates.
        if (!candidate.ispendingrequest()) _friendList.push_back(candidate);
    }
    RefreshUI(0.0f);
}

void PopupFriendSuggestedList::RefreshUI(float position) {
    CheckEmpty(_friendList.empty(), Linked());
    ReloadAt(scroller.Get(), position);
}

// Without a link the emptiness of the list does not matter: objEmpty and the link button show,
// objEmptyFriend does not. With a link, both empty objects follow `empty` and the button is
// hidden.
void PopupFriendSuggestedList::CheckEmpty(bool empty, bool linked) {
    engine::GameObject* link = btnLoginHalvern.Get() ? &btnLoginHalvern->gameObject() : nullptr;
    if (linked) {
        SetObjectActive(objEmpty, empty);
        SetObjectActive(objEmptyFriend, empty);
        SetObjectActive(link, false);
    } else {
        SetObjectActive(objEmpty, true);
        SetObjectActive(objEmptyFriend, false);
        SetObjectActive(link, true);
    }
}

void PopupFriendSuggestedList::OnSelelctInvitation(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _friendList.size()) return;
    if (_services) _services->common.sounds.Effect("SOUND_COMMON.SFX_Button_in01");
    // Copied so that the candidate handed to the popup stays valid even if _friendList changes
    // during the call.
    const proto::HalvernFriendCandidateData candidate = _friendList[static_cast<std::size_t>(index)];
    // Stored before the popup opens, because the suggested-friend signal carries no user number
    // and OnSuggestedFriendState relies on this one to find the row.
    _targetUserNo = candidate.userno();
    if (!_services || !_services->openCandidate) return;
    std::weak_ptr<bool> alive = _alive;
    _services->openCandidate(candidate, [this, alive] {
        if (alive.expired()) return;
        // Requests sent after the candidate popup closed name no candidate here.
        _targetUserNo.reset();
        RefreshUI(NormalizedOf(scroller.Get()));
    });
}

void PopupFriendSuggestedList::OnSuggestedFriendState() {
    // Removed by user number: an index would be stale once the list changed,
    // and a request sent from an invitation link names no candidate here.
    if (!_targetUserNo) return;
    // Takes the number and clears it in one step, so a repeated signal removes nothing more. With
    // users 5, 8, 9 listed and 8 open, the first signal leaves 5 and 9, and a second returns at
    // the test above.
    const std::int64_t target = *std::exchange(_targetUserNo, std::nullopt);
    const auto at = std::find_if(_friendList.begin(), _friendList.end(),
                                 [target](const auto& candidate) { return candidate.userno() == target; });
    // The candidate may have left the list meanwhile, for instance through a new load that marks
    // it as pending; there is nothing to remove then.
    if (at == _friendList.end()) return;
    _friendList.erase(at);
    RefreshUI(NormalizedOf(scroller.Get()));
}

void PopupFriendSuggestedList::OnClickInviteURL() {
    if (!_services) return;
    const FriendRequestCommon& common = _services->common;
    common.indicator.Mini(true);
    common.sounds.Effect("SOUND_COMMON.Click_1");
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](const Error& error, const std::string* url) {
        if (alive.expired()) return;
        // `_services` needs no new test here: it was set when the click began, and SetServices
        // only replaces the value.
        const FriendRequestCommon& c = _services->common;
        c.indicator.Mini(false);
        if (error.Type() != proto::NONE || url == nullptr) {
            c.boxes.OpenErrorBox(Error(error.Type() != proto::NONE ? error.Type() : proto::INVALID_RESPONSE));
            return;
        }
        const std::string message = c.texts.Text(MS_FILE_TYPE::Popup_Friends, "Friend_InviteMessage");
        // The link comes first, then a blank line and the localized invitation text.
        if (_services->share) _services->share(*url + "\n\n" + message);
    };
    if (_services->inviteUrl) {
        _services->inviteUrl(done);
    } else {
        done(Error(proto::INVALID_RESPONSE), nullptr);
    }
}

bool PopupFriendSuggestedList::OnBackButtonClicked() {
    // While a request waits the key is reported as handled and the popup stays open, so its answer
    // still finds it.
    if (_services && _services->common.indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

int PopupFriendSuggestedList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_friendList.size()); }

float PopupFriendSuggestedList::GetCellViewSize(RecyclingList&, int) { return kFriendRequestCellSize; }

engine::GameObject* PopupFriendSuggestedList::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _friendList.size()) return nullptr;
    auto* row = BindCell<FriendSuggestedListSlotView>(list, rowTemplate.Get(), dataIndex);
    if (row == nullptr) return nullptr;
    // The row gets the index of this binding, and its callback checks the range again on a click,
    // since the list may have shrunk since the row was filled.
    row->SetData(_friendList[static_cast<std::size_t>(dataIndex)], dataIndex,
                 [this](int index) { OnSelelctInvitation(index); },
                 FriendRequestRowClickSound(_services ? &_services->common : nullptr));
    return &row->gameObject();
}

}  // namespace tavor
