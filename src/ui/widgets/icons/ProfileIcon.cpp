/*
 * Draws a player's profile from two overlapping sources, a character sprite in imgProfile and a
 * downloaded picture in imgRemoteProfile, with a back colour, outline and badge around them. The
 * thumbnail setters choose the source by whether the text looks like an address, and LoadRemote
 * returns to the character sprite if the download fails. The badge setter and click sound are
 * shared by all icons.
 */
#include "ui/widgets/icons/ProfileIcon.h"

#include <utility>

#include "proto/messages/FriendsMessages.h"
#include "ui/widgets/icons/CharacterHelper.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

ProfileIcon::BadgeSetter& TheBadgeSetter() {
    static ProfileIcon::BadgeSetter setter;
    return setter;
}

std::function<void()>& TheClickSound() {
    static std::function<void()> sound;
    return sound;
}

}  // namespace

void ProfileIcon::SetBadgeSetter(BadgeSetter setter) { TheBadgeSetter() = std::move(setter); }
void ProfileIcon::SetClickSound(std::function<void()> sound) { TheClickSound() = std::move(sound); }

// A match anywhere in the text counts, so "https" addresses are covered by the same test.
bool ProfileIcon::IsRemoteAddress(std::string_view text) { return text.find("http") != std::string_view::npos; }

void ProfileIcon::EnableProfile(bool enable) {
    if (imgProfile) imgProfile->SetEnabled(enable);
}

void ProfileIcon::SetBackColor(engine::Color color) {
    if (imgProfileBack) imgProfileBack->color = color;
}

void ProfileIcon::ClearRemote() {
    if (imgRemoteProfile) imgRemoteProfile->ClearTexture();
}

// Leaves the click handler and any downloaded picture alone. ResetUI drops both, but does not
// touch the badge.
void ProfileIcon::SetDefaultUI(bool bMyPlayer) {
    if (imgProfile) imgProfile->sprite = bMyPlayer ? myEmpty : otherEmpty;
    if (imgOutline) imgOutline->sprite = bMyPlayer ? myOutline : otherOutline;
    SetObjectActive(imgBadge, false);
}

void ProfileIcon::ResetUI(bool bMyPlayer) {
    // The button subscription made in Start stays; with no handler a click does nothing and makes
    // no sound.
    onSelectProfileIcon = nullptr;
    EnableProfile(true);
    if (imgProfile) imgProfile->sprite = bMyPlayer ? myEmpty : otherEmpty;
    if (imgOutline) imgOutline->sprite = bMyPlayer ? myOutline : otherOutline;
    ClearRemote();
}

void ProfileIcon::SetEmpty() {
    EnableProfile(false);
    ClearRemote();
    SetObjectActive(imgBadge, false);
}

void ProfileIcon::LoadRemote(const std::string& url) {
    EnableProfile(false);
    if (!imgRemoteProfile) return;
    // The download can finish after the icon is gone, so the callback holds a Ref and tests it
    // before touching any member.
    imgRemoteProfile->LoadTexture(url, {RemoteSize, RemoteSize}, [self = engine::Ref<ProfileIcon>(this)](bool ok) {
        if (!self || ok) return;
        // A failed picture gives way to the character picture again.
        self->ClearRemote();
        self->EnableProfile(true);
    });
}

// An empty text changes nothing, an address starts a download, and anything else is read as a
// thumbnail text.
void ProfileIcon::SetGameCharacterThumbnail(const std::string& icon) {
    if (icon.empty()) return;
    if (IsRemoteAddress(icon)) {
        ClearRemote();
        SetBackColor(defaultColor);
        LoadRemote(icon);
        return;
    }
    ClearRemote();
    EnableProfile(true);
    const Thumbnail thumbnail = ReadThumbnail(icon);
    // For any other kind the sprite and back colour stay as they were, though the downloaded
    // picture is already cleared.
    if (thumbnail.kind != Thumbnail::Kind::Character) return;
    const std::int32_t code = thumbnail.characterCode;
    if (SpriteResource* sprites = UiResources::Sprites()) {
        sprites->GetProfileThumbnailIcon(code, [image = imgProfile](engine::Sprite sprite) {
            if (image) image->sprite = std::move(sprite);
        });
    }
    // Sub characters share the default back colour; other codes get one looked up by code.
    if (CharacterHelper::IsSubCharacter(code)) {
        SetBackColor(defaultColor);
    } else if (ColorResource* colors = UiResources::Colors()) {
        SetBackColor(colors->GetCharacterColor(code));
    }
}

// An empty address leaves the picture as it is and sets just the back colour.
void ProfileIcon::SetSnsProfileThumbnail(const std::string& url) {
    if (!url.empty()) {
        if (IsRemoteAddress(url)) {
            LoadRemote(url);
        } else {
            ClearRemote();
            EnableProfile(true);
        }
    }
    SetBackColor(defaultColor);
}

// Null and BADGE_TYPE_NONE both mean no badge and hide the object.
void ProfileIcon::SetBadge(const proto::UserBadgeData* badge) {
    if (!imgBadge) return;
    if (!badge || badge->badgetype() == proto::BADGE_TYPE_NONE) {
        imgBadge->SetActive(false);
        return;
    }
    imgBadge->SetActive(true);
    if (TheBadgeSetter()) TheBadgeSetter()(*imgBadge, *badge);
}

void ProfileIcon::Start() {
    if (!btnIcon) return;
    // The handler is looked up at each click, so it can be assigned or cleared after Start. Tying
    // the subscription to lifetime() keeps the captured this from being used after the icon ends.
    btnIcon->onClick.Subscribe([this] {
        if (!onSelectProfileIcon) return;
        if (TheClickSound()) TheClickSound()();
        onSelectProfileIcon();
    }).AddTo(lifetime());
}

void ProfileIcon::OnDestroy() { ClearRemote(); }

void ProfileIcon::OnCopied(const engine::CopyMap& map) {
    imgProfileBack = Remap(map, imgProfileBack);
    imgProfile = Remap(map, imgProfile);
    imgRemoteProfile = Remap(map, imgRemoteProfile);
    imgOutline = Remap(map, imgOutline);
    imgBadge = Remap(map, imgBadge);
    btnIcon = Remap(map, btnIcon);
}

}  // namespace tavor
