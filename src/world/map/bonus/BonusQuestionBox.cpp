/*
 * Runs one box: Init draws a reward, sets its picture and connects the button to the scene.
 * FixedUpdate compares the colliders overlapping the area with those of the previous step and
 * reports newcomers to OnTriggerEnter2D, which reveals the reward for the player's collider.
 * ShowReward and HideReward play the same two tweens with their ends swapped.
 */
#include "world/map/bonus/BonusQuestionBox.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "world/map/bonus/BonusStageScene.h"

namespace tavor {

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

// _listening and _inside are left at their defaults: the click subscription captures the source's
// this, so a copy has to subscribe for itself through Init.
BonusQuestionBox::BonusQuestionBox(const BonusQuestionBox& other)
    : MonoBehaviourUI(other),
      TweenPosOfReward(other.TweenPosOfReward),
      TweenAlphaOfReward(other.TweenAlphaOfReward),
      RewardImg(other.RewardImg),
      ShowPosOfReward(other.ShowPosOfReward),
      HidePosOfReward(other.HidePosOfReward),
      DurationOfRewardAni(other.DurationOfRewardAni),
      bunusScene(other.bunusScene),
      rewardType(other.rewardType),
      triggerArea(other.triggerArea) {}

void BonusQuestionBox::Awake() {
    // The picture starts transparent and both tweens are off until PlayReward enables them.
    if (RewardImg) RewardImg->color.a = 0;
    if (TweenPosOfReward) TweenPosOfReward->SetEnabled(false);
    if (TweenAlphaOfReward) TweenAlphaOfReward->SetEnabled(false);
}

void BonusQuestionBox::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    TweenPosOfReward = Remap(map, TweenPosOfReward);
    TweenAlphaOfReward = Remap(map, TweenAlphaOfReward);
    RewardImg = Remap(map, RewardImg);
    bunusScene = Remap(map, bunusScene);
    triggerArea = Remap(map, triggerArea);
}

void BonusQuestionBox::Init(BonusStageScene* scene) {
    // Must be set before SetReward, which takes the sprite from this scene. Without a scene the
    // reward is VIRUS and the picture stays as it was.
    bunusScene = scene;
    const std::int32_t drawn = scene ? scene->Draw(static_cast<std::int32_t>(RewardTypes::VIRUS),
                                                   static_cast<std::int32_t>(RewardTypes::RUBY) + 1)
                                     : static_cast<std::int32_t>(RewardTypes::VIRUS);
    rewardType = static_cast<RewardTypes>(drawn);
    SetReward(rewardType);
    // A repeated Init draws a new reward but must not subscribe again, or one click would reach
    // the scene twice. Without a button the flag stays false, so a later Init tries again.
    if (_listening) return;
    if (auto* button = GetComponent<engine::Button>()) {
        _listening = true;
        button->onClick
            .Subscribe([this] {
                // Reads the member at click time, so a scene given by a later Init is the one that
                // gets the click.
                if (bunusScene) bunusScene->OnClickBox(&transform());
            })
            .AddTo(lifetime());
    }
}

void BonusQuestionBox::SetReward(RewardTypes reward) {
    if (RewardImg == nullptr || bunusScene == nullptr) return;
    // The enum value is the index itself, so COIN uses entry 2 and entry 0 belongs to NONE.
    const auto index = static_cast<std::int32_t>(reward);
    if (index < 0 || index >= static_cast<std::int32_t>(bunusScene->RewardSprites.size())) return;
    RewardImg->sprite = bunusScene->RewardSprites[static_cast<std::size_t>(index)];
}

void BonusQuestionBox::PlayReward(engine::Vector2 from, engine::Vector2 to, float alphaFrom, float alphaTo) {
    if (TweenPosOfReward) {
        TweenPosOfReward->SetEnabled(true);
        TweenPosOfReward->duration = DurationOfRewardAni;
        TweenPosOfReward->from = engine::Vector3{from.x, from.y, 0};
        TweenPosOfReward->to = engine::Vector3{to.x, to.y, 0};
        TweenPosOfReward->ResetToBeginning();
        TweenPosOfReward->PlayForward();
    }
    if (TweenAlphaOfReward) {
        TweenAlphaOfReward->SetEnabled(true);
        TweenAlphaOfReward->duration = DurationOfRewardAni;
        TweenAlphaOfReward->from = alphaFrom;
        TweenAlphaOfReward->to = alphaTo;
        TweenAlphaOfReward->ResetToBeginning();
        TweenAlphaOfReward->PlayForward();
    }
}

void BonusQuestionBox::ShowReward() { PlayReward(HidePosOfReward, ShowPosOfReward, 0, 1); }

void BonusQuestionBox::HideReward() { PlayReward(ShowPosOfReward, HidePosOfReward, 1, 0); }

void BonusQuestionBox::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    if (other.gameObject().CompareTag(kPlayerTag)) ShowReward();
}

engine::BoxCollider2D* BonusQuestionBox::Area() const {
    return triggerArea ? triggerArea : GetComponent<engine::BoxCollider2D>();
}

void BonusQuestionBox::FixedUpdate() {
    engine::BoxCollider2D* area = Area();
    if (area == nullptr || !area->isActiveAndEnabled()) {
        // Forgetting the contents makes a collider that is still there count as entering once the
        // area is active again.
        _inside.clear();
        return;
    }
    const engine::Rect mine = area->worldRect();
    std::vector<engine::Ref<engine::BoxCollider2D>> now;
    for (engine::BoxCollider2D* other : engine::Engine::Instance().FindObjectsOfType<engine::BoxCollider2D>()) {
        // An inactive collider drops out of the set, so it enters anew when reactivated in place.
        if (other == area || !other->isActiveAndEnabled()) continue;
        if (Overlap(mine, other->worldRect())) now.emplace_back(other);
    }
    const std::vector<engine::Ref<engine::BoxCollider2D>> before = std::move(_inside);
    // Stored before the callbacks run, so the next step compares against this step even if the
    // loop returns early.
    _inside = now;
    const engine::Ref<BonusQuestionBox> self(this);
    for (const auto& entered : now) {
        // A callback may destroy this box or another collider in the list; the Refs are tested
        // before each use for that reason.
        if (!self) return;
        const bool wasInside = std::any_of(before.begin(), before.end(),
                                           [&](const auto& b) { return b.Get() == entered.Get(); });
        if (!wasInside && entered) OnTriggerEnter2D(*entered.Get());
    }
}

}  // namespace tavor
