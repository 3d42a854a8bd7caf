#pragma once
// The bonus stage's box game: question boxes, each hiding a reward picture,
// swapped two at a time along arcs; a tapped box makes the 3D character
// jump towards it, and a box the character touches shows its reward.
// Nothing opens the game yet: whoever does sets up the boxes (Init) and
// starts `Shuffle` on this component.
//
// Threading: main thread only. Tasks run on this component and end with it.
#include <cstdint>
#include <vector>

#include "app/root/RandomSource.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class BonusQuestionBox;
class Pux3DModelController;

class BonusStageScene : public MonoBehaviourUI {
public:
    struct Services {
        // Draws in [min, max) for the swaps and the boxes' rewards; unset: a
        // seeded generator of the scene's own.
        RandomSource random;
    };

    // Reward picture by `BonusQuestionBox::RewardTypes` value.
    std::vector<engine::Sprite> RewardSprites;
    // The template of one box.
    engine::GameObject* boxTemplate = nullptr;
    Pux3DModelController* ModelController = nullptr;
    std::int32_t questionBoxNum = 3;
    // Seconds of shuffling; swap progress per second; pause between swaps
    // in seconds; height of a swap's arc.
    float suffleTime = 5;
    float suffleSpeed = 10;
    float suffleInterval = 0.5f;
    float suffleHeight = 200;
    // Seconds since the shuffle started.
    float shuffleTimer = 0;
    std::vector<BonusQuestionBox*> questionBoxes;

    void SetServices(Services services) { _services = std::move(services); }

    bool StartGame() const { return _startGame; }
    void SetStartGame(bool value) { _startGame = value; }
    bool IsShuffling() const { return _isShuffling; }
    void SetIsShuffling(bool value) { _isShuffling = value; }

    // The character jumps and moves along x to the box.
    void OnClickBox(engine::Transform* boxTransform);
    // Swaps random pairs of boxes until `suffleTime` has passed (checked
    // between swaps). Fewer than two boxes: ends at once.
    engine::Task Shuffle();
    // Moves `left` to where `right` stood and back along arcs; ends a frame
    // after both stand exactly at the other's start.
    engine::Task SwapPosition(engine::Transform* left, engine::Transform* right);

    // A draw in [min, max) from the injected source.
    std::int32_t Draw(std::int32_t min, std::int32_t max);

protected:
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
    RandomSource _ownRandom;
    bool _startGame = false;
    bool _isShuffling = false;
};

}  // namespace tavor
