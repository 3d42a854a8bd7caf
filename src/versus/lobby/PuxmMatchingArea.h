#pragma once
// The matching screen: the part of the versus lobby shown while the player
// waits for an opponent (and, in a friend battle, the part of the versus game
// scene shown while the battle is set up).
//
// `PuxmMatchingArea` shows the searching view, counts the searching time,
// listens for the server's `UserMatchingRes` while it is shown, stores both
// players and the stage map in the play session and plays the matched
// sequence (0.3 s, 0.1 s, 0.5 s and 2 s of game time), after which a random
// match switches to the versus game scene and a friend battle sends its
// ready signal. A response whose map does not read fails the match: the
// search ends, no earlier map is kept for it and an error box shows the code
// of an invalid response. After a re-login the screen reports its matching
// status again.
//
// `PuxmMatchingUserData` is one player's card (the player's own or the
// opponent's): main character, rank, attack-line icon, points, nickname,
// badge, profile picture and two assistant cards; a tap on the opponent's
// main character or assistants opens the character info.
//
// Both read the world through `Services` (set by the client assembly); the
// hooks they cannot work without are declared to the seam check.
//
// Threading and re-entrancy: main thread only. The push handler runs inside
// the game-server facade's pump; the matched sequence is a task of the
// screen, stopped with it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Multi.pb.h"
#include "User.pb.h"
#include "app/Error.h"
#include "app/play/UserData.h"
#include "app/root/GameServerRequests.h"
#include "app/scene/SceneType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

class GlobalMaster;
class GlobalPlayInfo;
class ProfileIcon;
class PuxGameCharacterCard;
class PuxmMainScene;

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The analytics "MATCHING" event's tag and play mode.
enum class MatchingTag : std::int32_t { MATCH = 0, CANCEL = 1, TIMEOVER = 2, TRANSACTION_ERROR = 3 };
enum class MultiPlayMode : std::int32_t { MULTI_FB = 0, MULTI_RB = 1 };

// What `PopupCharInfo` is opened with from a player card.
struct MatchingCharInfoArgs {
    bool isMain = false;
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
    std::int32_t characterCostumeType = 0;
    std::int32_t rank = 0;
    proto::GameMode GameMode = proto::GAME_MODE_MULTI;
    bool HideSelectButton = true;
    bool MatchCharacter = true;
    bool UseButtonEnable = false;
};

class PuxmMatchingUserData : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* PopupCharInfoName = "PopupCharInfo";

    // The player's own card as the player data holds it.
    struct PlayerCard {
        std::string nickname;
        std::int32_t mmrPoints = 0;
        std::string thumbnail;
        std::optional<proto::UserBadgeData> badge;  // the worn one
    };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // In the versus game scene the player's card shows the match's points.
        Scenes& scenes;
        GlobalPlayInfo* play = nullptr;
        // The versus stat rows (attack lines); null: the icon stays as it is.
        const GlobalMaster* master = nullptr;
        std::function<PlayerCard()> me{};
        // The side's first character as 3D model (Main controller for the
        // player, Match for the opponent), no costume, state NONE.
        std::function<void(MULTI_PLAYER_TYPE side, proto::CharacterCode code)> showModel{};
        // Opens `PopupCharInfo` dimmed at the default depth.
        std::function<void(const MatchingCharInfoArgs& args)> openCharInfo{};
        // A friend's picture address from the social service's friend cache
        // (the service linked); unset or none: the game thumbnail.
        std::function<std::optional<std::string>(FriendshipType type, const std::string& snsUserId)> snsPictureUrl{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("me", me)
                .Need("showModel", showModel)
                .Need("openCharInfo", openCharInfo);
        }
    };

    PuxmMatchingUserData() = default;
    PuxmMatchingUserData(const PuxmMatchingUserData&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* services() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PuxmMatchingUserData"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // Fills the card for a side (and switches it out of searching).
    virtual void SetUserData(MULTI_PLAYER_TYPE type);
    void SetSearching(bool isSearching);

    // Only an opponent's card opens the character info.
    void OpenPopupMainCharInfo();
    void OpenPopupCharInfo(int assistantIndex);

    // ---- Views ----
    std::vector<engine::Sprite> sprAtkLine;  // index = attack line - 1
    engine::Ref<engine::Image> imgAtkLine;
    engine::Ref<engine::GameObject> objProfile;
    engine::Ref<engine::GameObject> objSearching;
    engine::Ref<engine::GameObject> objBombBg;
    std::array<engine::Ref<engine::GameObject>, 2> objSubBg;
    engine::Ref<engine::GameObject> objGrade;
    engine::Ref<engine::Image> imgNeon;
    engine::Ref<engine::Text> nickname;
    engine::Ref<engine::Text> point;
    engine::Ref<engine::Text> grade;
    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::GameObject> goBadge;
    engine::Ref<engine::GameObject> badgeIcon;
    engine::Ref<engine::Button> btnClickCharacter;
    std::array<engine::Ref<PuxGameCharacterCard>, 2> subCharacterCard;
    MULTI_PLAYER_TYPE multiMainPlayerType = MULTI_PLAYER_TYPE::PLAYER;

    // The badge the card shows (none when its block is hidden).
    const std::optional<proto::UserBadgeData>& ShownBadge() const { return _shownBadge; }
    // The characters the card was last filled with (slot 0 the doctor).
    const std::vector<CharacterInfo>& Characters() const { return _characters; }

protected:
    void OnDestroy() override { _characterTap.Dispose(); }

private:
    void BindCharacterTap();
    void SetAssistantCard(std::size_t index, const CharacterInfo& character);
    void SetBadge(const proto::UserBadgeData* badge);
    void SetPicture(const UserData& user);

    std::optional<Services> _services;
    std::vector<CharacterInfo> _characters;
    std::optional<proto::UserBadgeData> _shownBadge;
    engine::Subscription _characterTap;
};

