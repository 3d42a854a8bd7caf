#pragma once
// A player's picture: a character thumbnail chosen by the player (the code
// as text) or a remote picture (an address), over a background tinted with
// the character's colour, with the player's badge and a click action.
//
// The badge icon belongs to the characters' screens; here it is an object
// shown or hidden, and `BadgeSetter` (when set) fills it with the badge.
//
// Threading: main thread only; remote pictures and sprites answer later.
#include <functional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "assets/images/RemoteRawImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class ProfileIcon : public MonoBehaviourUI {
public:
    static constexpr float RemoteSize = 100.0f;
    using BadgeSetter = std::function<void(engine::GameObject& badgeIcon, const proto::UserBadgeData& badge)>;
    static void SetBadgeSetter(BadgeSetter setter);

    // Whether a text names a remote picture (holds "http" or "https").
    static bool IsRemoteAddress(std::string_view text);

    void SetDefaultUI(bool bMyPlayer);
    void ResetUI(bool bMyPlayer);
    void SetEmpty();
    void SetGameCharacterThumbnail(const std::string& icon);
    void SetSnsProfileThumbnail(const std::string& url);
    void SetBadge(const proto::UserBadgeData* badge);
    void SetClickHandler(std::function<void()> callback) { onSelectProfileIcon = std::move(callback); }

    engine::Color defaultColor = engine::Color::white();
    engine::Ref<engine::Image> imgProfileBack;
    engine::Ref<engine::Image> imgProfile;
    engine::Ref<RemoteRawImage> imgRemoteProfile;
    engine::Sprite myEmpty;
    engine::Sprite otherEmpty;
    engine::Ref<engine::Image> imgOutline;
    engine::Sprite myOutline;
    engine::Sprite otherOutline;
    engine::Ref<engine::GameObject> imgBadge;
    engine::Ref<engine::Button> btnIcon;
    std::function<void()> onSelectProfileIcon;
    // The common click sound; unset: silent.
    static void SetClickSound(std::function<void()> sound);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void LoadRemote(const std::string& url);
    void ClearRemote();
    void EnableProfile(bool enable);
    void SetBackColor(engine::Color color);
};

}  // namespace tavor
