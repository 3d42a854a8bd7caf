#pragma once
// The tutorial controller of the versus lobby. Its scripted tutorial, the
// first versus match, plays without matchmaking: after its lines it builds
// the matchmaking answer itself (the player against a scripted opponent),
// asks the game server only for the practice map and hands the answer to
// the lobby's matching screen as if the matchmaking service had sent it.
// Other entries show a tip popup or their lines.
//
// A practice-map answer with an error or without a map shows the error box
// above the tutorial and ends the run there, uncleared: nothing is handed
// over, so no map of an earlier match plays.
//
// Main thread only, stepped by the runner once a frame.
#include <cstdint>
#include <functional>
#include <string>

#include "Multi.pb.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "foundation/RequiredHooks.h"
#include "tutorial/engine/PracticeMatch.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

class GlobalMyInfo;
class GlobalPlayInfo;
class PuxmMainScene;

// The practice match is the one on the play session: its opponent is the
// scripted one, and it is no friend battle.
bool IsPracticeMatch(const GlobalPlayInfo& play);

// The matchmaking answer of the practice match, without its map: key 0 the
// player (its versus team in slot order, empty slots left out), key 1 the
// scripted opponent named `opponentName`.
proto::UserMatchingRes BuildPracticeMatch(const GlobalMyInfo& me, const std::string& opponentName);

struct MultiLobbyTutorialDoors {
    // The player's data; required.
    const GlobalMyInfo* me = nullptr;
    // Asks for the practice map with the input blocker: `onMap` with the
    // map's bytes, or `onFailed` once the error box is up.
    std::function<void(const std::string& mapId, std::function<void(const std::string& mapData)> onMap,
                       std::function<void()> onFailed)>
        requestPracticeMap;
    // The name of a character (its glossary text).
    std::function<std::string(proto::CharacterCode code)> characterName;
    // Opens the tip popup of a tutorial id; `onClosed` once it has closed.
    std::function<void(const std::string& tutorialId, std::function<void()> onClosed)> openTutorialTip;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("me", me)
            .Need("requestPracticeMap", requestPracticeMap)
            .Need("characterName", characterName)
            .Need("openTutorialTip", openTutorialTip);
    }
};

class MultiLobbyTutorialController final : public TutorialBase, public HookOwner {
public:
    static constexpr std::int32_t kAutoMultiPlay = 40010;

    MultiLobbyTutorialController() = default;
    MultiLobbyTutorialController(const MultiLobbyTutorialController& other) : TutorialBase(other) {}

    engine::Ref<engine::Button> skipButton;
    engine::Ref<PuxmMainScene> mainScene;

    void SetDoors(MultiLobbyTutorialDoors doors) { _doors = std::move(doors); }
    std::string HookOwnerName() const override { return "MultiLobbyTutorialController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _doors.DeclareRequired(hooks); }

    void Init(engine::GameObject* gameHandler) override;
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;

    // The answer of the running practice match so far (tests and the host).
    const proto::UserMatchingRes& PracticeMatch() const { return _match; }

protected:
    void Awake() override;

private:
    void TutorialBasicRule(TutorialInfo& tutorialInfo);
    void HandOver();

    MultiLobbyTutorialDoors _doors;
    proto::UserMatchingRes _match;
    engine::Subscription _skipTap;
};

}  // namespace tavor
