#pragma once
// The versus board over the shared board controller: every change of my
// board that the rules engine records goes to the game server, in the order
// it was made, as the versus reports (MultiBoardReports.h); the server's
// snapshot request is answered with the whole board. The versus play has no
// move or time limit and no items: only the map's fixed pills apply.
//
// Threading: main thread only. The reports go out inside the base board's
// fixed step, the snapshot from the game-server facade's pump.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "assets/resources/ColorResource.h"
#include "board/game/PuxGameBoard.h"
#include "engine/tasks/Lifetime.h"
#include "roles/Sounds.h"
#include "rules/records/MultiBoardReports.h"

namespace tavor {

class PuxmGameField;
enum class VersusDeviceStatus;

class PuxmGameBoard : public PuxGameBoard {
public:
    struct Doors {
        // The versus game's sounds (a new line's), once.
        Sounds& sounds;
        // The skill manager's lowest breakable line (false, false) and its
        // count of pill cells, for `LastLinesSigC`; unset: the board's own
        // reading of its grid.
        std::function<MultiBoardLastLines()> lastLines{};
        // The player's location (MultiGamePlay at the start).
        std::function<void(proto::UserLocationCode)> setUserLocation{};

        // ---- New lines and skills ----
        // The block-down effect of a new line, the guide of the coming lines
        // and the line-colour change (the effect manager's); unset: none.
        std::function<void(engine::Vector3 position, float scale, engine::Color lineColor)> showBlockDownEffect{};
        std::function<void(engine::Vector3 position, float scale, bool isWin)> showBlockDownGuideEffect{};
        std::function<void(engine::Vector3 position, float scale)> showLineColorChange{};
        std::function<engine::Color(MultiAttackLine lines)> multiAttackLineColor{};
        // The skill manager's line-colour flag (set by an assistant skill).
        bool* isLineColorChange = nullptr;
        // My character's skill-shot delay in a slot (0 without a row).
        std::function<float(std::int32_t slot)> skillShotDelay{};
    };

    PuxmGameBoard();

    // The creation step: the doors, then the end-state listener.
    void SetDoors(Doors doors) {
        _doors.emplace(std::move(doors));
        ListenGameState();
    }
    std::string HookOwnerName() const override { return "PuxmGameBoard"; }

    void OnStart() override;
    // Only the map's fixed pills: no move limit, game time or items.
    void InitRule() override;
    void InitBalance() override {}

    // A skill's break also logs "versus: skill CODE broke N cells of my
    // board: x,y ..." (the cells as reported to the server).
    void SendUpdateBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                         const std::vector<proto::EdgeInfo>& brokeEdgeList,
                         const std::array<std::int32_t, kBoardColorCount>& removeVirusCount, std::int32_t comboCount,
                         const PuxUpdateBreak& result) override;
    void SendUpdateAddCell(const PuxUpdateAddCell& result) override;
    void SendUpdateDropCell(const PuxUpdateBase& result) override;
    void SendUpdateMoveCell(const PuxUpdateMoveBlock& result) override;
    void SendUpdateChangeBlockType(const PuxUpdateChangeBlock& result,
                                   const std::vector<proto::BlockInfo>& prevBlockInfoList) override;

    // ---- New lines and skills ----
    // Sends my activation of the slot's skill; nothing changes here until
    // the server answers.
    void ActiveSkill(std::int32_t slotType);
    // Lines into my board (the base's insertion), then unless they are the
    // automatic wall regeneration one block-down effect per line.
    void OnGameNewLineSig(const proto::GameNewLineSig& msg, bool isAutoRegen);
    void OnGameNewLineSig(const proto::GameNewLineSig& msg) override { OnGameNewLineSig(msg, false); }
    void OnGameNewLineGuideSig(bool isWin);
    // Where the effects of new lines start: the wall rows from the top row
    // down and the screen height of the first row that holds a piece.
    struct NewLineTop {
        std::int32_t wallRows = 0;
        float y = 0.0f;
    };
    NewLineTop FindNewLineTop() const;
    static constexpr float kLineEffectX = -74.0f;
    static constexpr float kGuideTopY = 378.0f;

    // The whole board for the server (`MultiGameClientBlockMapMsgC`).
    void SendSnapshot();
    // My board's last-lines values now.
    MultiBoardLastLines LastLines() const;
    // Every piece view in use shown or hidden (hidden until play begins).
    void ShowAllPieces();
    void HideAllPieces();
    // The main grid as text, one line per row from the top row down, one
    // token per cell: "." for an empty cell, else "<kind><colour>" with kind
    // V (virus), P (pill) or the block type's number and colour the cell's
    // colour number. The mini-map's text of the same board reads the same.
    std::string CellText() const;

    // ---- End, disconnect and continue (PuxmGameBoardEnd.cpp) ----
    // The field the board plays in: its HUD, play panel, mini-map and the
    // reconnect doors. Unset: no banners and no continue.
    engine::Ref<PuxmGameField> gameField;
    // The end banners and, on None, the reconnect outcome (distinct states).
    // Registered before the field's state listeners (they come with its
    // start), so that a state the field sets in turn does not hide this one.
    void ListenGameState();
    // From the start step: Pause while the device is down, Play again after.
    void ListenDeviceStatus();
    void ShowFinish();
    void ShowTimeOver();
    void ShowOutGame(const std::string& message);
    void ShowOutGame(int msFileType, const std::string& label);
    // The match is lost to the connection: state None, the Disconnected
    // banner and the lobby 3 s later (once per board).
    void NetworkError_GoToLobby();
    // The server's copy of both boards (`MultiGameContinueRes1_2` as it came
    // off the wire); a reply with an error, an unreadable map or unreadable
    // cards changes nothing and the match goes to the lobby.
    void ContinueGameSetting(std::span<const std::uint8_t> body);
    // Empties every cell and the rules engine's block lists.
    void RemoveMapBoard();
    // Takes the pills that are not landed (moving, dragged, landing) off
    // the board; a landed pill and the launcher's pill stay.
    void ClearDropCellPill();
    // The base step; then the pills of a continued board, whose views that
    // step made as landed, lose their continue mark.
    void BoardStep() override;
    static constexpr float kLobbyWaitSeconds = 3.0f;
    static constexpr float kContinueAutoBreakSeconds = 0.5f;

private:
    void LogSkillBreak(const std::vector<proto::BlockInfo>& brokeBlockList, std::int32_t skillCode);
    PuxmGameField* Field() const;
    void OnGameStateForEnd(GameState state);
    void ReconnectOutcome();
    void LostMatchToLobby();
    void OnDeviceStatus(VersusDeviceStatus status);
    engine::Subscription _endStateListener;
    engine::Subscription _deviceStatusListener;
    bool _lobbyTaskStarted = false;
    BlockList _continuePills;

    void SendReport(const google::protobuf::Message& message);

    std::optional<Doors> _doors;
    MultiBoardReporter _reporter;
};

}  // namespace tavor
