/*
 * Shuffles the question boxes by swapping random pairs, and sends the character jumping to a
 * tapped box. `Shuffle` picks two indices through `Draw`, awaits `SwapPosition` and pauses, while
 * `Update` advances the timer that ends the loop; the two share `_isShuffling` and `shuffleTimer`.
 * Swaps exchange positions only, so the order of `questionBoxes` stays the same. Both tasks hold a
 * `Ref` to the scene and test it after a wait, before touching members again.
 */
#include "world/map/bonus/BonusStageScene.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "skills/characters/Pux3DModelController.h"
#include "world/map/bonus/BonusQuestionBox.h"

namespace tavor {

namespace {

// A source stuck on one value must not hang the draw of the second box.
constexpr int kMaxRedraws = 64;

float FrameTime() { return static_cast<float>(engine::Engine::Instance().time().deltaTime()); }

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

std::int32_t BonusStageScene::Draw(std::int32_t min, std::int32_t max) {
    if (_services.random) return DrawInRange(_services.random, min, max);
    // Created on the first draw without an injected source and then kept, so later draws continue
    // one sequence instead of restarting from the seed.
    if (!_ownRandom) _ownRandom = MakeSeededRandomSource(static_cast<std::uint32_t>(GetInstanceID()));
    return DrawInRange(_ownRandom, min, max);
}

void BonusStageScene::Update() {
    // `Shuffle` leaves its loop by this timer, so the flag has to stay set while it runs.
    if (_isShuffling) shuffleTimer += FrameTime();
}

void BonusStageScene::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    boxTemplate = Remap(map, boxTemplate);
    ModelController = Remap(map, ModelController);
    for (auto*& box : questionBoxes) box = Remap(map, box);
}

void BonusStageScene::OnClickBox(engine::Transform* boxTransform) {
    if (ModelController == nullptr || boxTransform == nullptr) return;
    ModelController->SetState(Pux3DModelController::CharacterState::JUMP);
    ModelController->MoveTo(boxTransform->position(), 1.0f, Pux3DModelController::MoveFlags::X);
}

engine::Task BonusStageScene::Shuffle() {
    const engine::Ref<BonusStageScene> self(this);
    _isShuffling = true;
    shuffleTimer = 0;
    while (self && shuffleTimer < suffleTime) {
        const auto count = static_cast<std::int32_t>(questionBoxes.size());
        // No pair to swap.
        if (count < 2) break;
        const std::int32_t left = Draw(0, count);
        std::int32_t right = Draw(0, count);
        // Draws again until the indices differ; if 64 retries all repeat `left`, the next index is
        // taken, wrapping round: with three boxes, left 2 gives right 0.
        for (int i = 0; right == left && i < kMaxRedraws; ++i) right = Draw(0, count);
        if (right == left) right = (left + 1) % count;
        BonusQuestionBox* a = questionBoxes[static_cast<std::size_t>(left)];
        BonusQuestionBox* b = questionBoxes[static_cast<std::size_t>(right)];
        // An empty slot passes nullptr, which costs one frame and moves nothing.
        engine::Task swap = SwapPosition(a ? &a->transform() : nullptr, b ? &b->transform() : nullptr);
        co_await swap;
        if (!self) co_return;
        if (suffleInterval > 0) {
            co_await engine::WaitForSeconds(suffleInterval);
            if (!self) co_return;
        }
    }
    if (self) _isShuffling = false;
}

engine::Task BonusStageScene::SwapPosition(engine::Transform* left, engine::Transform* right) {
    const engine::Ref<BonusStageScene> self(this);
    const engine::Ref<engine::Transform> leftRef(left);
    const engine::Ref<engine::Transform> rightRef(right);
    if (left == nullptr || right == nullptr) {
        // Still one frame, so that a loop of swaps always moves on in time.
        co_await engine::NextFrame();
        co_return;
    }
    const engine::Vector3 leftStart = left->localPosition;
    const engine::Vector3 rightStart = right->localPosition;
    // Without a speed the swap would never end: it jumps instead.
    float t = suffleSpeed > 0 ? 0.0f : 1.0f;
    while (t < 1) {
        if (!self || !leftRef || !rightRef) co_return;
        // The arc is zero at both ends and highest halfway: at t 0.5 with height 200, `left`
        // passes 200 below the midpoint and `right` 200 above it.
        const float height = std::sin(t * std::numbers::pi_v<float>) * suffleHeight;
        left->localPosition = Lerp(leftStart, rightStart, t) - engine::Vector3{0, height, 0};
        right->localPosition = Lerp(rightStart, leftStart, t) + engine::Vector3{0, height, 0};
        t += FrameTime() * suffleSpeed;
        co_await engine::NextFrame();
    }
    if (!self || !leftRef || !rightRef) co_return;
    // The last step can carry t past 1 without drawing it, so the exact end positions are set
    // here; otherwise repeated swaps would drift away from the slots.
    left->localPosition = rightStart;
    right->localPosition = leftStart;
    co_await engine::NextFrame();
}

}  // namespace tavor
