/*
 * Runs a doctor's skill in a play without a screen: it supplies the master rows and character
 * ranks, fills the gauge over time, and replaces the cut-in with a timed task. Load checks the
 * data and fails with a text before an engine object is made; Attach then builds the manager and
 * the button, and Start puts the characters and an empty gauge into the shared play info. From
 * there OnPlayFrame adds points to that gauge, Press empties it through the button and fires
 * onPress, and Use hands the skill to the manager. The gauge value lives in the play info, while
 * the session keeps the frame counter.
 */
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

// Turns the refill interval from seconds into a number of OnPlayFrame calls, so it must match the
// step at which that method is called.
constexpr float kFrameSeconds = 0.02f;
// The shortest refill interval of the gauge.
constexpr float kMinRegenSeconds = 0.1f;

// The cut-in without a stage: the actions after the doctor's delay, in
// order, empty entries skipped; the game goes on once they have started.
engine::Task HeadlessCutIn(float delay, SharedSkillActions actions, SkillAction onEnd) {
    // The parameters are taken by value because the coroutine outlives its caller across this
    // wait; references could dangle.
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    if (actions)
        for (const SkillAction& action : *actions)
            if (action) action();
    // Actions are only started here, not awaited; work they leave running is what Quiet asks the
    // manager about.
    if (onEnd) onEnd();
}

// Hands each key played to one function; nothing plays.
class KeySounds final : public Sounds {
public:
    using Sounds::Play;
    explicit KeySounds(std::function<void(const std::string&)> onPlay) : _onPlay(std::move(onPlay)) {}
    // The key arrives as a view, so it is copied into a string before it is handed on. The
    // function is called unchecked and must not be empty.
    void Play(std::string_view key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override { _onPlay(std::string(key)); }
    void Stop(SOUND_DATA_TYPE) override {}
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::function<void(const std::string&)> _onPlay;
};

}  // namespace

PlaySkillPlayer::PlaySkillPlayer(proto::CharacterCode doctor, const std::vector<proto::CharacterCode>& assistants)
    : _doctor(doctor), _assistants(assistants) {
    _single.code[0].SetValue(doctor);
    // Assistant 0 goes to slot 1, since slot 0 is the doctor's. Assistants beyond the last slot
    // get no slot, though GetCharacterRank still knows them.
    for (std::size_t i = 0; i < assistants.size() && i + 1 < _single.code.size(); ++i)
        _single.code[i + 1].SetValue(assistants[i]);
}

std::int32_t PlaySkillPlayer::GetCharacterRank(proto::CharacterCode code) const {
    // Tested first so that an empty slot has rank 0 even if the doctor itself is the none code.
    if (code == proto::CHARACTER_CODE_NONE) return 0;
    if (code == _doctor) return 1;
    return std::find(_assistants.begin(), _assistants.end(), code) != _assistants.end() ? 1 : 0;
}

void PlayCharacterSkill::OnClick_Skill() {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->gameState.Value() != GameState::Play || !IsFull()) return;
    if (engine::Button* button = btnSkill.Get()) button->interactable = false;
    // The gauge is emptied before RunClickAction, so whatever the action runs already sees 0
    // points.
    info->User[0].characterInfo[0].sp.SetValue(0.0f);
    if (engine::ParticleSystem* particle = maxSpParticle.Get()) particle->gameObject().SetActive(false);
    ++info->mainSkillActiveCount;
    RunClickAction();
}

const CharacterEquip* PlaySkillPlayer::GetAllCharacter(proto::GameMode mode) const {
    return mode == proto::GAME_MODE_SINGLE ? &_single : nullptr;
}

bool IsAimedSkill(std::int32_t rewardType) {
    return rewardType == proto::A_REMOVE_TOUCH_RANGE || rewardType == proto::M_REMOVE_TOUCH_RANGE ||
           rewardType == proto::A_REMOVE_AIM_MARK_BLOCK;
}

