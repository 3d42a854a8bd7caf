/*
 * Runs the pause menu from opening to leaving the stage. OnShow takes the field and map, sets the
 * title and switches and pauses a single play; OnClose undoes the pause. The restart and main
 * buttons check the connection before they call their click methods. Both share GiveUpAndLeave,
 * which records the give-up, has the board send it and leaves the room before the follow-up runs:
 * ResetAndReady for a restart, a move to another screen for main. Callbacks hold a reference and a
 * weak flag instead of the bare menu, as they can outlive it.
 */
#include "popups/stage/pause/PopupPauseMenu.h"

#include <utility>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/sound/SoundKeys.h"
#include "assets/sound/SoundSettings.h"
#include "board/game/PuxGameBoard.h"
#include "stage/board/PuxsGameBoard.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

void ShowPausePart(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void ShowPauseButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// Fills the first {0} only and returns a text without one unchanged: "Stage {0}" with "12" becomes
// "Stage 12".
std::string ReplaceFirstArg(std::string format, const std::string& arg) {
    const auto at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, arg);
    return format;
}

}  // namespace

void PopupPauseMenu::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("server", server)
        .Need("leaveRoom", leaveRoom)
        .Need("stageName", stageName);
}

// Field, map and previous state are left out, as they belong to one showing. The alive flag is
// left out too, so the copy makes its own; a shared one would not expire with the original, and
// late answers rely on that expiry.
PopupPauseMenu::PopupPauseMenu(const PopupPauseMenu& other)
    : PopupBase(other),
      HookOwner(other),
      btnRestart(other.btnRestart),
      btnMain(other.btnMain),
      objRestartDisabled(other.objRestartDisabled),
      btnBgmOff(other.btnBgmOff),
      btnBgmOn(other.btnBgmOn),
      btnSfxOff(other.btnSfxOff),
      btnSfxOn(other.btnSfxOn),
      textStage(other.textStage),
      objDebugInfo(other.objDebugInfo),
      _services(other._services) {}

void PopupPauseMenu::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnRestart = Remap(map, btnRestart);
    btnMain = Remap(map, btnMain);
    objRestartDisabled = Remap(map, objRestartDisabled);
    btnBgmOff = Remap(map, btnBgmOff);
    btnBgmOn = Remap(map, btnBgmOn);
    btnSfxOff = Remap(map, btnSfxOff);
    btnSfxOn = Remap(map, btnSfxOn);
    textStage = Remap(map, textStage);
    objDebugInfo = Remap(map, objDebugInfo);
}

PopupManager* PopupPauseMenu::Stack() const {
    return _services && _services->stack ? _services->stack : PopupManager::Inst();
}

// True also means that the services and the play info are there, so callers use both without
// another test.
bool PopupPauseMenu::Single() const {
    return _services && _services->playInfo && _services->playInfo->gameMode.Value() == proto::GAME_MODE_SINGLE;
}

void PopupPauseMenu::PlayClick() {
    if (_services) _services->sounds.Effect(SoundKeyText(SOUND_COMMON::Click_1));
}

void PopupPauseMenu::SetButtonsEnabled(bool enabled) {
    for (const auto* button : {&btnRestart, &btnMain, &exitButton})
        if (engine::Button* b = button->Get()) b->interactable = enabled;
}

