/*
 * Shows the friends on a stage one at a time in a single icon. SetData shows one at once and
 * starts a repeating task; each tick plays the change animation, and a moment later UpdateDisplay
 * shows the entry at friendIndex and steps it on. Disabling ends the cycle and empties the
 * picture, so SetData has to be called again to restart it.
 */
#include "world/map/nodes/LobbyFriends.h"

#include "assets/images/RemoteRawImage.h"
#include "engine/Debug.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

void LobbyFriends::Awake() {
    if (profileIcon) profileIcon->SetDefaultUI(false);
    if (animationComp) {
        if (const engine::AnimationState* state = animationComp->GetState("AN_WorldMap_Profile_Friend")) {
            animationComp->SetClip(state->clip);
        }
    }
}

void LobbyFriends::OnDisable() {
    // Tasks end with the object; the picture goes with it.
    _cycle = {};
    if (profileIcon) profileIcon->SetEmpty();
}

void LobbyFriends::OnCopied(const engine::CopyMap& map) {
    profileIcon = Remap(map, profileIcon);
    imgProfileBack = Remap(map, imgProfileBack);
    imgOutline = Remap(map, imgOutline);
    animationComp = Remap(map, animationComp);
    friendsStageList.clear();
    friendIndex = 0;
    _cycle = {};
}

void LobbyFriends::SetData(std::vector<FriendStageInfo> list) {
    friendsStageList = std::move(list);
    UpdateDisplay();
    // The old cycle is stopped first; otherwise two loops would step friendIndex side by side.
    if (_cycle.valid()) StopTask(_cycle);
    _cycle = {};
    // An inactive object gets its first picture but no cycle.
    if (!gameObject().activeInHierarchy()) return;
    // A steady interval: the change animation runs beside it.
    _cycle = StartTask([](LobbyFriends* self) -> engine::Task {
        for (;;) {
            co_await engine::WaitForSeconds(self->displayTime);
            if (self->friendsStageList.size() > 1) self->StartTask(self->DramaIconChange());
        }
    }(this));
}

void LobbyFriends::ShowFriend(const FriendStageInfo& info) {
    const bool sns = !info.snsProfileImageUrl.empty() &&
                     (info.friendship == FriendshipType::ZINNET || info.friendship == FriendshipType::FACEBOOK);
    if (sns && !IsFetchableImageUrl(info.snsProfileImageUrl)) {
        engine::Debug::LogWarning("lobby friend: picture refused, not an https address");
    } else if (sns) {
        if (_services.loadPicture) {
            // The picture may arrive after the icon is gone, so the callback holds a Ref and tests
            // it.
            engine::Ref<engine::Image> image = profileIcon ? profileIcon->imgProfile : engine::Ref<engine::Image>();
            _services.loadPicture(info.snsProfileImageUrl, [image](engine::Sprite sprite) {
                if (image) image->sprite = std::move(sprite);
            });
        } else if (profileIcon) {
            profileIcon->SetSnsProfileThumbnail(info.snsProfileImageUrl);
        }
        return;
    }
    // A refused address falls back to the game picture too.
    if (!profileIcon) return;
    if (ProfileIcon::IsRemoteAddress(info.thumbnail) && !IsFetchableImageUrl(info.thumbnail)) {
        engine::Debug::LogWarning("lobby friend: picture refused, not an https address");
        return;
    }
    profileIcon->SetGameCharacterThumbnail(info.thumbnail);
}

void LobbyFriends::UpdateDisplay() {
    if (friendsStageList.empty()) return;
    // friendIndex stands one past the entry on show and wraps here: with 3 friends it runs 0, 1,
    // 2, and the 3 that follows becomes 0. The same test covers a new list that is shorter than
    // the old one.
    if (friendIndex < 0 || static_cast<std::size_t>(friendIndex) >= friendsStageList.size()) friendIndex = 0;
    ShowFriend(friendsStageList[static_cast<std::size_t>(friendIndex)]);
    ++friendIndex;
}

void LobbyFriends::Show(bool show) {
    SetObjectActive(imgProfileBack, show);
    SetObjectActive(imgOutline, show);
}

engine::Task LobbyFriends::DramaIconChange() {
    if (animationComp && friendsStageList.size() > 1) animationComp->Play();
    co_await engine::WaitForSeconds(0.15);
    UpdateDisplay();
}

}  // namespace tavor
