/*
 * Presents a badge in detail and carries the player's answer back to the popup around it.
 * BadgeDetailInfo::SetData fills the view, shows the one button that fits the InfoType and stores
 * the handler; a button press reaches that handler through Answer. The wrapper popup turns the
 * answer into a close or an equip request, and closes after the server has replied. The reward
 * popup runs SetData once per badge and waits for the view to be hidden before it goes on to the
 * next.
 */
#include "characters/badges/BadgePopups.h"

#include <utility>

#include "characters/badges/BadgeServices.h"
#include "proto/rules/BadgeRules.h"

namespace tavor {

namespace {

void ShowButton(engine::Button* button, bool shown) {
    if (button) MonoBehaviourUI::SetObjectActive(&button->gameObject(), shown);
}

}  // namespace

// ---- BadgeDetailInfo ----

void BadgeDetailInfo::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    btnClose = Remap(map, btnClose);
    btnEquip = Remap(map, btnEquip);
    btnClear = Remap(map, btnClear);
    btnOK = Remap(map, btnOK);
    badgeIcon = Remap(map, badgeIcon);
    textComment = Remap(map, textComment);
    animBadge = Remap(map, animBadge);
    objGainNotice = Remap(map, objGainNotice);
    // The handler was given for the source view and may point to the source's popup, so a copy
    // must wait for its own SetData.
    onCallback = {};
}

void BadgeDetailInfo::Awake() {
    // Given no tap handler, the large icon's button is not interactable.
    if (badgeIcon) badgeIcon->OnInit(BadgeIcon::IconType::ChangePopup_Detail);
    ShowButton(btnEquip, false);
    ShowButton(btnClear, false);
    ShowButton(btnOK, false);
}

void BadgeDetailInfo::Start() {
    const auto bind = [this](engine::Button* button, POPUP_RESULT_ID result, bool hide) {
        if (button) button->onClick.Subscribe([this, result, hide] { Answer(result, hide); }).AddTo(lifetime());
    };
    // The last argument says whether the press hides the view. Equip and clear leave it visible,
    // because the wrapper popup stays open until the server replies; close and OK hide it, which
    // also ends the wait in SetData.
    bind(btnClose, POPUP_RESULT_ID::CANCEL, true);
    bind(btnEquip, POPUP_RESULT_ID::OK, false);
    bind(btnClear, POPUP_RESULT_ID::OK, false);
    bind(btnOK, POPUP_RESULT_ID::OK, true);
}

void BadgeDetailInfo::Answer(POPUP_RESULT_ID result, bool hide) {
    // The handler may close the popup and with it this view.
    const engine::Ref<BadgeDetailInfo> self(this);
    if (onCallback) {
        // A local copy keeps the running function alive even if the handler replaces onCallback or
        // destroys this view.
        auto callback = onCallback;
        callback(result);
    }
    if (hide && self) gameObject().SetActive(false);
}

void BadgeDetailInfo::ResetUI() {
    if (textComment) textComment->text.clear();
    SetObjectActive(objGainNotice, false);
    // Besides showing the empty background, a null badge makes the icon ignore a picture still
    // loading for the previous badge.
    if (badgeIcon) badgeIcon->SetIcon(static_cast<const proto::UserBadgeData*>(nullptr));
}