void PopupPauseMenu::OnAwake() {
    const engine::Ref<PopupPauseMenu> self(this);
    auto wire = [this](const engine::Ref<engine::Button>& button, std::function<void()> onClick) {
        if (engine::Button* b = button.Get()) b->onClick.Subscribe(std::move(onClick)).AddTo(lifetime());
    };
    wire(btnRestart, [self] {
        PopupPauseMenu* menu = self.Get();
        if (!menu || !menu->Connected()) return;
        // Off before the restart runs, so that a leave refused at once
        // leaves them on again.
        menu->SetButtonsEnabled(false);
        menu->OnClick_ReStart();
    });
    wire(btnMain, [self] {
        PopupPauseMenu* menu = self.Get();
        if (!menu || !menu->Connected()) return;
        // A false result means the bonus stage's branch was taken, so the buttons stay usable. The
        // reference is read again in case the click ended the menu.
        if (menu->OnClick_Main()) {
            if (PopupPauseMenu* still = self.Get()) still->SetButtonsEnabled(false);
        }
    });
    // The off button is the one seen while the music is off, so a click on it turns the music on.
    wire(btnBgmOff, [self] {
        if (self) self.Get()->OnClick_BGM(true);
    });
    wire(btnBgmOn, [self] {
        if (self) self.Get()->OnClick_BGM(false);
    });
    wire(btnSfxOff, [self] {
        if (self) self.Get()->OnClick_SFX(true);
    });
    wire(btnSfxOn, [self] {
        if (self) self.Get()->OnClick_SFX(false);
    });
}

void PopupPauseMenu::OnShow(const PopupParam& param) {
    ShowPausePart(objDebugInfo, false);
    const Args* args = ParamAs<Args>(param);
    _gameField = args ? args->GameField : engine::Ref<PuxsGameField>();
    _mapInfo = args ? args->MapInfo : nullptr;
    // An opener that passes no map gets the one of the current play.
    if (!_mapInfo && _services && _services->playInfo) _mapInfo = _services->playInfo->PuxMapData;

    const MapInfo* map = Map();
    const bool bonus = map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
    if (engine::Text* text = textStage.Get(); text && _services) {
        const Texts& texts = _services->texts;
        if (map && map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
            text->text = texts.RichText(MS_FILE_TYPE::Scene_Game_Single, "Single_HiddenStage", text->fontSize);
        } else if (bonus) {
            text->text = texts.RichText(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_Pause_Title", text->fontSize);
        } else {
            const std::string name = map && _services->stageName ? _services->stageName(*map) : std::string();
            text->text = ReplaceFirstArg(
                texts.RichText(MS_FILE_TYPE::Scene_Game_Single, "Single_Stage_Stop", text->fontSize), name);
        }
    }
    ShowPauseButton(btnBgmOn, SoundSettings::BGM::IsOn());
    ShowPauseButton(btnBgmOff, !SoundSettings::BGM::IsOn());
    ShowPauseButton(btnSfxOn, SoundSettings::Effect::IsOn());
    ShowPauseButton(btnSfxOff, !SoundSettings::Effect::IsOn());
    ShowPauseButton(btnRestart, !bonus);
    ShowPausePart(objRestartDisabled, bonus);
    SetButtonsEnabled(true);

    if (Single()) {
        _prevState = _services->playInfo->gameState.Value();
        _services->playInfo->SetGameState(GameState::Pause);
        // A play already in Pause would otherwise be put back into Pause on close and stay there.
        if (_prevState == GameState::Pause) _prevState = GameState::Play;
    }
}

void PopupPauseMenu::OnClose() {
    // A state set by other code while the menu was open is kept.
    if (Single() && _services->playInfo->gameState.Value() == GameState::Pause)
        _services->playInfo->SetGameState(_prevState);
}

void PopupPauseMenu::OnExitButtonClicked() {
    if (!Connected()) return;
    if (Single() && _services->server) {
        proto::GamePause pause;
        pause.set_ispause(false);
        _services->server->Send(pause);
    }
    PlayClick();
    Close(POPUP_RESULT_ID::EXIT);
}

void PopupPauseMenu::GiveUpAndLeave(std::function<void()> onLeft) {
    // Reached from a single play only: the services are installed.
    _services->playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_GIVEUP);
    const engine::Ref<PopupPauseMenu> self(this);
    std::weak_ptr<bool> alive = _alive;
    // Runs once the board is done with the game end, or at once without a board. It moves onLeft
    // onward, so it is good for one call. The indicator is held by the address of the object
    // itself, not through _services, which may be cleared before the answer comes.
    auto leave = [self, alive, leaveRoom = _services->leaveRoom, indicator = &_services->indicator,
                  onLeft = std::move(onLeft)]() mutable {
        if (!leaveRoom) return;
        leaveRoom([self, alive, indicator, onLeft = std::move(onLeft)](bool left) {
            // onLeft runs even if the menu is gone; a follow-up that needs the menu has to test
            // for it, as the restart does.
            if (left) {
                if (onLeft) onLeft();
                return;
            }
            // The play stays where it is: the player may try again.
            indicator->Hide();
            if (!alive.expired() && self) self.Get()->SetButtonsEnabled(true);
        });
    };
    PuxGameBoard* board = _gameField ? _gameField->GameBoard() : nullptr;
    if (board) {
        board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP, std::move(leave));
    } else {
        leave();
    }
}

