/*
 * Drives two independent panels through their installed services: a social bar and the player's
 * card. The bar binds its buttons on first enable, picks the link button to show from the main
 * account, and opens popups whose closing callbacks refresh it or signal the account. The card
 * blanks itself in RefreshUI, asks for the own profile and fills in through SetData when a good
 * reply comes. Both hand out callbacks that may run late, so those hold a weak reference to the
 * panel's _alive token and test it before touching the panel.
 */
#include "social/popups/friends/FriendPanels.h"

#include "social/popups/PopupTexts.h"

namespace tavor {

// ---- Social bar ----

void FriendControlSnsServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("openLoginSns", openLoginSns)
        .Need("openSuggested", openSuggested)
        .Need("openReceived", openReceived);
}

// The copy gets its own _alive token, an unset _bound and no subscriptions. Sharing the token
// would let callbacks aimed at a destroyed source pass their check for as long as the copy lived.
FriendControlSns::FriendControlSns(const FriendControlSns& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      objZinnet(other.objZinnet),
      objFacebook(other.objFacebook),
      btnLoginOthers(other.btnLoginOthers),
      btnSendInvitation(other.btnSendInvitation),
      btnReceviedRequest(other.btnReceviedRequest),
      _services(other._services) {}

void FriendControlSns::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objZinnet = Remap(map, objZinnet);
    objFacebook = Remap(map, objFacebook);
    btnLoginOthers = Remap(map, btnLoginOthers);
    btnSendInvitation = Remap(map, btnSendInvitation);
    btnReceviedRequest = Remap(map, btnReceviedRequest);
}

void FriendControlSns::OnEnable() {
    // Enabling can happen many times. Without this guard each one would add another set of
    // subscriptions, and a single press would run its handler repeatedly. A later enable therefore
    // does not call SetData either.
    if (_bound) return;
    _bound = true;
    auto bind = [this](const engine::Ref<engine::Button>& ref, void (FriendControlSns::*handler)()) {
        if (engine::Button* button = ref.Get()) _buttons.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    bind(btnLoginOthers, &FriendControlSns::OnClickLoginOthers);
    bind(btnSendInvitation, &FriendControlSns::OnClickSendInvitation);
    bind(btnReceviedRequest, &FriendControlSns::OnClickReceivedRequest);
    // Decided once, at the first enable, while the link buttons have their age check repeated on
    // every SetFriendshipType.
    if (engine::Button* others = btnLoginOthers.Get()) SetObjectActive(&others->gameObject(), !UnderAge());
    // A finished link or unlink has an open friends popup fetch again.
    const std::weak_ptr<bool> alive = _alive;
    // The link buttons are separate objects that keep this handler, so the token is tested first
    // and _services is read only if the panel still exists.
    const auto linked = [this, alive] {
        if (!alive.expired() && _services) _services->account.SignalUpdateLinkSns();
    };
    if (social::ZinnetButton* zinnet = objZinnet.Get()) zinnet->onResult = linked;
    if (social::FacebookButton* facebook = objFacebook.Get()) facebook->onResult = linked;
    SetData();
}

void FriendControlSns::SetData() {
    // With no main account the ZINNET button is the one offered.
    if (_services) SetFriendshipType(_services->account.MainSns().value_or(SnsType::ZINNET));
    if (social::ZinnetButton* zinnet = objZinnet.Get()) zinnet->RefreshStatus();
    if (social::FacebookButton* facebook = objFacebook.Get()) facebook->RefreshStatus();
}

// Shows at most one link button for the two handled types: FACEBOOK gives Facebook on and Zinnet
// off, and for an under-age account both go off. Another type changes nothing, so the earlier
// choice stays.
void FriendControlSns::SetFriendshipType(SnsType main) {
    const bool underAge = UnderAge();
    engine::GameObject* zinnet = objZinnet ? &objZinnet->gameObject() : nullptr;
    engine::GameObject* facebook = objFacebook ? &objFacebook->gameObject() : nullptr;
    if (main == SnsType::ZINNET) {
        SetObjectActive(zinnet, !underAge);
        SetObjectActive(facebook, false);
    } else if (main == SnsType::FACEBOOK) {
        SetObjectActive(zinnet, false);
        SetObjectActive(facebook, !underAge);
    }
}

void FriendControlSns::Sound() const {
    if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
}

void FriendControlSns::OnClickLoginOthers() {
    Sound();
    if (_services && _services->openLoginSns) _services->openLoginSns();
}

void FriendControlSns::OnClickSendInvitation() {
    Sound();
    if (!_services || !_services->openSuggested) return;
    std::weak_ptr<bool> alive = _alive;
    // The popup may have changed the links, so the bar is rebuilt when it closes, unless the panel
    // went away in the meantime.
    _services->openSuggested([this, alive] {
        if (!alive.expired()) SetData();
    });
}

void FriendControlSns::OnClickReceivedRequest() {
    Sound();
    if (!_services || !_services->openReceived) return;
    std::weak_ptr<bool> alive = _alive;
    // The flag and the result are judged separately. A close with dirty false and a result other
    // than NONE refreshes the badges without signalling the account; dirty true with NONE does the
    // reverse.
    _services->openReceived([this, alive](bool dirty, POPUP_RESULT_ID result) {
        if (alive.expired()) return;
        if (dirty && _services) _services->account.SignalUpdateLinkSns();
        if (result != POPUP_RESULT_ID::NONE && _services) {
            _services->badges.Refresh({proto::NOTIFICATION_TYPE_FRIENDS, proto::NOTIFICATION_TYPE_MISSION,
                                       proto::NOTIFICATION_TYPE_MAILBOX});
        }
    });
}

// ---- The player's card ----

void FriendPlayerInfoServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loadOwnProfile", loadOwnProfile)
        .Need("myBadge", myBadge)
        .Need("openProfile", openProfile);
}

