#include "PlaySkills.h"

#include <algorithm>
#include <cmath>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/RandomSource.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "proto/messages/EnumNames.h"

namespace tavor::play {
namespace {

constexpr float kFrameSeconds = 0.02f;
// The shortest refill interval of the gauge.
constexpr float kMinRegenSeconds = 0.1f;

// The cut-in without a stage: the actions after the doctor's delay, in
// order, empty entries skipped; the game goes on once they have started.
engine::Task HeadlessCutIn(float delay, SkillActionList actions, SkillAction onEnd) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    for (const SkillAction& action : actions)
        if (action) action();
    if (onEnd) onEnd();
}

}  // namespace

PlaySkillPlayer::PlaySkillPlayer(proto::CharacterCode doctor) : _doctor(doctor) { _single.code[0].SetValue(doctor); }

const CharacterEquip* PlaySkillPlayer::GetAllCharacter(proto::GameMode mode) const {
    return mode == proto::GAME_MODE_SINGLE ? &_single : nullptr;
}

bool IsAimedSkill(std::int32_t rewardType) {
    return rewardType == proto::A_REMOVE_TOUCH_RANGE || rewardType == proto::M_REMOVE_TOUCH_RANGE ||
           rewardType == proto::A_REMOVE_AIM_MARK_BLOCK;
}

std::optional<PlaySkillSession> PlaySkillSession::Load(const proto::MasterDataRes& master,
                                                       proto::CharacterCode doctor,
                                                       std::vector<SkillAnimationInfo> timings,
                                                       std::optional<Point> skillCell, std::int32_t seed,
                                                       std::string& error) {
    PlaySkillSession session;
    session._master = std::make_unique<GlobalMaster>("/nonexistent/tavor-play",
                                                      [] { return std::optional<std::string>(); });
    session._master->SaveFile = false;
    session._master->SaveMaster(master);
    session._player = std::make_unique<PlaySkillPlayer>(doctor);
    session._doctor = doctor;
    session._timings = std::move(timings);
    session._skillCell = skillCell;
    session._seed = seed;

    const std::string name = EnumName(doctor);
    const auto mode = proto::GAME_MODE_SINGLE;
    const auto rows = session._master->GetSkillDataList(mode, doctor, 1);
    if (!rows || rows->empty()) {
        error = "the master data has no single-play skill rows for " + name + " at rank 1";
        return std::nullopt;
    }
    const auto* sp = session._master->GetSP(mode, doctor, 1);
    if (!sp || sp->skillpointmax() <= 0) {
        error = "the master data has no single-play skill-point row with a maximum for " + name + " at rank 1";
        return std::nullopt;
    }
    session._maxSp = sp->skillpointmax();
    // The assistants' refill bonus is not held by the manager yet: the row's
    // interval stands as it is.
    const float regen = std::max(kMinRegenSeconds, static_cast<float>(sp->skillpointregentime()));
    session._regenFrames = sp->skillpointregentime() > 0
                               ? std::max(1, static_cast<std::int32_t>(std::lround(regen / kFrameSeconds)))
                               : 0;
    for (const auto* row : *rows) {
        if (!row) continue;
        if (!session._skillText.empty()) session._skillText += " + ";
        session._skillText += std::to_string(row->rewardtype()) + " " +
                              EnumName(static_cast<proto::RewardType>(row->rewardtype()));
        if (IsAimedSkill(row->rewardtype())) session._aims = true;
    }
    if (session._aims && !skillCell) {
        error = "the skill of " + name + " (" + session._skillText + ") aims at a cell: give --skill-cell x,y";
        return std::nullopt;
    }
    return session;
}

void PlaySkillSession::Attach(GlobalPlayInfo& info, PuxGameBoardServices& boardServices) {
    _info = &info;
    _regenCounter = 0;
    auto* object = engine::Engine::Instance().CreateObject("PuxSkillManager");
    _manager = object->AddComponent<PuxSkillManager>();
    PuxSkillManagerServices services;
    services.playInfo = &info;
    services.master = _master.get();
    services.player = _player.get();
    services.random = MakeSeededRandomSource(static_cast<std::uint32_t>(_seed));
    services.isConnected = [] { return false; };
    const float delay = ActionDelay();
    PuxSkillManager* host = _manager;
    services.playCutIn = [host, delay](proto::GameMode, proto::CharacterCode, SkillActionList actions,
                                       SkillAction onEnd) {
        host->StartTask(HeadlessCutIn(delay, std::move(actions), std::move(onEnd)));
    };
    _manager->SetServices(std::move(services));
    boardServices.skill = &_manager->SkillValues();
    boardServices.counters = &_manager->Counters();
    boardServices.pillSkills = &_manager->PillSkills();
    boardServices.skillTaps = &_manager->SkillTaps();
}

void PlaySkillSession::Start(PuxGameBoard& board) {
    if (!_manager || !_info) return;
    _info->User[0].characterInfo[0].characterCode.SetValue(_doctor);
    _info->User[0].characterInfo[0].sp.SetValue(0.0f);
    _manager->InitSkillManager(board);
}

float PlaySkillSession::ActionDelay() const {
    const auto index = static_cast<std::size_t>(_doctor) - 1;
    if (_doctor < 1 || index >= _timings.size()) return 0.0f;
    return _timings[index].delayTimeToSkillActive;
}

void PlaySkillSession::OnPlayFrame() {
    if (!_info || _regenFrames <= 0 || _info->gameState.Value() != GameState::Play) return;
    if (++_regenCounter < _regenFrames) return;
    _regenCounter = 0;
    CharacterInfo& main = _info->User[0].characterInfo[0];
    main.sp.SetValue(std::min(main.sp.Value() + 1.0f, main.maxSp.Value()));
}

bool PlaySkillSession::GaugeFull() const {
    if (!_info) return false;
    const CharacterInfo& main = _info->User[0].characterInfo[0];
    return main.maxSp.Value() > 0.0f && main.sp.Value() >= main.maxSp.Value();
}

void PlaySkillSession::EmptyGauge() {
    if (!_info) return;
    _info->User[0].characterInfo[0].sp.SetValue(0.0f);
    ++_info->mainSkillActiveCount;
}

void PlaySkillSession::Use(std::function<void()> onEnd) {
    if (_manager) _manager->UseCharacterSkill(0, std::move(onEnd));
}

bool PlaySkillSession::Quiet() const { return !_manager || !_manager->IsSkillTaskRunning(); }

}  // namespace tavor::play
