#pragma once
// The hidden-card box and its cards. `ShowBoxReward` shows the box, hides
// the item containers, makes its two cards from the template on first use
// (under `objItemReward`), plays the card sound and opens the box 1.3 s
// later; `OpenBox` plays the open state, hides the cards and hides the box
// once the state has played. The OK button moves the cards back under
// `objItemReward` and hides the box. A card shows "WORLD <n>" of the
// progress model's cleared stage and hides its character pictures.
//
// Threading: main thread only. The waits are tasks of the box: hiding the
// box ends them. No stage code calls these; scene data does.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/PuxSound.h"

namespace tavor {

using RewardSoundDoor = std::function<void(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play)>;

class PuxsGameHiddenRewardItem final : public engine::Component {
public:
    engine::Ref<engine::Image> imageCharacter;
    std::vector<engine::Ref<engine::GameObject>> characterImages;
    engine::Ref<engine::Text> textWorld;
    engine::Ref<engine::Text> textUserName;
    engine::Ref<engine::Text> textSerial;

    // The cleared stage is read at each call; null: no world is written.
    void SetProgress(const SingleGameInfo* progress) { _progress = progress; }
    void SetRewardItem();

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    const SingleGameInfo* _progress = nullptr;
};

class PuxsGameHiddenReward final : public engine::Component {
public:
    static constexpr const char* kOpenState = "AN_Box_W_Hidden_Reward_Open";
    static constexpr double kOpenDelay = 1.3;

    engine::Sprite sprMoney;
    engine::Sprite sprGem;
    engine::Ref<engine::GameObject> objItemReward;
    std::vector<engine::Ref<engine::GameObject>> itemContainer;
    engine::Ref<PuxsGameHiddenRewardItem> itemTemplate;
    engine::Ref<engine::Button> btnBox;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Animator> animReward;

    void SetPlaySound(RewardSoundDoor playSound) { _playSound = std::move(playSound); }
    void ShowBoxReward();
    void OpenBox();

    const std::array<engine::Ref<PuxsGameHiddenRewardItem>, 2>& Items() const { return _item; }

protected:
    void Start() override;

private:
    void Prepare();
    engine::Task CoShowBoxReward();
    engine::Task CoOpenBox();

    int _animHash_Open = 0;
    [[maybe_unused]] int _animHash_Appear = 0;  // named with the box; no step plays it
    std::array<engine::Ref<PuxsGameHiddenRewardItem>, 2> _item;
    RewardSoundDoor _playSound;
    engine::Subscription _okClick;
};

}  // namespace tavor