std::optional<PlaySkillSession> PlaySkillSession::Load(const proto::MasterDataRes& master,
                                                       proto::CharacterCode doctor,
                                                       std::vector<proto::CharacterCode> assistants,
                                                       std::vector<SkillAnimationInfo> timings,
                                                       std::optional<Point> skillCell, std::int32_t seed,
                                                       std::string& error) {
    PlaySkillSession session;
    session._master = std::make_unique<GlobalMaster>("/nonexistent/tavor-play",
                                                      [] { return std::optional<std::string>(); });
    // Cleared before SaveMaster so that the flag already holds for that call.
    session._master->SaveFile = false;
    session._master->SaveMaster(master);
    session._player = std::make_unique<PlaySkillPlayer>(doctor, assistants);
    session._doctor = doctor;
    // Copied, not moved, because the loop over the assistants below still reads the parameter.
    session._assistants = assistants;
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
    // A negative interval becomes 0, which OnPlayFrame takes as no refill over time.
    session._regenSeconds = std::max(0, sp->skillpointregentime());
    for (const proto::CharacterCode assistant : assistants) {
        const auto assistantRows = session._master->GetSkillDataList(mode, assistant, 1);
        if (!assistantRows || assistantRows->empty()) {
            error = "the master data has no single-play skill rows for the assistant " + EnumName(assistant) +
                    " at rank 1";
            return std::nullopt;
        }
    }
    for (const auto* row : *rows) {
        if (!row) continue;
        if (!session._skillText.empty()) session._skillText += " + ";
        session._skillText += std::to_string(row->rewardtype()) + " " +
                              EnumName(static_cast<proto::RewardType>(row->rewardtype()));
        if (IsAimedSkill(row->rewardtype())) session._aims = true;
    }
    // Checked after all rows are read, since one aimed row is enough to need a cell and the
    // message quotes the full skill text.
    if (session._aims && !skillCell) {
        error = "the skill of " + name + " (" + session._skillText + ") aims at a cell: give --skill-cell x,y";
        return std::nullopt;
    }
    return session;
}

// The callbacks set here capture this session's address, so the session must not be moved once it
// is attached. The manager and button are held as plain pointers to engine components and are
// valid only as long as their object.
void PlaySkillSession::Attach(GlobalPlayInfo& info, PuxGameBoardServices& boardServices,
                              GameServerRequests* server) {
    _info = &info;
    _regenCounter = 0;
    auto* object = engine::Engine::Instance().CreateObject("PuxSkillManager");
    _manager = object->AddComponent<PuxSkillManager>();
    // The button lives on the manager's object: both go with the play.
    _button = object->AddComponent<PlayCharacterSkill>();
    // onGaugeSound is looked up when a key is played, so it may be assigned after this point;
    // while it is empty, keys are dropped.
    _buttonSounds = std::make_unique<KeySounds>([this](const std::string& keyText) {
        if (onGaugeSound) onGaugeSound(keyText);
    });
    PuxGameCharacterSkillServices buttonServices{.sounds = *_buttonSounds, .tutorials = NoTutorials()};
    buttonServices.playInfo = &info;
    _button->SetServices(std::move(buttonServices));
    // The skills' own sounds stay silent in a play without a screen; an
    // offline play sends nothing.
    PuxSkillManagerServices services{.sounds = NoSounds(), .connection = NoConnection()};
    services.playInfo = &info;
    services.master = _master.get();
    services.player = _player.get();
    // A negative seed wraps to unsigned, -1 giving 4294967295, so it still selects one fixed
    // sequence.
    services.random = MakeSeededRandomSource(static_cast<std::uint32_t>(_seed));
    services.server = server;
    const float delay = ActionDelay();
    PuxSkillManager* host = _manager;
    services.playCutIn = [host, delay](proto::GameMode, proto::CharacterCode, SharedSkillActions actions,
                                       SkillAction onEnd) {
        host->StartTask(HeadlessCutIn(delay, std::move(actions), std::move(onEnd)));
    };
    _manager->SetServices(std::move(services));
    _manager->onSubSkillApplied = [this](proto::CharacterCode code, const gameproto::SkillBaseData& row) {
        if (onAssistantSkill) onAssistantSkill(code, row);
    };
    boardServices.skill = &_manager->SkillValues();
    // The launch, the combo pill and the pill-over reach the assistants.
    boardServices.effects = &_manager->AssistantEffects();
    boardServices.assistants = &_manager->Assistants();
    boardServices.counters = &_manager->Counters();
    boardServices.pillSkills = &_manager->PillSkills();
    boardServices.skillTaps = &_manager->SkillTaps();
}

