/*
 * Lets the player pick a profile icon from a recycled grid, and shows and renews the avatar on a
 * page of its own. `thumbnailList` is the model of the grid: the avatar's address comes first,
 * even when empty, followed by the codes of owned characters, and rows are cut from it on demand.
 * A tap travels from cell to row handler to OnSelectedProfileIcon, which sends a request, starts
 * account linking or opens the avatar page. The player's icon changes only after the server has
 * accepted it, through Changed. On the avatar page, returning to the app authenticates again
 * before the picture is reloaded. Answers that arrive late test an `_alive` flag or a Ref before
 * touching their popup.
 */
#include "settings/hub/PopupSettingProfileThumbnail.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using setting_hub::kClick;
// First and last code, both inclusive; LoadThumbnailList asks for every code between them, so a
// character outside the two ranges never appears in the grid.
constexpr std::int32_t kDoctors[] = {1, 35};
constexpr std::int32_t kAssistants[] = {1000, 1057};

using setting_hub::S;

}  // namespace

// ---- One cell, one row ----

void SettingProfileIcon::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    profileIcon = Remap(map, profileIcon);
    objEmptyAvvo = Remap(map, objEmptyAvvo);
    imgSelectedOutline = Remap(map, imgSelectedOutline);
}

// Fills a cell that may have shown another entry before, so every visible part is set again.
// `index` is the position in the whole list, not in the row, and is what the handler receives.
void SettingProfileIcon::SetData(int index, bool selected, const std::string& thumbnail,
                                 std::function<void(int)> handler) {
    cachedIndex = index;
    onSelectedProfileIcon = std::move(handler);
    // Only the avatar entry may be empty, meaning the player has no avatar yet; it then shows the
    // empty picture in place of a thumbnail.
    const bool emptyAvatar = index == AVVO_INDEX && thumbnail.empty();
    SetObjectActive(objEmptyAvvo, emptyAvatar);
    if (ProfileIcon* icon = profileIcon.Get()) {
        if (emptyAvatar) {
            icon->SetEmpty();
        } else {
            icon->SetGameCharacterThumbnail(thumbnail);
        }
        // The cell answers the icon's button itself (a recycled row's icon
        // keeps no handler of its own).
        _clicks.Clear();
        _clicks.On(icon->btnIcon, [this] { OnClickIcon(); });
    }
    SetSelect(selected);
}

void SettingProfileIcon::SetSelect(bool selected) {
    if (engine::Image* outline = imgSelectedOutline.Get()) outline->SetEnabled(selected);
}

void SettingProfileIcon::OnClickIcon() {
    // Reports the index of the latest SetData, so a reused cell answers for the entry it shows
    // now.
    if (onSelectedProfileIcon) onSelectedProfileIcon(cachedIndex);
}

void SettingProfileIconSlotViewRow::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    for (auto& icon : profileIcons) icon = Remap(map, icon);
}

// Spreads one row's entries over its cells and hides the cells left over. With `startIndex` 8 and
// two thumbnails, the first two cells get indexes 8 and 9 and the others are switched off.
void SettingProfileIconSlotViewRow::SetData(int startIndex, int selectedIndex, const std::vector<std::string>& thumbnails,
                                            std::function<void(int)> handler) {
    for (std::size_t i = 0; i < profileIcons.size(); ++i) {
        SettingProfileIcon* cell = profileIcons[i].Get();
        if (!cell) continue;
        const bool shown = i < thumbnails.size();
        // Set in both directions, because a cell hidden for a short last row may be needed again
        // when the row is reused.
        SetObjectActive(&cell->gameObject(), shown);
        if (!shown) continue;
        const int index = startIndex + static_cast<int>(i);
        // The handler is passed on without a move, since the next cells of the loop need it too.
        cell->SetData(index, index == selectedIndex, thumbnails[i], handler);
    }
}

// ---- The page ----