// The badge is taken by value so that it lives in the coroutine's frame; a reference could outlive
// the caller's object once the task is suspended.
engine::Task BadgeDetailInfo::SetData(InfoType type, proto::UserBadgeData badge,
                                      std::function<void(POPUP_RESULT_ID)> onAnswer, bool waitUntilClosed) {
    ShowButton(btnEquip, false);
    ShowButton(btnClear, false);
    ShowButton(btnOK, false);
    if (type == InfoType::Reward) {
        SetObjectActive(objGainNotice, true);
        if (animBadge) {
            // The view is reused for several rewards in a row, so the animation has to start from
            // its beginning each time.
            animBadge->Rewind();
            animBadge->Play();
        }
    } else {
        SetObjectActive(objGainNotice, false);
    }
    const BadgeServices* services = BadgeServices::Get();
    const proto::BadgeBaseData* row = services && services->badgeRow
                                          ? services->badgeRow(badge.badgetype(), badge.badgegradetype())
                                          : nullptr;
    const std::string label = BadgeGainRouteLabel(row);
    // A badge without a route label skips the text lookup, and BadgeGainRouteText gets an empty
    // string.
    const std::string looked = label.empty() ? std::string() : BadgeText(MS_FILE_TYPE::Badge_GainRoot, label);
    if (textComment) textComment->text = BadgeGainRouteText(row, looked);
    ShowButton(btnEquip, type == InfoType::Equip);
    ShowButton(btnClear, type == InfoType::Clear);
    ShowButton(btnOK, type == InfoType::Reward);
    if (badgeIcon) badgeIcon->SetIcon(&badge);
    onCallback = std::move(onAnswer);
    // A view closed after 0.2 seconds still holds the task until 0.5; one left open holds it until
    // it is hidden, if waitUntilClosed is set.
    co_await engine::WaitForSeconds(kShowSeconds);
    if (waitUntilClosed) {
        auto closed = engine::WaitWhile([this] { return gameObject().activeSelf(); });
        co_await closed;
    }
}

// ---- PopupBadgeDetailWrapper ----

void PopupBadgeDetailWrapper::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    badgeDetailInfo = Remap(map, badgeDetailInfo);
}

void PopupBadgeDetailWrapper::OnShow(const PopupParam& param) {
    if (badgeDetailInfo) badgeDetailInfo->ResetUI();
    // The cast gives null for a parameter of another type. _badge is overwritten in either case,
    // so a reopened popup cannot act on its previous badge.
    const auto* args = std::any_cast<Args>(&param);
    _badge = args ? args->BadgeData : proto::UserBadgeData();
    // Without a badge it closes as cancelled (OnShown).
    if (_badge.badgetype() == proto::BADGE_TYPE_NONE || badgeDetailInfo == nullptr) return;
    // A cancel hides the view through Answer, so it may still be inactive from an earlier showing.
    if (!badgeDetailInfo->gameObject().activeSelf()) badgeDetailInfo->gameObject().SetActive(true);
    // A worn badge can only be taken off here and an unworn one only put on; the button is chosen
    // from this.
    const auto type = _badge.isequip() ? BadgeDetailInfo::InfoType::Clear : BadgeDetailInfo::InfoType::Equip;
    badgeDetailInfo->StartTask(badgeDetailInfo->SetData(
        type, _badge, [this](POPUP_RESULT_ID result) { OnCallbackBadgeDetail(result); }, false));
}

void PopupBadgeDetailWrapper::OnShown(const PopupParam&) {
    if (_badge.badgetype() != proto::BADGE_TYPE_NONE && badgeDetailInfo != nullptr) return;
    // The stack takes a close once the opening is done.
    StartTask([](PopupBadgeDetailWrapper* self) -> engine::Task {
        // The popup comes in as a parameter, not a capture: parameters are kept in the coroutine's
        // frame, while the lambda object is gone once this statement ends.
        co_await engine::NextFrame();
        self->Close(POPUP_RESULT_ID::CANCEL);
    }(this));
}

// Handles both wearing and taking off, as the equip and clear buttons each answer OK. A cancel
// closes at once, a missing connection shows an error and leaves the popup open for another try,
// and otherwise the request decides.
void PopupBadgeDetailWrapper::OnCallbackBadgeDetail(POPUP_RESULT_ID result) {
    // Leaving needs no connection; only wearing and taking off do.
    if (result == POPUP_RESULT_ID::CANCEL) {
        Close(POPUP_RESULT_ID::CANCEL);
        return;
    }
    // Without services there is no connection to ask, and no box to show.
    const BadgeServices* services = BadgeServices::Get();
    if (services == nullptr) return;
    if (!services->isConnected || !services->isConnected()) {
        services->boxes.OpenErrorBox(Error(proto::NETWORK_ERROR));
        return;
    }
    CharacterBadgeRequests* requests = services->requests ? services->requests() : nullptr;
    if (requests == nullptr) {
        services->boxes.OpenErrorBox(Error(proto::INVALID_RESPONSE));
        Close(POPUP_RESULT_ID::OK);
        return;
    }
    services->indicator.Mini(true);
    // The reply may come after the popup is destroyed or the services are replaced, so both are
    // looked up again. The indicator is switched off even when the popup is gone, or it would stay
    // on screen.
    requests->EquipBadge(_badge, [self = engine::Ref<PopupBadgeDetailWrapper>(this)](proto::ErrorCode code) {
        if (const BadgeServices* s = BadgeServices::Get()) {
            s->indicator.Mini(false);
            if (code != proto::NONE) s->boxes.OpenErrorBox(Error(Error::ConvertErrorCodeToEnum(code)));
        }
        // Closes with OK on failure too; the error box has already told the player.
        if (PopupBadgeDetailWrapper* popup = self.Get()) popup->Close(POPUP_RESULT_ID::OK);
    });
}

