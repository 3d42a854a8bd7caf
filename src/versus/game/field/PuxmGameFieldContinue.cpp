// The field's side of a lost connection: the continue reply goes to the
// board, the players' cards and the opponent's board are taken again, the
// opponent's drop-out shows on the mini-map, and a match that the server no
// longer holds is taken to the lobby once it reaches play.
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "foundation/logging/CLog.h"
#include "proto/messages/MultiMessages.h"
#include "stage/hud/PuxPanelPlay.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmGameHud.h"

namespace tavor {

void PuxmGameField::AddContinueListeners() {
    GlobalPlayInfo* info = PlayInfo();
    if (info && _reconnectToLobbyDispose.IsDisposed()) {
        _reconnectToLobbyDispose =
            info->gameState.Subscribe([this](const GameState& state) { OnReconnectToLobbyState(state); });
    }
    GameServerRequests* server = Doors().server;
    if (!server) return;
    // The reply is read off the wire: its cards in the order they came.
    _listeners.push_back(server->Subscribe(proto::MultiGameContinueRes1_2::descriptor()->full_name(),
                                           [alive = engine::Ref<PuxmGameField>(this)](GameServerRequests::Bytes body) {
                                               PuxmGameField* self = alive.Get();
                                               PuxmGameBoard* board = self ? self->puxmGameBoard() : nullptr;
                                               if (board) board->ContinueGameSetting(body);
                                           }));
    _listeners.push_back(server->Subscribe<proto::MultiGameUserDisconnectSigS>(
        [alive = engine::Ref<PuxmGameField>(this)](const proto::MultiGameUserDisconnectSigS& msg) {
            if (PuxmGameField* self = alive.Get()) self->OnMultiGameUserDisconnect(msg);
        }));
}

void PuxmGameField::OnReconnectToLobbyState(GameState state) {
    const bool toLobby = Doors().goToLobbyScene && *Doors().goToLobbyScene;
    if (!toLobby) return;
    // Lost before the start sequence: the match starts without the server's
    // signal, so that it reaches play and ends there.
    PuxPanelPlay* panel = panelPlay.Get();
    if (panel && !panel->gameObject().activeSelf()) OnGameStart(nullptr);
    if (state == GameState::Play) {
        if (PuxmGameBoard* board = puxmGameBoard()) board->NetworkError_GoToLobby();
    }
}

void PuxmGameField::MultiGameContinue(std::span<const proto::MatchingInfo> cards,
                                      std::shared_ptr<const MapInfo> opponentMap) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    const MatchingSides sides = AssignMatchingCards(cards, Doors().myUserNo ? Doors().myUserNo() : 0);
    if (sides.mine) {
        info->User[0].ClearCharacterSlotsFrom(static_cast<std::size_t>(sides.mine->characterdata_size()));
        info->SetUserMatchingInfoData(0, *sides.mine);
    }
    if (sides.opponent) {
        info->User[1].ClearCharacterSlotsFrom(static_cast<std::size_t>(sides.opponent->characterdata_size()));
        info->SetUserMatchingInfoData(1, *sides.opponent);
    }
    if (PuxmGameHud* hud = Doors().hud) {
        hud->InitCharacterModel();
        const std::vector<proto::CharacterCode> mains = info->GetMainCharacter_FromMulti(0);
        if (!mains.empty()) hud->SetSkillButton(mains.front());
    }
    if (PuxmGameBoardMiniMap* mini = enemyGameBoard.Get(); mini && opponentMap) mini->OnGameReady(std::move(opponentMap));
}

void PuxmGameField::OnMultiGameUserDisconnect(const proto::MultiGameUserDisconnectSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->GetUserIndex(msg.userno()) != 1) return;
    PuxmGameBoardMiniMap* mini = enemyGameBoard.Get();
    if (!mini || !mini->gameObject().activeInHierarchy()) return;
    CLog::DSC("versus field: the opponent dropped out");
    mini->ShowDisconnectEnemy(true);
}

}  // namespace tavor
