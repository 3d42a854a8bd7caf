/*
 * Keeps the lobby badge in step with the player: Start subscribes to the button and the league
 * grade, and OnGrade redraws from the delivered value. The MMR is not subscribed, so SetLeague
 * must be called again after it changes.
 */
#include "versus/league/PuxmMainLeagueInfo.h"

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

// The services must be installed before this runs, since the grade is subscribed just once here.
// The button handler looks them up at the time of the tap instead.
void PuxmMainLeagueInfo::Start() {
    if (engine::Button* button = btnLeagueSelect.Get()) {
        _selectTap = button->onClick.Subscribe([this] {
            if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
            if (_services && _services->openLeagueList) _services->openLeagueList();
        });
    }
    // The property notifies only on a change, after the current value.
    if (GlobalMyInfo* me = _services ? _services->me : nullptr) {
        _grade = me->leagueGrade.Subscribe([this](const std::int32_t& g) { OnGrade(g); });
    }
}

void PuxmMainLeagueInfo::OnDestroy() {
    _selectTap.Dispose();
    _grade.Dispose();
}

void PuxmMainLeagueInfo::OnGrade(std::int32_t grade) {
    if (LeagueEmblem* emblem = imgLeagueLandMark.Get()) emblem->SetEmblem(grade);
    if (engine::Text* t = textLeagueCount.Get()) {
        t->text = FormatText(LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Multi_League_Main"), grade);
    }
    // The current game mode is copied into the default setting on each delivered grade, including
    // the first one at Start.
    if (GlobalPlayInfo* play = _services ? _services->play : nullptr) {
        play->MultiDefaultSetting.SetValue(play->gameMode.Value());
    }
}

void PuxmMainLeagueInfo::SetLeague() {
    const GlobalMyInfo* me = _services ? _services->me : nullptr;
    if (engine::Text* t = textMmrPoints.Get()) t->text = NumberExtensions::ToLocalizedString(me ? me->mmrPoints.Value() : 0);
}

}  // namespace tavor
