/*
 * Turns the first of three inputs, the two buttons or the back key, into one answer sent through
 * the installed services. OnAwake binds the buttons; OnShow re-arms the latch, then Init fills the
 * card and stores the user number that the answer goes to. Without services the popup still shows
 * the name and closes, but sends nothing.
 */
#include "social/popups/battle/PopupFriendBattleReq.h"

namespace tavor {

// The latch, user number and subscriptions are left at their defaults. The source's button
// handlers capture the source's this, so a copy binds its own in OnAwake.
PopupFriendBattleReq::PopupFriendBattleReq(const PopupFriendBattleReq& other)
    : PopupBase(other),
      HookOwner(other),
      btnIgnore(other.btnIgnore),
      btnYes(other.btnYes),
      profile(other.profile),
      textNickName(other.textNickName),
      _services(other._services) {}

void PopupFriendBattleReq::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnIgnore = Remap(map, btnIgnore);
    btnYes = Remap(map, btnYes);
    profile = Remap(map, profile);
    textNickName = Remap(map, textNickName);
}

void PopupFriendBattleReq::OnAwake() {
    if (engine::Button* ignore = btnIgnore.Get()) _buttons.push_back(ignore->onClick.Subscribe([this] { OnIgnore(); }));
    if (engine::Button* yes = btnYes.Get()) _buttons.push_back(yes->onClick.Subscribe([this] { OnYes(); }));
}

void PopupFriendBattleReq::OnShow(const PopupParam& param) {
    _answered = false;
    if (_services) _services->sounds.Effect("SOUND_COMMON.SFX_Button_in01");
    if (const Args* args = ParamAs<Args>(param)) Init(*args);
}

void PopupFriendBattleReq::Init(const Args& args) {
    if (engine::Text* name = textNickName.Get()) name->text = args.strNickName;
    _friendUserNo = args.friendUserNo;
    const std::string picture =
        _services && _services->picture ? _services->picture(args.friendshipType, args.snsUserId, args.thumbNail)
                                        : args.thumbNail;
    if (ProfileIcon* icon = profile.Get()) {
        if (ProfileIcon::IsRemoteAddress(picture)) {
            icon->SetSnsProfileThumbnail(picture);
        } else {
            icon->SetGameCharacterThumbnail(picture);
        }
        icon->SetBadge(&args.badgeData);
    }
}

// One answer per showing: a second press (or the back key after a button)
// sends nothing more.
void PopupFriendBattleReq::OnIgnore() {
    if (_answered) return;
    // Set before Close and the hook run, so a press arriving from inside either finds the latch
    // closed.
    _answered = true;
    Close(POPUP_RESULT_ID::EXIT);
    if (_services && _services->answer) _services->answer(_friendUserNo, false);
}

void PopupFriendBattleReq::OnYes() {
    if (_answered) return;
    _answered = true;
    if (_services && _services->showBlocker) _services->showBlocker();
    Close(POPUP_RESULT_ID::EXIT);
    if (_services && _services->answer) _services->answer(_friendUserNo, true);
}

// After a button has answered, this skips to the base handling. The key is reported as handled in
// both cases.
bool PopupFriendBattleReq::OnBackButtonClicked() {
    if (!_answered) {
        _answered = true;
        if (_services && _services->answer) _services->answer(_friendUserNo, false);
    }
    PopupBase::OnBackButtonClicked();
    return true;
}

}  // namespace tavor
