#pragma once
// The doctor's active skill in a board-mode play: the skill manager over the
// board, the doctor's skill rows and gauge row from the master data, the SP
// gauge filled by breaks (the board) and by time while the game is in play,
// the skill button that shows the gauge and is pressed when it is full, and
// a headless cut-in that runs the skill's actions after the doctor's cut-in
// delay and then lets the game go on. Assistants in slots 1 and 2 bring
// their passive rows: the manager applies them at the start, in the start
// directing and at the board's check points.
//
// Threading: main thread only, like the play it belongs to. The session
// outlives the engine reset of its play: its manager is made afresh by
// `Attach` after that reset.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/root/PlayerDataAccess.h"
#include "board/game/PuxGameBoard.h"
#include "foundation/containers/Point.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor::play {

// The player's characters as the skill manager reads them: the doctor in
// the main slot of single play and the assistants in slots 1 and 2, all at
// rank 1.
class PlaySkillPlayer final : public PlayerDataAccess {
public:
    PlaySkillPlayer(proto::CharacterCode doctor, const std::vector<proto::CharacterCode>& assistants);
    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override { return 0; }
    bool IsEnableAppReview() const override { return false; }
    bool IsConditionAppReviewMultiWinCount() const override { return false; }
    bool IsVisiableReviewPopup() const override { return false; }
    const CharacterEquip* GetAllCharacter(proto::GameMode mode) const override;
    std::int32_t GetCharacterRank(proto::CharacterCode code) const override;
    const proto::ItemData* GetItem(proto::ItemCode) const override { return nullptr; }
    void AddItem(proto::ItemCode, const proto::ItemData&) override {}
    void SetMmrPoints(std::int32_t) override {}
    void AddDiamonds(std::int32_t) override {}
    void AddHearts(std::int32_t) override {}
    void AddDoctorMedals(std::int32_t) override {}
    void AddGainBadge(const proto::UserBadgeData&) override {}
    void SetLeagueGrade(std::int32_t) override {}

private:
    proto::CharacterCode _doctor;
    std::vector<proto::CharacterCode> _assistants;
    CharacterEquip _single;
};

// The single-play press of the skill button: in play with a full gauge it
// turns off, empties the gauge, counts the use and runs its action at once;
// the board's skill check then starts the skill.
class PlayCharacterSkill final : public PuxGameCharacterSkill {
public:
    void OnClick_Skill() override;
};

// Codes of skills that wait for the player to pick a cell.
bool IsAimedSkill(std::int32_t rewardType);

class PlaySkillSession {
public:
    // Reads the doctor's rows; an error text when the doctor has no skill
    // rows or no gauge row for single play, or aims without a cell.
    static std::optional<PlaySkillSession> Load(const proto::MasterDataRes& master, proto::CharacterCode doctor,
                                                std::vector<proto::CharacterCode> assistants,
                                                std::vector<SkillAnimationInfo> timings,
                                                std::optional<Point> skillCell, std::int32_t seed,
                                                std::string& error);

    PlaySkillSession(PlaySkillSession&&) = default;

    // After the play's engine reset, before the board's services are set:
    // makes the manager and the skill button and gives the board its skill
    // doors (the assistants' check points among them); one-way messages of
    // the skills go to server.
    void Attach(GlobalPlayInfo& info, PuxGameBoardServices& boardServices, GameServerRequests* server);
    // Once the board is ready on its map: the manager's start (the plain
    // assistant rows apply) and the button set up for the doctor.
    void Start(PuxGameBoard& board);
    bool HasAssistants() const { return !_assistants.empty(); }
    // The start directing on the manager (state SubCharacterSkill, then
    // CountDown).
    void StartDirecting();
    // What a press of the button runs; each assistant row applied; each
    // sound of the button (its key). Set before Start.
    std::function<void()> onPress;
    std::function<void(proto::CharacterCode, const gameproto::SkillBaseData&)> onAssistantSkill;
    std::function<void(const std::string&)> onGaugeSound;

    // One frame of game time in play (the gauge refills over time).
    void OnPlayFrame();
    bool GaugeFull() const;
    // The button's press (the gauge back to 0, the use counted, onPress).
    void Press();
    // Hands the skill to the cut-in; onEnd when the cut-in has ended.
    void Use(std::function<void()> onEnd);
    // Every task the skill's actions started has ended.
    bool Quiet() const;

    // "1001 ARemoveLineWidth", rows joined by " + ".
    std::string SkillText() const { return _skillText; }
    const std::optional<Point>& SkillCell() const { return _skillCell; }
    bool Aims() const { return _aims; }
    PuxSkillManager* Manager() const { return _manager; }
    std::int32_t MaxSp() const { return _maxSp; }

private:
    PlaySkillSession() = default;
    float ActionDelay() const;

    std::unique_ptr<GlobalMaster> _master;
    std::unique_ptr<PlaySkillPlayer> _player;
    proto::CharacterCode _doctor = proto::CHARACTER_CODE_NONE;
    std::vector<proto::CharacterCode> _assistants;
    std::vector<SkillAnimationInfo> _timings;
    std::optional<Point> _skillCell;
    std::int32_t _seed = 1;
    std::string _skillText;
    bool _aims = false;
    std::int32_t _maxSp = 0;
    // The gauge row's seconds between two points over time (0: none).
    std::int32_t _regenSeconds = 0;
    std::int32_t _regenCounter = 0;
    GlobalPlayInfo* _info = nullptr;
    PuxSkillManager* _manager = nullptr;
    PlayCharacterSkill* _button = nullptr;
    // The button's sounds, handed to onGaugeSound by key.
    std::unique_ptr<Sounds> _buttonSounds;
};

}  // namespace tavor::play
