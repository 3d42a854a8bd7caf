#pragma once
// A profile picture on the world map's screens (the player's own or another
// player's), without a badge: a character thumbnail chosen by code, or a
// remote picture from a secure address, over a background tinted with the
// character's colour; a tap runs the click handler.
//
// Threading: main thread only; remote pictures and sprites answer later.
#include <functional>
#include <string>
#include <string_view>

#include "assets/images/RemoteRawImage.h"
#include "engine/animation/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class ProfileIcon_World : public MonoBehaviourUI {
public:
    using OnSelectProfileIcon = std::function<void()>;

    engine::Color defaultColor = engine::Color::white();
    engine::Image* imgProfileBack = nullptr;
    engine::Image* imgProfile = nullptr;
    engine::Image* imgOutline = nullptr;
    RemoteRawImage* imgRemoteProfile = nullptr;
    engine::Sprite myEmpty;
    engine::Sprite otherEmpty;
    engine::Sprite myOutline;
    engine::Sprite otherOutline;
    engine::Button* btnIcon = nullptr;
    OnSelectProfileIcon onSelectProfileIcon;

    // Only "https://" addresses count as remote pictures; any other text is
    // a character code or nothing.
    static bool IsRemotePicture(std::string_view text);

    void ResetUI(bool bMyPlayer);
    void SetEmpty();
    void SetDefaultUI(bool bMyPlayer);
    void SetGameCharacterThumbnail(const std::string& icon);
    void SetSnsProfileThumbnail(const std::string& url);
    void SetClickHandler(OnSelectProfileIcon callback) { onSelectProfileIcon = std::move(callback); }

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void EnableProfile(bool enable);
    void ClearRemote();
    void LoadRemote(const std::string& url);
};

}  // namespace tavor
