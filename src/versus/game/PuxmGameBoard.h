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
#include <string>

#include "assets/resources/ColorResource.h"
#include "board/game/PuxGameBoard.h"
#include "rules/records/MultiBoardReports.h"

namespace tavor {

class PuxmGameBoard : public PuxGameBoard {
public:
    struct Doors {
        // The skill manager's lowest breakable line (false, false) and its
        // count of pill cells, for `LastLinesSigC`; unset: the board's own
        // reading of its grid.
        std::function<MultiBoardLastLines()> lastLines;
        // The player's location (MultiGamePlay at the start).
        std::function<void(proto::UserLocationCode)> setUserLocation;

        // ---- New lines and skills ----
        // The block-down effect of a new line, the guide of the coming lines
        // and the line-colour change (the effect manager's); unset: none.
        std::function<void(engine::Vector3 position, float scale, engine::Color lineColor)> showBlockDownEffect;
        std::function<void(engine::Vector3 position, float scale, bool isWin)> showBlockDownGuideEffect;
        std::function<void(engine::Vector3 position, float scale)> showLineColorChange;
        std::function<engine::Color(MultiAttackLine lines)> multiAttackLineColor;
        // The skill manager's line-colour flag (set by an assistant skill).
        bool* isLineColorChange = nullptr;
        // My character's skill-shot delay in a slot (0 without a row).
        std::function<float(std::int32_t slot)> skillShotDelay;
        std::function<void(SOUND_GAME_PUXM)> playVersusSound;
    };

    PuxmGameBoard();

    void SetDoors(Doors doors) { _doors = std::move(doors); }
    std::string HookOwnerName() const override { return "PuxmGameBoard"; }

    void OnStart() override;
    // Only the map's fixed pills: no move limit, game time or items.
    void InitRule() override;
    void InitBalance() override {}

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

private:
    void SendReport(const google::protobuf::Message& message);

    Doors _doors;
    MultiBoardReporter _reporter;
};

}  // namespace tavor
