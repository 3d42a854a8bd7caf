#pragma once
// The player's marker on the map: stands on the player's current stage and
// travels through the pipes in the next-chapter sequence.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"

namespace tavor {

class LobbyChapter;
class LobbyWorldMap;
class ProfileIcon;

class LobbyCharacter : public MonoBehaviourUI {
public:
    enum class AnimationType : std::int32_t { Idle = 0, In = 1, Out1 = 2, Out2 = 3 };

    // The hooks are optional.
    struct Services {
        // Roles first; the hooks start empty. The small loading indicator,
        // on while the thumbnails load.
        BusyIndicator& indicator;
        // The player's thumbnail (a character code as text, or an address).
        PlayerData& player;
        // Whether the "_Thumbnail" sprites are loaded.
        std::function<bool()> isThumbnailLoaded{};
    };

    LobbyWorldMap* worldMap = nullptr;
    LobbyChapter* chapter = nullptr;
    engine::Transform* body = nullptr;
    engine::Animation* anim = nullptr;
    ProfileIcon* profileIcon = nullptr;
    std::vector<engine::GameObject*> effects;
    engine::TweenScale* tweenScale = nullptr;
    engine::TweenPosition* tweenPos = nullptr;
    engine::Button* selectButton = nullptr;
    proto::CharacterCode _code = static_cast<proto::CharacterCode>(0);
    AnimationType _curAnimationType = AnimationType::Idle;

    engine::Task OnStart(LobbyWorldMap* map);
    void Show(bool show);
    bool IsShow() const;
    void SetStageAndPos(const SingleGameInfo::StageData* stageData);
    void SetCharacterPos();
    void PlayAnimation(AnimationType type, float speed = 1.0f);
    // "AN_WorldMap_Profile_Idle", "_In", "_Out_01", "_Out_02".
    std::string_view GetClip(AnimationType type) const;
    void RefreshCharacterImage();
    void ResetPosition();
    engine::Task WaitForThumbnailSpriteLoaded();

    LobbyChapter* Chapter() const { return chapter; }
    void SetChapter(LobbyChapter* value) { chapter = value; }

    void SetServices(Services services) { _services.emplace(std::move(services)); }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<Services> _services;
};

}  // namespace tavor
