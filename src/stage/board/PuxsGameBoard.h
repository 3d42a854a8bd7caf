#pragma once
// The board of the single-player stage over the shared board controller.
// Its hooks report broken and changed blocks to the game server
// (`GameBreakBlockSig`), run the main character's skill between one
// `GameSkillSig` START and one END, count broken targets for the missions
// with a trail to the mission icon, turn the mushroom helper into skill
// points, drive the regeneration-line scheduler, regenerate a bonus-stage
// board once its viruses are gone, reset for a retry, and open the pause
// menu when the connection drops or the app is paused.
//
// Skill: a use that the skill door cannot run (a main character without an
// active skill) ends at once: the state goes back to Play and END is sent,
// so the board never rests in Skill.
//
// Threading: main thread only. The hooks run inside the base board's fixed
// step; trail arrivals, the skill's end, the disconnect and app-pause
// listeners run from the engine's per-frame processing or the game-server
// facade's pump. Everything the board hands out ends with it.
#include <cstdint>
#include <optional>
#include <string>

#include "Single.pb.h"
#include "board/game/PuxGameBoard.h"
#include "engine/tasks/Lifetime.h"
#include "stage/board/PuxsBoardDoors.h"

namespace tavor {

class PuxsGameBoard : public PuxGameBoard {
public:
    static constexpr float kHelperTrailWait = 0.3f;
    static constexpr float kHelperTrailTravel = 0.8f;
    static constexpr float kMissionTrailWait = 0.3f;
    static constexpr float kMissionTrailTravel = 0.5f;
    static constexpr float kMissionEventLife = 0.8f;
    static constexpr double kRegenStartWait = 0.8;
    static constexpr double kShellPollSeconds = 0.1;
    static constexpr double kRegenAfterBreakWait = 0.75;

    // The look of a mission trail: its type, its sprite (empty: the type's
    // own) and whether it starts at the big coin's centre.
    struct MissionTrail {
        std::int32_t type = 0;
        engine::Sprite sprite;
        bool fromBigCoinCentre = false;
    };

    // The doors; an active board listens for disconnects through the new ones.
    void SetDoors(PuxsBoardDoors doors);
    const PuxsBoardDoors& Doors() const { return _doors; }
    std::string HookOwnerName() const override { return "PuxsGameBoard"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- Hooks of the base board ----
    void OnStart() override;
    // The piece pools are filled for the stage before its play begins.
    void OnGameReady(std::shared_ptr<MapInfo> mapData) override;
    void OnGameNewLineSig(const proto::GameNewLineSig& msg) override;
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override;
    void OnEventLaunch(PuxGameBaseObj& obj) override;
    void AutoSkillCheck() override;
    void SendUpdateBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                         const std::vector<proto::EdgeInfo>& brokeEdgeList,
                         const std::array<std::int32_t, kBoardColorCount>& removeVirusCount, std::int32_t comboCount,
                         const PuxUpdateBreak& result) override;
    void SendUpdateMoveCell(const PuxUpdateMoveBlock& result) override;
    void SendUpdateMoveEdge(const PuxUpdateMoveEdge& result) override;
    void SendUpdateChangeBlockType(const PuxUpdateChangeBlock& result,
                                   const std::vector<proto::BlockInfo>& prevBlockInfoList) override;
    void OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void OnBreakPiece(proto::BlockType blockType, proto::ColorType colorType) override;
    void OnBreakEnd(const PuxUpdateBreak::Data& data) override;
    void OnDestroyBlock(const PuxUpdateDestroy& destroyData, PuxGameBaseObj& obj) override;
    PuxGameBaseObj* OnChangeBlockTo(PuxGameBaseObj& gameBlockObj, proto::BlockType blockType,
                                    const MapInfo::BlockStatusInfo& topStatus, proto::ColorType color, std::int32_t hp,
                                    proto::BlockType toType) override;
    void OnChangeEnd(const PuxUpdateChangeBlock& result) override;
    // A tap during ActiveItem goes to the open item popup; others to the
    // base (a waiting skill).
    bool IsActiveItemPick() const override;
    void OnTargetPicked(PuxGameBaseObj* piece, Point cell) override;

    // ---- Stage operations ----
    // Board and display back to the start of the stage for a new try.
    void ResetGameInfo();
    // The session agent's disconnect listener, and the app's pause.
    void OnDisconnect();
    void OnApplicationPause(bool paused);
    bool GeneratingRandomMap() const { return _generatingRandomMap; }
    // Counts one block for the missions and flies its trail.
    void EnableMissionCheck(PuxGameBaseObj* piece, proto::BlockType blockType, proto::BlockStatus status,
                            proto::ColorType color, std::int32_t hp);
    // The trail of a block counted against a mission of the type.
    MissionTrail MissionTrailOf(proto::MissionType missionType, proto::BlockType blockType,
                                proto::BlockStatus status, proto::ColorType color) const;
    // Skill uses that ran to their end this game (START and END sent).
    std::int32_t EndedSkillUses() const { return _endedSkillUses; }

protected:
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The break report to the server, kept so its entries are reused.
    proto::GameBreakBlockSig _breakSig;
    bool MissionAllClear() const;
    void ListenDisconnect();
    void SendSkillSig(bool start) const;
    void EndSkillUse(std::int32_t rememberedCondition);
    // Ends the skill use of this token once; later calls and uses of a
    // destroyed board do nothing.
    static void EndPendingSkillUse(std::uint64_t token);
    void BonusStageCheck();
    engine::Task GenerateRandomMap();
    void ShowTrail(std::int32_t type, engine::Vector2 from, engine::Vector2 to, float wait, float travel,
                   engine::Sprite sprite, engine::FlatCall onArrive);
    // A mission trail's arrival: its watchdog entry ends, then the board
    // (while it lives) refreshes the mission counts.
    static void MissionTrailArrived(engine::Component* board, std::uint64_t event);
    void OpenPauseMenuIfUsable();
    engine::Vector2 WorldPosOf(const PuxGameBaseObj& piece) const;

    PuxsBoardDoors _doors;
    bool _generatingRandomMap = false;
    engine::TaskHandle _generateTask;
    engine::Subscription _pillCountWatch;
    engine::Subscription _disconnectWatch;
    engine::Subscription _pauseWatch;
    // The piece of the break entry being drained (OnBreak sets it for the
    // piece hooks that the base calls without it).
    engine::Ref<PuxGameBaseObj> _breakingPiece;
    engine::Vector2 _breakingAt;
    engine::Sprite _breakingSprite;
    std::int32_t _endedSkillUses = 0;
    // Lets the skill's end action outlive nothing it reads.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