void PlaySkillSession::Start(PuxGameBoard& board) {
    // Before Attach there is nothing to start, and the call does nothing.
    if (!_manager || !_info) return;
    _info->User[0].characterInfo[0].characterCode.SetValue(_doctor);
    for (std::size_t i = 0; i < _assistants.size() && i + 1 < CharacterSlotCount; ++i)
        _info->User[0].characterInfo[i + 1].characterCode.SetValue(_assistants[i]);
    _info->User[0].characterInfo[0].sp.SetValue(0.0f);
    // The character codes and the zeroed gauge are written first, so they are in place when the
    // manager initialises.
    _manager->InitSkillManager(board);
    if (_button) {
        _button->SetSkill(_doctor, [this] {
            if (onPress) onPress();
        });
    }
}

void PlaySkillSession::StartDirecting() {
    if (_manager) _manager->StartTask(_manager->SubCharacterSkillDirecting());
}

float PlaySkillSession::ActionDelay() const {
    const auto index = static_cast<std::size_t>(_doctor) - 1;
    // Code 1 reads entry 0. With three timings, code 4 gives index 3, past the end, and the
    // actions run without delay.
    if (_doctor < 1 || index >= _timings.size()) return 0.0f;
    return _timings[index].delayTimeToSkillActive;
}

// The interval is worked out anew on each call, so a change in the assistants' value acts on a
// count already under way. Outside play the counter keeps its value and resumes later.
void PlaySkillSession::OnPlayFrame() {
    if (!_info || _regenSeconds <= 0 || _info->gameState.Value() != GameState::Play) return;
    // Assistants (10012) take seconds off the row's interval.
    const float recover = _manager ? _manager->SkillValues().spRecoverTimeValue : 0.0f;
    const float regen = std::max(kMinRegenSeconds, static_cast<float>(_regenSeconds) - recover);
    // A row of 5 s with 2 s taken off leaves 3 s, or 150 frames. With 5 s taken off, the floor of
    // 0.1 s gives 5 frames. Rounding absorbs the float error of the division.
    const auto frames = std::max(1, static_cast<std::int32_t>(std::lround(regen / kFrameSeconds)));
    if (++_regenCounter < frames) return;
    _regenCounter = 0;
    CharacterInfo& main = _info->User[0].characterInfo[0];
    // At the maximum the point is lost but the counter keeps cycling. Press does not reset it, so
    // the first point after a press can come before a full interval has passed.
    main.sp.SetValue(std::min(main.sp.Value() + 1.0f, main.maxSp.Value()));
}

bool PlaySkillSession::GaugeFull() const { return _button && _button->IsFull(); }

void PlaySkillSession::Press() {
    if (_button) _button->OnClick_Skill();
}

void PlaySkillSession::Use(std::function<void()> onEnd) {
    // Without a manager onEnd is dropped uncalled, so a caller waiting for it must have attached
    // first.
    if (_manager) _manager->UseCharacterSkill(0, std::move(onEnd));
}

// A session that was never attached counts as quiet.
bool PlaySkillSession::Quiet() const { return !_manager || !_manager->IsSkillTaskRunning(); }

}  // namespace tavor::play