// The target number is not copied and starts at -1, and the copy subscribes its own button in
// Awake.
FriendPlayerInfo::FriendPlayerInfo(const FriendPlayerInfo& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      txtNickname(other.txtNickname),
      txtMMRPoint(other.txtMMRPoint),
      txtTotalStar(other.txtTotalStar),
      profileIcon(other.profileIcon),
      btnProfile(other.btnProfile),
      _services(other._services) {}

void FriendPlayerInfo::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    txtNickname = Remap(map, txtNickname);
    txtMMRPoint = Remap(map, txtMMRPoint);
    txtTotalStar = Remap(map, txtTotalStar);
    profileIcon = Remap(map, profileIcon);
    btnProfile = Remap(map, btnProfile);
}

void FriendPlayerInfo::Awake() {
    if (engine::Button* button = btnProfile.Get()) _button = button->onClick.Subscribe([this] { OnClickProfileIcon(); });
}

// Blanks the card before asking, so old values are not shown as current while the request runs. If
// the request fails, or no services are installed, the card stays blank.
void FriendPlayerInfo::RefreshUI() {
    SetTextOf(txtNickname, "");
    SetTextOf(txtMMRPoint, "");
    SetTextOf(txtTotalStar, "");
    if (ProfileIcon* icon = profileIcon.Get()) icon->ResetUI(true);
    if (!_services || !_services->loadOwnProfile) return;
    std::weak_ptr<bool> alive = _alive;
    _services->loadOwnProfile([this, alive](const Error& error, const std::optional<ProfileInfo>& profile) {
        // The token comes first because the later tests read members. A reply without an error but
        // also without a profile is dropped too.
        if (alive.expired() || error.Type() != proto::NONE || !profile || !_services) return;
        const FriendPlayerInfoServices& s = *_services;
        // Number and nickname come from the player role; the reply supplies stars, points and
        // grade.
        SetData(s.player.UserNo(), profile->totalStars, profile->mmrPoints, profile->leagueGrade,
                s.player.Nickname());
    });
}

// The league grade is accepted but not used here, hence the unnamed parameter.
void FriendPlayerInfo::SetData(std::int64_t userNo, std::int32_t totalStarCount, std::int32_t mmrPoint, std::int32_t,
                               const std::string& nickName) {
    // Kept for later taps. RefreshUI clears the texts but not this number, so after a failed
    // refresh a tap still opens the last profile set.
    _targetUserNo = userNo;
    SetTextOf(txtNickname, nickName);
    SetTextOf(txtMMRPoint, std::to_string(mmrPoint));
    SetTextOf(txtTotalStar, std::to_string(totalStarCount));
    if (ProfileIcon* icon = profileIcon.Get()) {
        const FriendPlayerInfoServices* s = _services ? &*_services : nullptr;
        const std::optional<proto::UserBadgeData> badge = s && s->myBadge ? s->myBadge() : std::nullopt;
        icon->SetBadge(badge ? &*badge : nullptr);
        icon->SetGameCharacterThumbnail(s ? s->player.Thumbnail() : std::string());
        // Gives the picture the same action that Awake bound to btnProfile, so both open the
        // profile stored above.
        icon->SetClickHandler([this] { OnClickProfileIcon(); });
    }
}

void FriendPlayerInfo::OnClickProfileIcon() {
    if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
    if (_services && _services->openProfile) _services->openProfile(_targetUserNo);
}

}  // namespace tavor