// ---- PopupBadgeGainReward ----

void PopupBadgeGainReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    badgeDetailInfo = Remap(map, badgeDetailInfo);
    animRewardBox = Remap(map, animRewardBox);
    objRewaredItem = Remap(map, objRewaredItem);
    animRewardItem = Remap(map, animRewardItem);
}

// Hides the box, the item and the detail view, so that nothing shows before Present brings each in
// at its turn.
void PopupBadgeGainReward::OnAwake() {
    _boxAppearHash = engine::Animator::StringToHash(kBoxAppear);
    _itemAppearHash = engine::Animator::StringToHash(kItemAppear);
    if (animRewardBox) SetObjectActive(&animRewardBox->gameObject(), false);
    if (animRewardItem) SetObjectActive(&animRewardItem->gameObject(), false);
    if (badgeDetailInfo) SetObjectActive(&badgeDetailInfo->gameObject(), false);
}

void PopupBadgeGainReward::OnShow(const PopupParam& param) {
    const auto* args = std::any_cast<Args>(&param);
    StartTask(Present(args ? args->GainRoot : EGainRoot::ETC,
                      args ? args->BadgeList : std::vector<proto::UserBadgeData>{}));
}

// The coroutine owns its list, so the references in the loop below stay valid across every wait.
engine::Task PopupBadgeGainReward::Present(EGainRoot root, std::vector<proto::UserBadgeData> badges) {
    if (root == EGainRoot::HiddenBox) {
        if (animRewardBox) {
            SetObjectActive(&animRewardBox->gameObject(), true);
            animRewardBox->Play(_boxAppearHash);
        }
        if (animRewardItem) SetObjectActive(&animRewardItem->gameObject(), false);
        co_await engine::NextFrame();
        // A missing object counts as opened; otherwise the wait would never end and the badges
        // would not be shown.
        auto opened = engine::WaitUntil([this] { return objRewaredItem == nullptr || objRewaredItem->activeSelf(); });
        co_await opened;
    }
    if (animRewardItem) SetObjectActive(&animRewardItem->gameObject(), true);
    for (const proto::UserBadgeData& badge : badges) {
        // The explicit start time 0 replays the item animation from its beginning for each badge,
        // even if it is already in that state.
        if (animRewardItem) animRewardItem->Play(_itemAppearHash, -1, 0.0f);
        if (badgeDetailInfo == nullptr) break;
        // Closing the previous badge hid this view. It must be active again before SetData, whose
        // closing wait ends as soon as it finds the view hidden.
        SetObjectActive(&badgeDetailInfo->gameObject(), true);
        // Looked up per badge: the services may change while the reward waits.
        if (const BadgeServices* services = BadgeServices::Get()) {
            services->sounds.Effect(badge.badgegradetype() == proto::BADGE_GRADE_TYPE_PLATINUM
                                        ? "SOUND_LOBBY.Gain_Platinum_Badge"
                                        : "SOUND_LOBBY.Gain_Noraml_Badge");
        }
        ++_presented;
        // The handler only makes the sound; what moves the loop on is Answer hiding the view.
        // Three badges therefore need three presses, and the popup closes after the last.
        auto shown = badgeDetailInfo->SetData(BadgeDetailInfo::InfoType::Reward, badge,
                                              [](POPUP_RESULT_ID) { PlayButtonSound(); }, true);
        co_await shown;
    }
    if (animRewardItem) SetObjectActive(&animRewardItem->gameObject(), false);
    Close(POPUP_RESULT_ID::EXIT);
}

}  // namespace tavor
