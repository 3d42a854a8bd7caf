/*
 * Switches a profile picture between two images: imgProfile for local sprites and imgRemoteProfile
 * for pictures loaded by address. The setters turn imgProfile off when a remote picture is to
 * show, and clear the remote texture when a local sprite is. ResetUI brings a reused icon back to
 * its default look before new content is set.
 */
#include "world/lobby/ProfileIcon_World.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "ui/widgets/icons/CharacterHelper.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

bool ProfileIcon_World::IsRemotePicture(std::string_view text) { return IsFetchableImageUrl(text); }

void ProfileIcon_World::Start() {
    if (!btnIcon) return;
    // The handler is looked up at tap time, so SetClickHandler may be called before or after
    // Start, and again later.
    btnIcon->onClick.Subscribe([this] {
        if (onSelectProfileIcon) onSelectProfileIcon();
    }).AddTo(lifetime());
}

void ProfileIcon_World::EnableProfile(bool enable) {
    if (imgProfile) imgProfile->SetEnabled(enable);
}

void ProfileIcon_World::ClearRemote() {
    if (imgRemoteProfile) imgRemoteProfile->ClearTexture();
}

void ProfileIcon_World::LoadRemote(const std::string& url) {
    if (imgRemoteProfile) imgRemoteProfile->LoadTexture(url, {}, {});
}

void ProfileIcon_World::SetDefaultUI(bool bMyPlayer) {
    if (imgProfile) imgProfile->sprite = bMyPlayer ? myEmpty : otherEmpty;
    if (imgOutline) imgOutline->sprite = bMyPlayer ? myOutline : otherOutline;
}

void ProfileIcon_World::ResetUI(bool bMyPlayer) {
    // Drops the old click handler too, so SetClickHandler has to come after ResetUI.
    onSelectProfileIcon = nullptr;
    EnableProfile(true);
    SetDefaultUI(bMyPlayer);
    ClearRemote();
}

void ProfileIcon_World::SetEmpty() {
    EnableProfile(false);
    ClearRemote();
}

void ProfileIcon_World::SetGameCharacterThumbnail(const std::string& icon) {
    if (icon.empty()) return;
    if (IsRemotePicture(icon)) {
        EnableProfile(false);
        ClearRemote();
        LoadRemote(icon);
        return;
    }
    ClearRemote();
    EnableProfile(true);
    std::int32_t code = 0;
    const char* end = icon.data() + icon.size();
    const auto [ptr, ec] = std::from_chars(icon.data(), end, code);
    // The whole text must be a number: "1024" passes, while "12a" stops at the "a" and returns,
    // leaving sprite and tint as they were.
    if (ec != std::errc() || ptr != end) return;
    if (SpriteResource* sprites = UiResources::Sprites()) {
        // The sprite can arrive after the icon has been destroyed, hence the Ref and the null
        // check.
        sprites->GetProfileThumbnailIcon(code, [self = engine::Ref<ProfileIcon_World>(this)](engine::Sprite sprite) {
            if (ProfileIcon_World* icon = self.Get(); icon && icon->imgProfile) icon->imgProfile->sprite = std::move(sprite);
        });
    }
    if (!imgProfileBack) return;
    // The tint does not wait for the sprite. Sub characters take defaultColor instead of a colour
    // of their own.
    if (CharacterHelper::IsSubCharacter(code)) {
        imgProfileBack->color = defaultColor;
    } else if (ColorResource* colors = UiResources::Colors()) {
        imgProfileBack->color = colors->GetCharacterColor(code);
    }
}

void ProfileIcon_World::SetSnsProfileThumbnail(const std::string& url) {
    if (url.empty()) return;
    if (IsRemotePicture(url)) {
        EnableProfile(false);
        LoadRemote(url);
        return;
    }
    // Text that is not a remote address brings back imgProfile with the sprite it already holds.
    ClearRemote();
    EnableProfile(true);
}

void ProfileIcon_World::OnCopied(const engine::CopyMap& map) {
    imgProfileBack = Remap(map, imgProfileBack);
    imgProfile = Remap(map, imgProfile);
    imgOutline = Remap(map, imgOutline);
    imgRemoteProfile = Remap(map, imgRemoteProfile);
    btnIcon = Remap(map, btnIcon);
}

}  // namespace tavor
