/*
 * Connects both players' attack points to their gauges and fills in the opponent's name and
 * points. Start subscribes to the points; OnStart then stores the field, sets up the character
 * models and calls Init for the gauges and texts. Each changed value goes through OnAttackPoint,
 * which updates that side's gauge and, when the player's own gauge is full during play, sends the
 * attack message to the server. The field handle set in OnStart is needed for that message, but
 * not for the gauges.
 */
#include "versus/game/hud/PuxmGameTopArea.h"

#include "Multi.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameLanguages.h"
#include "app/root/GameServerRequests.h"
#include "assets/text/NumberExtensions.h"
#include "proto/messages/MultiSkillMessages.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

void PuxmGameTopArea::DeclareRequired(RequiredHooks& hooks) const {
    DeclareInstalled(hooks, _services);
    hooks.Need("attackGauge[0]", attackGauge[0].Get())
        .Need("attackGauge[1]", attackGauge[1].Get())
        .Need("characterModel", characterModel.Get());
}

std::string PuxmGameTopArea::ShownNickname(const std::string& nickname) {
    return GameLanguages::GetNickNameSplit(nickname, kNicknameShown);
}

// Any value other than 0 or 1 gives null instead of indexing outside the two gauges.
PuxmGameAttackGauge* PuxmGameTopArea::Gauge(MULTI_PLAYER_TYPE player) const {
    const int side = static_cast<int>(player);
    return side == 0 || side == 1 ? attackGauge[static_cast<std::size_t>(side)].Get() : nullptr;
}

void PuxmGameTopArea::Start() {
    if (engine::Button* button = pauseButton.Get()) {
        engine::Ref<PuxmGameTopArea> self(this);
        _pauseClicks = button->onClick.Subscribe([self] {
            if (PuxmGameTopArea* s = self.Get(); s && s->_services && s->_services->pause) s->_services->pause();
        });
    }
    GlobalPlayInfo* info = PlayInfo();
    // The subscriptions are made only here, so without play info at this moment the gauges do not
    // follow the points later either.
    if (!info) return;
    for (int i = 0; i < 2; ++i) {
        engine::Ref<PuxmGameTopArea> self(this);
        // Cleared before subscribing, so the first value delivered passes the duplicate check even
        // if it equals the remembered one.
        _seen[static_cast<std::size_t>(i)] = false;
        _points[static_cast<std::size_t>(i)] =
            info->User[static_cast<std::size_t>(i)].attackPoint.Subscribe([self, i](const std::int32_t& x) {
                if (PuxmGameTopArea* s = self.Get()) s->OnAttackPoint(i, x);
            });
    }
}

void PuxmGameTopArea::OnDestroy() {
    for (engine::Subscription& sub : _points) sub = {};
    _pauseClicks = {};
}

void PuxmGameTopArea::OnAttackPoint(int player, std::int32_t value) {
    const auto index = static_cast<std::size_t>(player);
    // Only changed values go on.
    if (_seen[index] && _last[index] == value) return;
    // The value is remembered before the later checks. If one of them stops the message, the same
    // value arriving again does not retry it; only a different value does.
    _seen[index] = true;
    _last[index] = value;
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    const std::int32_t max = info->User[index].maxAttackPoint.Value();
    // No maximum yet: an empty gauge, never a division by zero.
    const float ratio = max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
    // Both sides get their gauge updated: 30 points of a maximum of 120 give 0.25. Everything
    // after this concerns only player 0, so the opponent's full gauge sends nothing from here.
    if (PuxmGameAttackGauge* gauge = attackGauge[index].Get()) gauge->SetAttackGauge(ratio);
    if (player != 0 || !IsAttackGaugeFull(value, max)) return;
    PuxmGameField* field = _gameField.Get();
    if (!field) return;
    const PuxmGameFieldDoors& doors = field->Doors();
    // A running tutorial or any state other than Play holds the message back, although the gauge
    // has already been drawn as full.
    if (doors.tutorials.IsRunning()) return;
    if (info->gameState.Value() != GameState::Play) return;
    if (doors.server) doors.server->Send(proto::SkillBaseAttackSigC{});
}

void PuxmGameTopArea::OnStart(PuxmGameField& gameField) {
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    if (PuxmGameCharacterModel* model = characterModel.Get()) model->InitCharacterModel();
    Init();
}

// The attack line comes from the master data of each user's first character. A side with no gauge,
// master or stat entry is skipped and keeps its gauge as it was.
void PuxmGameTopArea::Init() {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    for (std::size_t i = 0; i < 2; ++i) {
        PuxmGameAttackGauge* gauge = attackGauge[i].Get();
        if (!gauge || !_services->master) continue;
        const proto::CharacterCode code = info->User[i].characterInfo[0].characterCode.Value();
        if (const auto* stat = _services->master->GetMultiStatData(code)) gauge->Init(stat->multiattackline());
    }
    // Defence effects stay inactive until ShowDefenseEffect activates them.
    for (const engine::Ref<engine::Animation>& effect : defenseEffect)
        if (engine::Animation* a = effect.Get()) a->gameObject().SetActive(false);
    const UserData& enemy = info->User[1];
    if (engine::Text* nick = enemyNick.Get()) nick->text = ShownNickname(enemy.nickname.Value());
    if (engine::Text* points = enemyPoint.Get())
        points->text = NumberExtensions::ToLocalizedString(static_cast<int>(enemy.mmrPoints.Value()));
}

void PuxmGameTopArea::ShowDefenseEffect(MULTI_PLAYER_TYPE player) {
    const int side = static_cast<int>(player);
    if (side != 0 && side != 1) return;
    if (engine::Animation* effect = defenseEffect[static_cast<std::size_t>(side)].Get()) {
        effect->gameObject().SetActive(true);
        // Rewinding before playing makes a second defence during a running effect start again from
        // the first frame.
        effect->Rewind();
        effect->Play();
    }
    // The sound does not depend on the effect object: a valid side with no animation assigned is
    // still heard, while an invalid side has already returned.
    if (_services) _services->hud.sounds.Effect(SOUND_GAME_PUXM::Active_Defence);
}

void PuxmGameTopArea::SetAllCharacterState(Pux3DModelController::CharacterState state, bool isPlayer) {
    PuxmGameCharacterModel* model = characterModel.Get();
    Pux3DModelController* controller = model ? model->Controller(isPlayer ? 0 : 1) : nullptr;
    // The state is applied only once the side's model exists. A call before that is dropped, not
    // queued until the model loads.
    if (controller && controller->Model.Get()) controller->SetState(state);
}

}  // namespace tavor
