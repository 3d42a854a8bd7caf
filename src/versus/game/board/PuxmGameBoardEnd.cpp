// The versus board at the end of a match and around a lost connection: the
// end states become banners; after a re-login the board either asks the
// server to continue and rebuilds both boards from its copy, or shows the
// disconnection and returns to the lobby.
#include <optional>
#include <utility>
#include <vector>

#include "app/Error.h"
#include "app/root/GlobalIndicator.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "proto/messages/MessageConventions.h"
#include "proto/messages/MultiMessages.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/map/MapInfoParser.h"
#include "rules/model/PuxGameBlock.h"
#include "skills/manager/PuxSkillManager.h"
#include "stage/hud/PuxPanelPlay.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmGameHud.h"

namespace tavor {

namespace {

using MOVE_TYPE = PuxGameBlockState::MOVE_TYPE;

// Runs on the app-wide runner: the scene switch happens while the versus
// scene is being left, so it holds nothing of the scene.
engine::Task CoNetworkError_GoToLobby(float waitTime, std::function<void()> goToLobby) {
    // The callback is a by-value parameter, so the task keeps its own copy through the wait and
    // does not need the board or the field afterwards.
    co_await engine::WaitForSeconds(waitTime);
    if (goToLobby) goToLobby();
}

// The span only views `bytes`, so the string must outlive the parse. `ContinueGameSetting` tests
// the result for null to find an unreadable map.
std::shared_ptr<MapInfo> ReadMap(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
}

std::string DisconnectedText() { return Error(ErrorCode::DISCONNECTED).Message(); }

}  // namespace

PuxmGameField* PuxmGameBoard::Field() const { return gameField.Get(); }

// ---- The end states -------------------------------------------------------------------------

void PuxmGameBoard::ListenGameState() {
    // Without play info there is no state to subscribe to, so the services must be in place before
    // `SetDoors` calls this.
    if (!Services().playInfo) return;
    _endStateListener =
        PlayInfo().gameState.Subscribe([this](const GameState& state) { OnGameStateForEnd(state); });
}

void PuxmGameBoard::OnGameStateForEnd(GameState state) {
    switch (state) {
        // None doubles as the signal that a reconnect has been decided; the field's flags then say
        // which way it went.
        case GameState::None:
            ReconnectOutcome();
            break;
        case GameState::Finish:
            ShowFinish();
            break;
        case GameState::TimesUp:
            ShowTimeOver();
            break;
        case GameState::OutEnemy:
            // The clock is stopped before the banner in both states where one side has dropped
            // out.
            StopPlayTime();
            ShowOutGame(ms_file_id::Scene_Game_Multi, "Out_Enemy");
            break;
        case GameState::NetworkError_Lose:
            StopPlayTime();
            ShowOutGame(DisconnectedText());
            break;
        default:
            break;
    }
}

void PuxmGameBoard::ShowFinish() {
    PuxmGameField* field = Field();
    if (!field) return;
    if (engine::GameObject* dimmed = field->objGameEndDimmed.Get()) dimmed->SetActive(true);
    PuxmGameHud* hud = field->Doors().hud;
    if (hud) hud->HideRegenArrows();
    if (PuxPanelPlay* panel = field->panelPlay.Get()) panel->ShowFinishLine(false);
    if (hud) hud->ShowFinish();
}

void PuxmGameBoard::ShowTimeOver() {
    PuxmGameField* field = Field();
    // The field and its HUD are both optional; without either the state changes with no banner.
    if (PuxmGameHud* hud = field ? field->Doors().hud : nullptr) hud->ShowTimesUp();
}

void PuxmGameBoard::ShowOutGame(const std::string& message) {
    PuxmGameField* field = Field();
    if (PuxmGameHud* hud = field ? field->Doors().hud : nullptr) hud->ShowOutGame(message);
}

void PuxmGameBoard::ShowOutGame(int msFileType, const std::string& label) {
    ITextLookup* lookup = Error::TextLookup();
    // Without a text lookup the label itself is shown, for example "Out_Enemy".
    ShowOutGame(lookup ? lookup->GetText(msFileType, label) : label);
}

// ---- Lost connection ------------------------------------------------------------------------

void PuxmGameBoard::ReconnectOutcome() {
    // The two flags are shared with the field's owner through pointers, and either pointer may be
    // null. The lobby flag is tested first, so it wins if both are set. With neither set, state
    // None has no effect here.
    PuxmGameField* field = Field();
    if (!field) return;
    const PuxmGameFieldDoors& doors = field->Doors();
    if (doors.goToLobbyScene && *doors.goToLobbyScene) {
        LostMatchToLobby();
        return;
    }
    if (!doors.continueMultiGame || !*doors.continueMultiGame) return;
    // Whatever the rules engine has recorded but not yet handled is dropped, since the server's
    // copy is about to replace the board.
    gameLogic.UpdateResult().Clear();
    const std::int32_t status = PlayInfo().multiMatchingStatus;
    // -1 is what `ContinueGameSetting` leaves behind after a successful continue, so a second lost
    // connection in the same match asks to continue again. These two values mean the match has
    // begun; any other status is sent back to the server as it stands.
    if (status == -1 || status == proto::MATCHING_STATUS_GAME_START) {
        ClearDropCellPill();
        SendReport(proto::MultiGameContinueReq1_2());
        return;
    }
    // Still matching: the handshake goes on with the server's signals.
    proto::MultiGameMatchingStatusSigC sig;
    sig.set_matchingstatus(static_cast<proto::MatchingStatus>(status));
    SendReport(sig);
}

void PuxmGameBoard::LostMatchToLobby() {
    // Set before anything else runs, so a call that comes in again through a state change, or a
    // later one, returns here.
    if (_lobbyTaskStarted) return;
    _lobbyTaskStarted = true;
    StopPlayTime();
    ShowOutGame(DisconnectedText());
    PuxmGameField* field = Field();
    // Taken from the field now, because the field may be gone when the wait ends.
    std::function<void()> goToLobby = field ? field->Doors().goToLobby : nullptr;
    engine::Engine::Instance().tasks().Start(CoNetworkError_GoToLobby(kLobbyWaitSeconds, std::move(goToLobby)),
                                             nullptr);
}

void PuxmGameBoard::NetworkError_GoToLobby() {
    PuxmGameField* field = Field();
    LoadingIndicator* indicator = field ? field->Doors().indicator : nullptr;
    if (indicator && indicator->IsShow()) indicator->Hide();
    // State None runs the lobby path through the state listener; the guard
    // in LostMatchToLobby keeps it to one banner and one scene switch.
    PlayInfo().SetGameState(GameState::None);
    // Called directly as well, because the listener may not get there: the state may already be
    // None, which notifies nobody, or the lobby flag may be unset.
    LostMatchToLobby();
}

void PuxmGameBoard::ListenDeviceStatus() {
    PuxmGameField* field = Field();
    // The door is optional; without it the board never pauses for the device.
    if (!field || !field->Doors().watchDeviceStatus) return;
    _deviceStatusListener =
        field->Doors().watchDeviceStatus([this](VersusDeviceStatus status) { OnDeviceStatus(status); });
}

void PuxmGameBoard::OnDeviceStatus(VersusDeviceStatus status) {
    if (!Services().playInfo) return;
    // Only between play and its pause: an end state, a continue under way,
    // the count-down or a skill keep their state.
    const GameState state = State();
    // For example, Unavailable during Play pauses the board, and the next Available returns it to
    // Play. Available during Finish matches neither branch and is ignored.
    if (status == VersusDeviceStatus::Unavailable && state == GameState::Play) {
        PlayInfo().SetGameState(GameState::Pause);
    } else if (status == VersusDeviceStatus::Available && state == GameState::Pause) {
        PuxmGameField* field = Field();
        // A pause from before the start sequence is left alone, so a returning device cannot start
        // the match early.
        if (field && field->IsGameStart()) PlayInfo().SetGameState(GameState::Play);
    }
}

// ---- Continue -------------------------------------------------------------------------------

void PuxmGameBoard::ClearDropCellPill() {
    // Two lists describe the same pieces: the views here and the rules engine's blocks. A pill
    // must leave both, or one side would go on handling a piece the other no longer has.
    std::vector<BlockObjRef>& views = ListUseBlock();
    BlockList& blocks = gameLogic.ListUseBlock();
    // Walked from the end, so that taking out an entry does not shift the ones still to be
    // visited.
    for (std::size_t i = views.size(); i-- > 0;) {
        PuxGameBaseObj* view = views[i].Get();
        if (!view || !view->Block()) continue;
        // A copy of the shared pointer, which keeps the block alive while its entry is erased from
        // the rules list.
        const std::shared_ptr<PuxGameBlock> block = view->Block();
        if (!block->IsPill()) continue;
        const MOVE_TYPE move = block->blockState.MoveType();
        // STOP is a landed pill and SPAWN the launcher's; a pill in any other move state is taken
        // off.
        if (move == MOVE_TYPE::STOP || move == MOVE_TYPE::SPAWN) continue;
        for (std::size_t j = blocks.size(); j-- > 0;) {
            // Matched by ID, and the search ends at the first hit, so at most one entry goes for
            // each view.
            if (blocks[j] && blocks[j]->ID == block->ID) {
                blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
        Park(*view);
        ForceToReturnUseBlock(*view);
    }
}

void PuxmGameBoard::RemoveMapBoard() {
    // During a continue this runs before `GameMapLoader`, so the cell types come from the map the
    // board was using until now.
    const std::shared_ptr<MapInfo>& map = gameLogic.MapData();
    const std::int32_t width = gameLogic.Width();
    const std::int32_t height = gameLogic.Height();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            proto::BlockType type = proto::BLOCK_TYPE_NONE;
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            // `startMap` is indexed by column, then row, and both sizes are checked. On a board 9
            // wide with a map of 8 columns, x = 8 falls outside and its cells are emptied as
            // BLOCK_TYPE_NONE.
            if (map && ux < map->startMap.size() && uy < map->startMap[ux].size())
                type = map->startMap[ux][uy].blockType;
            gameLogic.EmptyCellData(type, Point(x, y));
        }
    }
    // Emptying the cells is not relied on to empty these lists; a block left in one would be
    // handled without a place on the grid.
    gameLogic.ListBlock().clear();
    gameLogic.ListUseBlock().clear();
    gameLogic.ListMovableBlock().clear();
    gameLogic.ListDust().clear();
}

void PuxmGameBoard::BoardStep() {
    PuxGameBoard::BoardStep();
    // The marks last through any number of steps while the board waits for the continue. The first
    // step in another state clears them, and only after the base step has used them to make the
    // views.
    if (_continuePills.empty() || State() == GameState::WaitMultiContinuePlay) return;
    // No null test is needed: `ContinueGameSetting` puts only non-null pills in this list.
    for (const BlockPtr& block : _continuePills) block->isContinueGamePillBlock = false;
    _continuePills.clear();
}

void PuxmGameBoard::ContinueGameSetting(std::span<const std::uint8_t> body) {
    PuxmGameField* field = Field();
    // Everything is read before anything changes.
    const std::optional<proto::MultiGameContinueRes1_2> msg = ParseMessage<proto::MultiGameContinueRes1_2>(body);
    std::optional<std::vector<proto::MatchingInfo>> cards;
    std::shared_ptr<MapInfo> myMap;
    std::shared_ptr<MapInfo> opponentMap;
    if (msg) {
        // The cards are read from the raw body and not from `msg`, to keep the order in which they
        // arrived.
        cards = MatchingCardsInArrivalOrder(body, kContinueResCardsField);
        myMap = ReadMap(msg->mymapdata());
        opponentMap = ReadMap(msg->opponentmapdata());
    }
    // The reply's error is not consulted: a readable own map is the server's
    // copy of the match. Without one the board cannot go on, so the match
    // ends as a lost connection does; an unreadable opponent map only
    // leaves the mini-map as it was.
    if (!msg || !cards || !myMap) {
        // Names the first part that failed, in the order of the test above.
        CLog::WRN("versus board: the continue reply is unusable (",
                  !msg ? "not a message" : !cards ? "its player cards" : "my map", "); the match goes to the lobby");
        // Taken back before the lobby path, so that a later None state does not ask to continue
        // again.
        if (field && field->Doors().continueMultiGame) *field->Doors().continueMultiGame = false;
        LostMatchToLobby();
        return;
    }
    if (msg->error() != proto::NONE)
        CLog::WRN("versus board: the continue reply carries error ", static_cast<int>(msg->error()),
                  "; its boards are taken");
    if (!opponentMap) CLog::WRN("versus board: the continue reply's opponent map is unreadable; the mini-map stays");

    // The order matters from here: drops off, views returned, cells and lists emptied, then the
    // new map loaded. Loading before `RemoveMapBoard` would have the new blocks cleared from the
    // lists again.
    gameLogic.EnableBlockDrop = false;
    ClearAllObj(false);
    RemoveMapBoard();
    if (PuxGameCellArea* area = cellArea.Get()) area->Init();
    gameLogic.GameMapLoader(myMap);
    // Marked straight after loading, before a board step can make views for these pills.
    for (const BlockPtr& block : gameLogic.ListUseBlock())
        if (block && block->IsPill()) block->isContinueGamePillBlock = true;

    // `opponentMap` may be null here, so the field has to accept a continue without one.
    if (field) field->MultiGameContinue(*cards, opponentMap);
    // `OnGameStateForEnd` has no case for this state, so no banner appears, and `BoardStep` keeps
    // the pill marks while it lasts.
    PlayInfo().SetGameState(GameState::WaitMultiContinuePlay);
    // The mark stays until the next step has made the pills' views (as
    // landed); BoardStep clears it then.
    _continuePills.clear();
    for (const BlockPtr& block : gameLogic.ListUseBlock()) {
        if (!block || !block->IsPill()) continue;
        // Each pill gets 0.5 s on its auto-break timer, and the list remembers exactly the pills
        // whose mark must be removed later.
        block->SetAutoBreakCheckTimer(kContinueAutoBreakSeconds);
        _continuePills.push_back(block);
    }
    // The request has been answered; left set, the next None state would send it again.
    if (field && field->Doors().continueMultiGame) *field->Doors().continueMultiGame = false;
    SendReport(proto::MultiGameContinueSkillSigC());
    // Puts the status back to the value for which `ReconnectOutcome` sends a continue request
    // instead of resuming the matching handshake.
    PlayInfo().multiMatchingStatus = -1;
    // Without a field the board itself is already rebuilt and answered for; only the display and
    // the start steps below are left out.
    if (!field) return;

    PuxmGameHud* hud = field->Doors().hud;
    // A match that had already started skips this block, so its start steps do not run a second
    // time.
    if (!field->IsGameStart()) {
        // Lost before the start sequence: the match starts here.
        field->InitGameStart();
        if (hud) {
            const PuxSkillManager* skills = field->Doors().skills;
            // The skill manager's reading is preferred; without one the board's own `LastLines`
            // supplies the row.
            hud->SetEnemyCondition(skills ? skills->FindLowerMostLine(false, false) : LastLines().line);
        }
        if (PuxPanelPlay* panel = field->panelPlay.Get()) {
            panel->gameObject().SetActive(true);
            panel->OnGameReady(*field);
        }
        if (hud) hud->RegenInfoInit();
        // Pills are allowed to spawn only after the field, HUD and panel have been prepared.
        SetAllowedSpawnOfPill();
    }
    const CellGrid& grid = gameLogic.MainCellData;
    // Only column 0 is looked at, from y = 0 up, and the first wall block found sets the arrows:
    // walls in rows 9 and 10 give row 9. The width test keeps `At(0, y)` from being read on a grid
    // without columns. With no wall in that column the arrows are not refreshed.
    for (std::int32_t y = 0; y < grid.Height() && grid.Width() > 0; ++y) {
        const BlockPtr& block = grid.At(0, y).block;
        if (block && block->Type() == proto::BLOCK_TYPE_GIMMICK_WALL) {
            if (hud) hud->RegenArrowRefresh(y);
            break;
        }
    }
}

}  // namespace tavor
