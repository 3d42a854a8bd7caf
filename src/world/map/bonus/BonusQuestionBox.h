#pragma once
// One question box of the bonus-stage box game: a button that sends the
// character towards it, a reward picture that slides and fades in when the
// character (a collider tagged "Player") enters the box's trigger area.
//
// The trigger is checked at every fixed step: a collider counts as entering
// at the first step its box overlaps the trigger area after a step it did
// not (edges touching count as overlapping).
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Math.h"
#include "engine/animation/TweenComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class BonusStageScene;

class BonusQuestionBox : public MonoBehaviourUI {
public:
    enum class RewardTypes : std::int32_t { NONE = 0, VIRUS = 1, COIN = 2, HEART = 3, RUBY = 4, MAX = 5 };

    static constexpr const char* kPlayerTag = "Player";

    BonusQuestionBox() = default;
    // Copies take the set-up, not what the box has seen inside its area.
    BonusQuestionBox(const BonusQuestionBox& other);

    engine::TweenPosition* TweenPosOfReward = nullptr;
    engine::TweenAlpha* TweenAlphaOfReward = nullptr;
    engine::Image* RewardImg = nullptr;
    engine::Vector2 ShowPosOfReward{};
    engine::Vector2 HidePosOfReward{};
    float DurationOfRewardAni = 0.3f;
    BonusStageScene* bunusScene = nullptr;
    RewardTypes rewardType = RewardTypes::NONE;
    // The 2D trigger area; the box's own collider when unset.
    engine::BoxCollider2D* triggerArea = nullptr;

    // Draws the reward (VIRUS to RUBY) from the scene's source and listens
    // to the box's button for the box's lifetime.
    void Init(BonusStageScene* scene);
    // Shows the scene's picture for `reward`; nothing for a value without one.
    void SetReward(RewardTypes reward);
    void ShowReward();
    void HideReward();
    // Another collider entered the trigger area.
    void OnTriggerEnter2D(engine::BoxCollider2D& other);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void PlayReward(engine::Vector2 from, engine::Vector2 to, float alphaFrom, float alphaTo);
    engine::BoxCollider2D* Area() const;

    bool _listening = false;
    std::vector<engine::Ref<engine::BoxCollider2D>> _inside;
};

}  // namespace tavor
