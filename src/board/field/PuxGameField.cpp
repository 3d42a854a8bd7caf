/*
 * Prepares the shared play state for a game, then answers questions about it: which music fits and
 * how the play ended. OnCreate clears the state and end type, and OnStartField later zeroes the
 * counters and starts the board. The music and result queries only read the play info, and they
 * have fallback answers when it or the map is absent.
 */
#include "board/field/PuxGameField.h"

#include "app/player/SaturatingInt.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "board/game/PuxGameBoard.h"

namespace tavor {

void PuxGameField::OnCreate() {
    if (!_playInfo) return;
    _playInfo->SetGameState(GameState::None);
    _playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
}

void PuxGameField::OnStartField() {
    if (!_playInfo) return;
    UserData& player = _playInfo->User[0];
    player.score.SetValue(0.0f);
    player.totalScore.SetValue(0);
    _playInfo->SetGameTime(0);
    for (CharacterInfo& character : player.characterInfo) character.sp.SetValue(0.0f);
    // The board starts last, so it finds the scores, time and skill points already at zero. Only
    // User[0] is reset here.
    if (PuxGameBoard* board = gameBoard.Get()) board->OnStart();
}

std::string PuxGameField::IngameBGMKey(bool tutorialAutoPlayMusicPlays) const {
    if (!_playInfo || tutorialAutoPlayMusicPlays || _playInfo->gameState.Value() == GameState::MissionCheck) return {};
    const MapInfo* map = _playInfo->PuxMapData.get();
    // The bonus stage is tested first, so it keeps its own music even when its rule has playType
    // 1. Without a map, the choice falls through to the pill music.
    if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE)
        return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_EVENT_STAGE::Event_Stage_BonusIngameBGM);
    if (map && (map->mapType == proto::GAME_MAP_TYPE_EVENT_STAGE || map->rule.playType == 1))
        return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::Game_BGM_Time);
    return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::Game_BGM_Pill);
}

void PuxGameField::PlayIngameBGM() {
    SoundManager* sound = SoundManager::Inst();
    if (!sound) return;
    const std::string key = IngameBGMKey(sound->IsPlaying(SOUND_COMMON::Tutorial_AutoPlay_BGM));
    if (!key.empty()) sound->PlaySound(key, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

// Adds the bonus-brick money, the first bonus and the skill reward coins. SaturatingAdd is used
// for both sums because plain int32 overflow would be undefined behaviour.
std::int32_t PuxGameField::GetClearGainTotalMoney(const proto::GameResult& result) {
    return SaturatingAdd(SaturatingAdd(result.usergainedmoneybonusbrick(), result.usergainedmoneyfirstbonus()),
                         result.userskillrewardcoin());
}

SinglePlayResult PuxGameField::GetPlayResult() const {
    if (!_playInfo) return SinglePlayResult::CLEAR;
    switch (_playInfo->gameEndType.Value()) {
        case proto::GAME_END_TYPE_TIMEOVER: return SinglePlayResult::TIME_OVER;
        case proto::GAME_END_TYPE_PILLOVER: return SinglePlayResult::CAPSULE_LACK;
        case proto::GAME_END_TYPE_FAIL: return SinglePlayResult::SPACE_LACK;
        case proto::GAME_END_TYPE_GIVEUP: return SinglePlayResult::GIVE_UP;
        // Only a real clear goes on to the star count; an end type not listed here, such as NONE,
        // is reported as CLEAR by the default.
        case proto::GAME_END_TYPE_CLEAR: break;
        default: return SinglePlayResult::CLEAR;
    }
    const MapInfo* map = _playInfo->PuxMapData.get();
    if (!map) return SinglePlayResult::CLEAR;
    // A first-round event stage leaves before the stars are counted. If no query is set, the event
    // stage is rated by score like the normal and hidden stages.
    if (map->mapType == proto::GAME_MAP_TYPE_EVENT_STAGE && _eventRoundOne && _eventRoundOne())
        return SinglePlayResult::CLEAR;
    if (map->mapType != proto::GAME_MAP_TYPE_STAGE && map->mapType != proto::GAME_MAP_TYPE_HIDDEN_STAGE &&
        map->mapType != proto::GAME_MAP_TYPE_EVENT_STAGE)
        return SinglePlayResult::CLEAR;
    const std::int32_t total = _playInfo->User[0].totalScore.Value();
    std::int32_t reached = 0;
    // Counts the goals met, so their order does not matter, and a total equal to a goal meets it.
    // With goals 1000, 2000 and 3000, a total of 2500 gives 2, hence STAR2.
    for (const std::int32_t goal : map->rule.goalScore) reached += total >= goal ? 1 : 0;
    // A clear below the first star is a plain clear, not three stars.
    if (reached == 0) return SinglePlayResult::CLEAR;
    if (reached == 1) return SinglePlayResult::STAR1;
    if (reached == 2) return SinglePlayResult::STAR2;
    return SinglePlayResult::STAR3;
}

}  // namespace tavor
