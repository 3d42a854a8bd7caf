#pragma once
// What the versus game field reaches around it: the game server, the
// realtime link, the loading indicator, the tutorial engine, the popup
// stack, the music and the start sequence. Each member is a door that the
// owner of that part fills when the versus scene is assembled; an unset
// door answers as a client without that part would (no tutorial, no popup,
// no music, a bare count-down).
//
// Threading: main thread only. No door calls back into the field before it
// returns, except `showStart`, whose end action may run at once.
#include <functional>
#include <string>

#include "Multi.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/tasks/Lifetime.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalTable;
class LoadingIndicator;
class PuxBoardLink;
class PuxEffectManager;
class PuxSkillManager;
class PuxmGameHud;

// The kind of popup on top of the stack, as the back key tells them apart.
using VersusTopPopup = TopPopupKind;

// The network device as network recovery sees it.
enum class VersusDeviceStatus { None = 0, Available = 1, Unavailable = 2 };

struct PuxmGameFieldDoors {
    // The versus music (looping) and the versus and game effects (once).
    Sounds& sounds;
    // The back key: the top popup, closed with FORCE.
    Popups& popups;
    // Whether a tutorial runs (the back key, the gauges, the base attack);
    // the entry into the versus game reported (condition MultiIngameEnter).
    Tutorials& tutorials;
    // One-way sends and pushes; required.
    GameServerRequests* server = nullptr;
    // The connection and the login (the end signal waits for both); required.
    PuxBoardLink* link = nullptr;
    LoadingIndicator* indicator = nullptr;
    // The realtime socket is up (the start watchdog's retry offer).
    std::function<bool()> socketConnected{};
    // The network recovery's retry popup.
    std::function<void()> showRetryPopup{};
    // The player's own user number.
    std::function<std::int64_t()> myUserNo{};

    // ---- Tutorial engine ----
    // Presses the running tutorial's speech bubble; false when none shows.
    std::function<bool()> pressSpeechBubble{};

    // ---- The session ----
    // Takes the session's store-only end listener off (the field listens).
    std::function<void()> removeStoredEndListener{};
    // My result of the end signal (win count, achievements, review prompt,
    // analytics), with the opponent's when it came.
    std::function<void(const proto::MatchingEndInfo& mine, const proto::MatchingEndInfo* theirs, bool isWin)>
        onMyResult{};

    // Lays my board out for the match's map, before the board takes it.
    std::function<void(const MapInfo&)> sizeBoard{};

    // ---- Sequences ----
    // The ready and count-down sequence; `onDone` runs when it ends. Unset:
    // a bare count-down of `kBareCountDownSeconds`.
    std::function<void(std::function<void()> onDone)> showStart{};
    // In-game widgets at the start (top and bottom areas, finish, result).
    std::function<void()> initGameWidgets{};

    // ---- Versus play ----
    // The heads-up display and banners; unset: nothing shown.
    PuxmGameHud* hud = nullptr;
    // Shots and board effects; unset: shots land on game time, no effects.
    PuxEffectManager* effects = nullptr;
    // The skills' effects on my board and on the mini-map; required.
    PuxSkillManager* skills = nullptr;
    // The client table's character settings (the shot delays); unset: none.
    const GlobalTable* table = nullptr;

    // ---- Reconnect ----
    // The realtime facade's reconnect flags (they live for the run); unset:
    // neither is ever set.
    bool* goToLobbyScene = nullptr;
    bool* continueMultiGame = nullptr;
    // Switches to the lobby scene and clears `goToLobbyScene`; runs after the
    // versus scene may be gone, so it holds nothing of the scene.
    std::function<void()> goToLobby{};
    // Watches the network device: the status now, then each change.
    std::function<engine::Subscription(std::function<void(VersusDeviceStatus)>)> watchDeviceStatus{};
};

}  // namespace tavor