// A matchmaking answer into the play session: the card whose userNo is
// `myUserNo` becomes user 0, the other user 1, the map read from `mapData`
// the session's map with both users' virus counts. False, with nothing
// changed, when the map does not read.
bool ApplyMatchingCards(GlobalPlayInfo& play, std::span<const proto::MatchingInfo> cards, const std::string& mapData,
                        std::int64_t myUserNo);

class PuxmMatchingArea : public MonoBehaviourUI, public HookOwner {
public:
    // Seconds of game time of the matched sequence's steps.
    static constexpr double kFoundLightDelay = 0.3;
    static constexpr double kEnemyCardDelay = 0.1;
    static constexpr double kVsDelay = 0.5;
    static constexpr double kHandOffDelay = 2.0;

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The friend battle's indicator, hidden once the opponent is shown.
        BusyIndicator& indicator;
        // The player's card among the matched ones, and the location while
        // matching (not in a friend battle).
        PlayerData& player;
        // The versus game once matched; the world lobby when a friend
        // battle's map cannot be read.
        Scenes& scenes;
        // Flushed after each matching event.
        Analytics& analytics;
        // The error box of a match whose map cannot be read.
        Boxes& boxes;
        // The re-login flag, watched from the start (its current value first).
        FlagSink& relogin;
        // The matching screen waits while a tutorial runs.
        Tutorials& tutorials;
        // The push listener and the one-way signals.
        GameServerRequests* server = nullptr;
        GlobalPlayInfo* play = nullptr;
        std::function<void(MatchingTag tag, MultiPlayMode mode, float matchingTime, std::int32_t enemyMmrPoints)>
            trackMatching{};
        std::function<void(PuxCharacterManager::ControllerType controller, PuxCharacterManager::Location location)>
            placeCharacter{};
        // Files the facade's end-of-game handler unless one is filed.
        std::function<void()> listenMultiGameEnd{};
        // Leaves the room a match put the player in.
        std::function<void()> leaveRoom{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("server", server)
                .Need("play", play)
                .Need("trackMatching", trackMatching)
                .Need("placeCharacter", placeCharacter)
                .Need("listenMultiGameEnd", listenMultiGameEnd)
                .Need("leaveRoom", leaveRoom);
        }
    };

    PuxmMatchingArea() = default;
    PuxmMatchingArea(const PuxmMatchingArea&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmMatchingArea"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void ShowSearching(PuxmMainScene* scene);
    void ShowMatchingWait();
    void ShowMatching();
    // The `UserMatchingRes` push: its body as it came (nothing, or a body
    // that does not decode, is a null response).
    void OnMatchingRes(std::optional<GameServerRequests::Bytes> body);
    // A response built by the client itself (the versus tutorial).
    void OnMatchingRes(const proto::UserMatchingRes* message);

    bool IsMatchingComplete() const { return _isMatchingComplete; }
    // Stops the counter when it runs.
    float MatchingTime();
    bool IsCounting() const;
    bool IsSequenceRunning() const;

    // ---- Views ----
    engine::Ref<PuxmMainScene> mainScene;
    engine::Ref<PuxmMatchingUserData> me;
    engine::Ref<PuxmMatchingUserData> enemy;
    engine::Ref<engine::GameObject> animEnemyMatching;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::GameObject> objSearching;
    engine::Ref<engine::GameObject> objVs;
    std::function<void()> friendBattleMatchingRes_Callback;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnReloggedIn(bool reloggedIn);
    void StopMatchingTime();
    void StopSequence();
    // A response without a map that reads: the match fails.
    void FailMatch(MultiPlayMode mode);
    // The cards in arrival order and the map; false when the map does not read.
    bool ApplyResponse(std::span<const proto::MatchingInfo> cards, const std::string& mapData);
    engine::Task CoMatchingTime();
    engine::Task CoMatched();
    // The installed services' session and request API, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }
    GameServerRequests* Server() const { return _services ? _services->server : nullptr; }

    std::optional<Services> _services;
    engine::TaskHandle _matchingTimeDispose;
    engine::TaskHandle _sequence;
    engine::Subscription _disposeReloggedIn;
    std::optional<bool> _lastReloggedIn;
    GameServerRequests::SubscriptionId _matchingResListener = 0;
    engine::Subscription _cancelTap;
    bool _isMatchingComplete = false;
    float _matchingTime = 0.0f;
};

}  // namespace tavor