void PopupPauseMenu::ResetAndReady() {
    // GameEnd below holds whether OnClose runs inside this call or later: inside, its restored
    // state is overwritten; later, it no longer finds Pause and changes nothing.
    Close(POPUP_RESULT_ID::EXIT);
    PuxsGameField* field = _gameField.Get();
    if (field) {
        if (auto* board = dynamic_cast<PuxsGameBoard*>(field->GameBoard())) board->ResetGameInfo();
    }
    _services->playInfo->SetGameState(GameState::GameEnd);
    if (field) field->OpenStageReadyPopup(_mapInfo);
}

void PopupPauseMenu::OnClick_ReStart() {
    if (Single()) {
        if (Connected()) {
            const engine::Ref<PopupPauseMenu> self(this);
            std::weak_ptr<bool> alive = _alive;
            GiveUpAndLeave([self, alive, sounds = &_services->sounds] {
                // The music stops even when the menu is gone; only the reset needs the menu.
                sounds->StopBgm();
                if (!alive.expired() && self) self.Get()->ResetAndReady();
            });
        } else {
            // Not connected: the stage is reset without a give-up or a room leave. The restart
            // button's handler tests the connection first, so this branch serves direct calls.
            ResetAndReady();
        }
    }
    PlayClick();
}

bool PopupPauseMenu::OnClick_Main() {
    PlayClick();
    const MapInfo* map = Map();
    if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) {
        if (PopupManager* stack = Stack())
            stack->Open(kPopupConfirmQuitBonusStage, PopupConfirmQuitBonusStageArgs{_gameField}, {}, true,
                        POPUP_DEPTH::DEFAULT);
        return false;
    }
    // Outside a single play nothing is given up, yet true still has the buttons disabled.
    if (!Single()) return true;
    const bool eventStage = map && map->IsEventStage();
    const bool eventWorld = map && map->IsEventWorld();
    // Works on copies, because the answer may come after the menu is gone. The event stage is
    // tested first, so a map that is both goes to the event stage's popup.
    GiveUpAndLeave([services = *_services, eventStage, eventWorld] {
        if (eventStage) {
            if (services.openEventStagePopup) services.openEventStagePopup(false);
        } else if (eventWorld) {
            if (services.loadLastWorld) services.loadLastWorld();
        } else {
            services.scenes.GoToLobby();
        }
    });
    _services->indicator.Show(eventStage ? INDICATOR_TYPE::MINI : INDICATOR_TYPE::FULL);
    return true;
}

void PopupPauseMenu::OnClick_BGM(bool on) {
    ShowPauseButton(btnBgmOn, on);
    ShowPauseButton(btnBgmOff, !on);
    PlayClick();
    SoundSettings::BGM::SetIsOn(on);
}

void PopupPauseMenu::OnClick_SFX(bool on) {
    ShowPauseButton(btnSfxOn, on);
    ShowPauseButton(btnSfxOff, !on);
    // Comes before SetIsOn, so the click is requested under the setting in force until now.
    PlayClick();
    SoundSettings::Effect::SetIsOn(on);
}

void PopupPauseMenu_EventWorld::OnShow(const PopupParam& param) {
    // The base stores the map that the next line reads.
    PopupPauseMenu::OnShow(param);
    if (setStarPieces && Map()) setStarPieces(*Map(), kStarPieceLocation);
}

}  // namespace tavor
