#pragma once
// The bonus stage's clear result: the cleared mission count and the coin
// and doctor-medal rewards count up (each over 2 s in 0.05-s steps, at least
// 1 a step), with the paid play's bonus tags; the chapter-clear coins and
// the medal reward go into the wallet when the popup opens. Exit leaves for
// the lobby, ok too and then asks the lobby for the diamond shop, the start
// button plays the bonus stage again.
//
// Threading: main thread only. The animations are tasks of this popup.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/TweenComponent.h"
#include "popups/stage/results/PopupGameResultClear.h"

namespace tavor {

class PopupGameResultClear_BonusStage : public PopupGameResultClear {
public:
    static constexpr double kCountingSeconds = 2.0;
    static constexpr double kCountingStep = 0.05;
    static constexpr double kAfterIn = 1.5;
    static constexpr double kBetweenRows = 0.25;
    static constexpr double kBeforeOut = 0.55;

    // One reward row.
    struct RewardUI {
        std::optional<proto::RewardData> data;
        engine::Ref<engine::Text> quantity;
        engine::Ref<engine::TweenComponent> textTweenScale;
        engine::Ref<engine::TweenComponent> effectTweenAlpha;
        engine::Ref<engine::GameObject> hightlightEffect;
        engine::Ref<engine::GameObject> bonusTag;
        engine::Ref<engine::Text> bonusTagText;

        void Init();
    };

    // ---- View (any may be absent) ----
    engine::Ref<engine::Animator> resultAnimator;  // "AN_Result_Bonus", "AN_Result_Bonus_Btn"
    engine::Ref<engine::Transform> missionHolder;
    RewardUI _coinUi;
    RewardUI _medalUi;
    engine::Ref<engine::GameObject> countingEffect;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::GameObject> freeCoinObject;
    engine::Ref<engine::GameObject> paidCoinObject;
    std::vector<engine::Ref<engine::GameObject>> paidDecorations;

    engine::Task OnInit(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    void OnOkButtonClicked() override;
    void ShowFullResult() override;
    engine::Task CoStartResultAnimation() override;
    void RefreshUI() override;

    void SendUlmeterAndUpdateProperty();
    // Counts the text up to `target` over `duration`; 0 leaves it unchanged.
    engine::Task CoCountingAnimation(std::int32_t target, double duration, engine::Ref<engine::Text> text);
    engine::Task CoRewardAnimation(RewardUI& row);

    std::int32_t ClearedMissionCount() const { return _clearedMissionCount; }

protected:
    void OnAwake() override;

private:
    ResultMissionView _mission;
    std::int32_t _clearedMissionCount = 0;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace tavor
