#pragma once
// One player's card on the versus result: the matching card, then the keys
// and coins won and, one second later, the winner's or loser's pose,
// animation and versus-point change.
//
// Threading: main thread only; the result step is a task of the card.
#include <string>

#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "skills/characters/Pux3DModelController.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

class PuxmResultUserData : public PuxmMatchingUserData {
public:
    static constexpr double kResultDelay = 1.0;
    static constexpr const char* kWinState = "AN_Result_M_Win";
    static constexpr const char* kLoseState = "AN_Result_M_Lose";

    struct ResultServices {
        // The side's 3D character takes the state at once and shows the
        // parts of single play.
        std::function<void(MULTI_PLAYER_TYPE side, Pux3DModelController::CharacterState state)> pose;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("pose", pose); }
    };

    PuxmResultUserData() = default;
    PuxmResultUserData(const PuxmResultUserData&) = delete;

    void SetResultServices(ResultServices services) { _result = std::move(services); }
    std::string HookOwnerName() const override { return "PuxmResultUserData"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        PuxmMatchingUserData::DeclareRequired(hooks);
        _result.DeclareRequired(hooks);
    }

    void SetUserData(MULTI_PLAYER_TYPE type) override;

    engine::Ref<engine::Animator> animUserResult;
    engine::Ref<engine::GameObject> objReward;
    engine::Ref<engine::Text> textGainPoint;
    engine::Ref<engine::Text> textRewardKey;
    engine::Ref<engine::Text> textRewardGold;

    std::string _strGetPoint = "<color=#30ffee> +{0}</color>";
    std::string _strLosePoint = "<color=#cacaca> {0}</color>";

    bool IsResultRunning() const;

private:
    engine::Task CoResult(MULTI_PLAYER_TYPE type, proto::MatchingEndInfo result);

    ResultServices _result;
    int _animHash_Win = 0;
    int _animHash_Lose = 0;
    engine::TaskHandle _coResult;
};

}  // namespace tavor