void PopupSettingProfileThumbnail::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("avatarUrl", s.avatarUrl)
        .Need("hasCharacter", s.hasCharacter)
        .Need("changeThumbnail", s.changeThumbnail)
        .Need("setThumbnail", s.setThumbnail);
}

void PopupSettingProfileThumbnail::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
    btnHalvern = Remap(map, btnHalvern);
    btnTip = Remap(map, btnTip);
    objPopupToast = Remap(map, objPopupToast);
    txtToastMessage = Remap(map, txtToastMessage);
    btnInfo = Remap(map, btnInfo);
}

void PopupSettingProfileThumbnail::OnDestroy() {
    *_alive = false;
    // The list must not keep a pointer to a destroyed page, but a delegate that someone else has
    // set since is left in place.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

void PopupSettingProfileThumbnail::OnAwake() {
    thumbnailList.clear();
    if (RecyclingList* list = scroller.Get()) list->SetDelegate(this);
    _clicks.Clear();
    _clicks.On(btnTip, [this] { OnClickChangeAvvo(); });
    _clicks.On(btnInfo, [this] { OnClickInfo(); });
    if (HalvernButton* halvern = btnHalvern.Get()) {
        halvern->SetPopupLinkMessageType(PopupLinkHalvern::EMessageType::ChangeAvvo);
        // Linking was started from this page in order to use the avatar, so any result other than
        // None goes on to the avatar page. The Ref covers a page closed in the meantime.
        halvern->onHalvernResult = [self = engine::Ref<PopupSettingProfileThumbnail>(this)](EHalvernLoginResult result) {
            if (result == EHalvernLoginResult::None) return;
            if (PopupSettingProfileThumbnail* popup = self.Get()) popup->ShowPopupChangeAvvo();
        };
    }
}

void PopupSettingProfileThumbnail::OnShow(const PopupParam&) {
    ResetUI();
    LoadThumbnailList();
}

void PopupSettingProfileThumbnail::ResetUI() {
    // The link button is enabled only while the account is not linked.
    if (HalvernButton* halvern = btnHalvern.Get()) halvern->SetEnabled(!S().account.IsHalvernLinked());
}

// Rebuilds the list from scratch. With no avatar, characters 1, 3 and 1000 owned and the assistant
// tutorial cleared, it becomes "", "1", "3", "1000"; without the tutorial the last one is left
// out.
void PopupSettingProfileThumbnail::LoadThumbnailList() {
    const SettingHubServices& s = S();
    // Stays -1 when the current icon matches no entry, so that no cell is outlined.
    lastSelectedIndex = -1;
    thumbnailList.clear();
    // Pushed even when empty: the avatar must hold the first place, because OnSelectedProfileIcon
    // and RequstUpdateThumbnailAvvo address it by position.
    thumbnailList.push_back(s.avatarUrl ? s.avatarUrl() : std::string());
    const auto owned = [&s](std::int32_t code) { return s.hasCharacter && s.hasCharacter(code); };
    for (std::int32_t code = kDoctors[0]; code <= kDoctors[1]; ++code) {
        if (owned(code)) thumbnailList.push_back(std::to_string(code));
    }
    if (s.tutorials.IsClearedByManager(kAssistantTutorial)) {
        for (std::int32_t code = kAssistants[0]; code <= kAssistants[1]; ++code) {
            if (owned(code)) thumbnailList.push_back(std::to_string(code));
        }
    }
    // Comes before the reload, because the rows read `lastSelectedIndex` as they are filled.
    FindSelectedIndex();
    Reload(false);
}

// Compares the stored thumbnail as text, either a character code or the avatar's address. An empty
// thumbnail matches the avatar entry while that is empty too.
void PopupSettingProfileThumbnail::FindSelectedIndex() {
    const std::string current = S().player.Thumbnail();
    for (std::size_t i = 0; i < thumbnailList.size(); ++i) {
        if (thumbnailList[i] == current) {
            lastSelectedIndex = static_cast<int>(i);
            return;
        }
    }
}

void PopupSettingProfileThumbnail::Reload(bool keepPosition) {
    if (RecyclingList* list = scroller.Get()) list->ReloadData(keepPosition);
}

int PopupSettingProfileThumbnail::GetNumberOfCells(RecyclingList&) {
    // Rounds up so that a partly filled last row is counted: if Column were 4, 9 entries would
    // give (9 + 3) / 4 = 3 rows.
    return static_cast<int>((thumbnailList.size() + Column - 1) / Column);
}

float PopupSettingProfileThumbnail::GetCellViewSize(RecyclingList&, int) { return kRowHeight; }

engine::GameObject* PopupSettingProfileThumbnail::GetCellView(RecyclingList& list, int dataIndex, int) {
    // The test for a negative index must precede the cast to an unsigned type below, which would
    // turn it into a huge start position.
    if (!rowTemplate || dataIndex < 0) return nullptr;
    engine::GameObject* view = list.GetCellView(*rowTemplate);
    if (view == nullptr) return nullptr;
    // A reused view still carries the name of the row it showed before.
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (auto* row = view->GetComponent<SettingProfileIconSlotViewRow>()) {
        const std::size_t start = static_cast<std::size_t>(dataIndex) * Column;
        std::vector<std::string> entries;
        // The second bound cuts the last row short; SetData of the row hides the cells that get no
        // entry.
        for (std::size_t i = start; i < start + Column && i < thumbnailList.size(); ++i) entries.push_back(thumbnailList[i]);
        row->SetData(static_cast<int>(start), lastSelectedIndex, entries, [this](int index) { OnSelectedProfileIcon(index); });
    }
    return view;
}

void PopupSettingProfileThumbnail::OnSelectedProfileIcon(int index) {
    // Recorded before any answer, since RequestChangeThumbnail reads its entry from this index.
    lastSelectedIndex = index;
    if (index != SettingProfileIcon::AVVO_INDEX) {
        RequestChangeThumbnail();
    } else if (!S().account.IsHalvernLinked()) {
        if (HalvernButton* halvern = btnHalvern.Get()) halvern->OnClickHalvern();
        // Returns before the click sound at the end, unlike the other branches.
        return;
    } else if (thumbnailList.empty() || thumbnailList[0].empty()) {
        ShowPopupChangeAvvo();
    } else {
        RequestChangeThumbnail();
    }
    S().Sound(kClick);
}

void PopupSettingProfileThumbnail::RequestChangeThumbnail() {
    const SettingHubServices& s = S();
    // Covers -1, when nothing is selected, and index 1 when the list holds the avatar alone.
    if (lastSelectedIndex < 0 || static_cast<std::size_t>(lastSelectedIndex) >= thumbnailList.size()) return;
    // A copy, because the list may be rebuilt before the answer that still needs this entry.
    const std::string entry = thumbnailList[static_cast<std::size_t>(lastSelectedIndex)];
    // One request at a time, and none for the icon the player already has.
    if (bPendingChangeThumbnail || !s.changeThumbnail || entry == s.player.Thumbnail()) return;
    bPendingChangeThumbnail = true;
    const int sent = lastSelectedIndex;
    s.changeThumbnail(entry, [this, sent, entry, alive = std::weak_ptr<bool>(_alive)](const Error& error) {
        const auto live = alive.lock();
        if (!live || !*live) return;
        // Cleared before the error test, so that a refused change does not block the next one.
        bPendingChangeThumbnail = false;
        if (error.Type() != ErrorCode::NONE) {
            S().ErrorBox(error);
            return;
        }
        // Another tap during the request may have moved the selection; it returns to the entry the
        // server accepted, so the outline matches the icon.
        lastSelectedIndex = sent;
        Changed(entry);
    });
}

// The server took `thumbnail`: the player's icon, the grid, the toast.
void PopupSettingProfileThumbnail::Changed(const std::string& thumbnail) {
    const SettingHubServices& s = S();
    // Redraws the rows with the new outline and, unlike the reload on show, keeps the scroll
    // position.
    Reload(true);
    if (s.setThumbnail) s.setThumbnail(thumbnail);
    ShowPopupToast(s.texts.Text(MS_FILE_TYPE::Popup_Setting, "ChangeThumbnailToast"));
    // Restarts the countdown: without the stop, the timer of an earlier change would hide the new
    // toast too soon.
    if (_toast.valid()) StopTask(_toast);
    _toast = StartTask(CoHideToast());
    // Optional: this hook is not among those named in DeclareRequired.
    if (s.refreshLobbyCharacterImage) s.refreshLobbyCharacterImage();
}

engine::Task PopupSettingProfileThumbnail::CoHideToast() {
    co_await engine::WaitForSeconds(kToastSeconds);
    HidePopupToast();
}

void PopupSettingProfileThumbnail::OnClickChangeAvvo() {
    S().Sound(kClick);
    // Opens the avatar page for a linked account; otherwise linking comes first, and its result
    // handler opens the page.
    if (S().account.IsHalvernLinked()) {
        ShowPopupChangeAvvo();
    } else if (HalvernButton* halvern = btnHalvern.Get()) {
        halvern->OnClickHalvern();
    }
}

void PopupSettingProfileThumbnail::OnClickInfo() {
    S().Sound(kClick);
    if (PopupManager* stack = PopupManager::Inst()) {
        // Closing an earlier instance first keeps repeated taps from stacking the same popup.
        stack->ForceClose(typeid(PopupSettingChangeAvvoDetailInfo));
        stack->Open<PopupSettingChangeAvvoDetailInfo>({}, {}, true, POPUP_DEPTH::DEFAULT);
    }
}

void PopupSettingProfileThumbnail::ShowPopupChangeAvvo() {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    stack->ForceClose(typeid(PopupSettingChangeAvvo));
    stack->Open<PopupSettingChangeAvvo>(
        PopupSettingChangeAvvo::Args{},
        [self = engine::Ref<PopupSettingProfileThumbnail>(this)](PopupHandle& handle) {
            // A close without a result is mapped to NONE and ignored; any other result makes the
            // grid look for a changed avatar.
            if (handle.ResultId().value_or(POPUP_RESULT_ID::NONE) == POPUP_RESULT_ID::NONE) return;
            if (PopupSettingProfileThumbnail* popup = self.Get()) popup->RequstUpdateThumbnailAvvo();
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Brings the first entry in line with the avatar's current address. An unchanged address ends at
// once. A removed or new avatar only redraws the grid when another icon is selected, and goes
// through the server when the avatar is the player's selection.
void PopupSettingProfileThumbnail::RequstUpdateThumbnailAvvo() {
    const SettingHubServices& s = S();
    const std::string url = s.avatarUrl ? s.avatarUrl() : std::string();
    if (!thumbnailList.empty() && thumbnailList[0] == url) return;
    if (thumbnailList.empty()) thumbnailList.emplace_back();
    // Taken before the branches, because the one for a removed avatar moves the selection.
    const bool avatarSelected = lastSelectedIndex == SettingProfileIcon::AVVO_INDEX;
    if (url.empty()) {
        thumbnailList[0].clear();
        if (avatarSelected) {
            // The icon moves to the first character (nothing without one).
            lastSelectedIndex = 1;
            RequestChangeThumbnail();
        } else {
            Reload(true);
        }
        return;
    }
    // The avatar is not the selected icon, so only its picture in the grid changes and the server
    // is not asked.
    if (!avatarSelected) {
        thumbnailList[0] = url;
        Reload(true);
        return;
    }
    // The player's icon changes only once the server took the new avatar.
    if (!s.changeThumbnail) return;
    // Sends the new address directly: RequestChangeThumbnail would read the first entry, which
    // still holds the old one.
    s.changeThumbnail(url, [this, url, alive = std::weak_ptr<bool>(_alive)](const Error& error) {
        const auto live = alive.lock();
        if (!live || !*live) return;
        if (error.Type() != ErrorCode::NONE) {
            S().ErrorBox(error);
            return;
        }
        // Must precede Changed, whose reload draws the cell from this entry.
        thumbnailList[0] = url;
        Changed(url);
    });
}

void PopupSettingProfileThumbnail::ShowPopupToast(const std::string& message) {
    SetObjectActive(objPopupToast, true);
    if (engine::Text* label = txtToastMessage.Get()) label->text = message;
}

void PopupSettingProfileThumbnail::HidePopupToast() { SetObjectActive(objPopupToast, false); }

// ---- The avatar page ----

void PopupSettingChangeAvvo::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("avatarUrl", s.avatarUrl)
        .Need("openAvatarEditor", s.openAvatarEditor)
        .Need("retryAuthenticate", s.retryAuthenticate)
        .Need("authorizeByHalvernAccount", s.authorizeByHalvernAccount);
}

void PopupSettingChangeAvvo::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    remoteAvvo = Remap(map, remoteAvvo);
    imgAvvo = Remap(map, imgAvvo);
    btnChange = Remap(map, btnChange);
    btnAvvo = Remap(map, btnAvvo);
}

void PopupSettingChangeAvvo::OnAwake() {
    _clicks.Clear();
    // An empty handler: a tap on the picture itself does nothing, and only `btnChange` opens the
    // editor.
    _clicks.On(btnAvvo, [] {});
    _clicks.On(btnChange, [this] { RequestChangeThumbnail(); });
}

void PopupSettingChangeAvvo::OnShow(const PopupParam&) {
    // The avatar may have been edited while the app was paused, so each resume loads it again.
    // Assigning the subscription replaces one left from an earlier show.
    _resume.subscription = engine::Engine::Instance().application().PauseChanged().Subscribe(
        [alive = std::weak_ptr<bool>(_alive), this](const bool& paused) {
            const auto live = alive.lock();
            if (!paused && live && *live) ReloadAVVOThumbnail();
        });
    SetData();
}

void PopupSettingChangeAvvo::OnDisable() {
    // A hidden page must not authenticate on resume; the next OnShow subscribes again.
    _resume.subscription = {};
    if (RemoteRawImage* picture = remoteAvvo.Get()) picture->ClearTexture();
}

void PopupSettingChangeAvvo::OnDestroy() {
    *_alive = false;
    _resume.subscription = {};
    PopupBase::OnDestroy();
}

// Wraps a step of this page for dialogs that may close after it: the returned function does
// nothing once the page is destroyed.
std::function<void()> PopupSettingChangeAvvo::Guarded(void (PopupSettingChangeAvvo::*step)()) {
    return [alive = std::weak_ptr<bool>(_alive), this, step] {
        const auto live = alive.lock();
        if (live && *live) (this->*step)();
    };
}

void PopupSettingChangeAvvo::SetData() {
    // Shown first on every call, so the placeholder covers the loading time and also stands for a
    // player without an avatar.
    if (engine::Image* placeholder = imgAvvo.Get()) placeholder->SetEnabled(true);
    RemoteRawImage* picture = remoteAvvo.Get();
    if (!picture) return;
    const std::string url = S().avatarUrl ? S().avatarUrl() : std::string();
    if (url.empty()) {
        picture->ClearTexture();
        return;
    }
    // The placeholder gives way once the picture shows; a failed load keeps it.
    picture->LoadTexture(url, {ProfileIcon::RemoteSize, ProfileIcon::RemoteSize},
                         [placeholder = imgAvvo](bool shown) {
                             // The placeholder is captured as a Ref and tested, since the load may
                             // finish after it is gone.
                             if (shown && placeholder) placeholder->SetEnabled(false);
                         });
}

void PopupSettingChangeAvvo::RequestChangeThumbnail() {
    if (!S().openAvatarEditor) return;
    // Only a failure is handled here; after a successful edit the new picture comes with the
    // reload on resume.
    S().openAvatarEditor([alive = std::weak_ptr<bool>(_alive), this](ErrorCode code) {
        const auto live = alive.lock();
        if (code != ErrorCode::NONE && live && *live) ShowErrorMessagePopup(code, {});
    });
}

void PopupSettingChangeAvvo::ReloadAVVOThumbnail() {
    // The indicator belongs to the hub and the blocker to this page, which is why they are
    // released separately when the answer comes.
    S().Indicator(true);
    ShowBlocker();
    RetryAuthenticateBaaS([alive = std::weak_ptr<bool>(_alive), this](ErrorCode code) {
        const auto live = alive.lock();
        if (!live || !*live) {
            // Hidden even when the page is gone, since nobody else would end what this call
            // started; the blocker is left alone because it went with the page.
            S().Indicator(false);
            return;
        }
        OnReauthenticated(code);
    });
}

// Sorts the answer three ways: success redraws the avatar, a missing authentication offers to
// authorize by the Halvern account, and any other error offers to try again. The last path leads
// back to ReloadAVVOThumbnail, so it repeats until it succeeds or the player does not choose OK.
void PopupSettingChangeAvvo::OnReauthenticated(ErrorCode code) {
    HideBlocker();
    S().Indicator(false);
    if (code == ErrorCode::NONE) {
        SetData();
    } else if (code == ErrorCode::VRK_NOT_AUTHENTICATED) {
        PopupAuthorizeByHalvernAccount(Guarded(&PopupSettingChangeAvvo::SetData));
    } else {
        PopupRetryAuthenticate(code, Guarded(&PopupSettingChangeAvvo::ReloadAVVOThumbnail));
    }
}

void PopupSettingChangeAvvo::RetryAuthenticateBaaS(std::function<void(ErrorCode)> callback) {
    if (!S().retryAuthenticate) return;
    S().retryAuthenticate(std::move(callback));
}

void PopupSettingChangeAvvo::RetryAuthorizeByHalvernAccount(std::function<void(ErrorCode)> callback) {
    if (!S().authorizeByHalvernAccount) return;
    S().authorizeByHalvernAccount(std::move(callback));
}

// Shows the refusal and, on OK, asks for authorization; `callback` runs only if that succeeds.
void PopupSettingChangeAvvo::PopupAuthorizeByHalvernAccount(std::function<void()> callback) {
    constexpr ErrorCode refused = ErrorCode::VRK_NOT_AUTHENTICATED;
    S().ErrorBox(Error(refused), [alive = std::weak_ptr<bool>(_alive), this,
                                  callback = std::move(callback)](POPUP_RESULT_ID result) {
        const auto live = alive.lock();
        // Any close other than OK ends the chain with nothing requested.
        if (result != POPUP_RESULT_ID::OK || !live || !*live) return;
        RetryAuthorizeByHalvernAccount([alive, this, callback](ErrorCode code) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            if (code == ErrorCode::NONE) {
                if (callback) callback();
                return;
            }
            // Whatever error the authorization gave, the retry message shows the refusal code, and
            // its OK starts again from the authentication instead of running `callback`.
            PopupRetryAuthenticate(refused, Guarded(&PopupSettingChangeAvvo::ReloadAVVOThumbnail));
        });
    });
}

void PopupSettingChangeAvvo::PopupRetryAuthenticate(ErrorCode code, std::function<void()> callback) {
    // No text key is used: the message is the error's own text, passed in directly.
    S().Message(MS_FILE_TYPE::None, {}, Error(code).Message(), [callback = std::move(callback)](POPUP_RESULT_ID result) {
        if (result == POPUP_RESULT_ID::OK && callback) callback();
    });
}

// The callback may be empty, as it is for the editor's errors, so it is tested before the call; it
// runs only on OK.
void PopupSettingChangeAvvo::ShowErrorMessagePopup(ErrorCode code, std::function<void()> callback) {
    S().ErrorBox(Error(code), [callback = std::move(callback)](POPUP_RESULT_ID result) {
        if (result == POPUP_RESULT_ID::OK && callback) callback();
    });
}

}  // namespace tavor
