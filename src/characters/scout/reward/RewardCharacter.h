#pragma once
// One character just received, shown with its rank and an animated rank-up
// gauge: a new character, a duplicate whose gauge grew, or a doctor whose
// rare costume was obtained. The player data still holds the state before
// the gain; the view runs from the old state to the record's, and with
// `got` writes the record's rank and gauge (and costume) into the player
// data after it has read the old state.
//
// The gauge runs from the old gauge to the old rank row's gauge on a
// rank-up, else to the new gauge, over the old row's gauge as maximum; a
// row gauge of 0 (or no row) shows the gauge full without a run. When the
// fill tween of `imgRankGauge` ends full, a rank-up fires "rankup", the top
// rank shows `textRankMax`, a lower rank plays "Rank_Up" and empties the
// gauge, and the rank text shows the new rank.
//
// Threading: main thread only; the gauge end arrives from the fill tween.
#include <array>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/rewards/RewardCharacterView.h"

namespace tavor {

// The fill of the object's image.
class TweenImageFill : public engine::ValueTweenComponent<float> {
protected:
    float Read() const override;
    void Write(const float& value) override;
};

class RewardCharacter : public MonoBehaviourUI, public IRewardCharacterDisplay {
public:
    static constexpr std::int32_t kTopRank = 5;
    static constexpr const char* kSoundGroup = "SOUND_SCOUT";

    // Indexed by character type: 0 doctor, 1 assistant.
    std::array<engine::Sprite, 2> sprRank{};
    std::array<engine::Sprite, 2> sprRankGauge{};
    std::array<engine::Sprite, 2> sprRankGaugeLights{};
    engine::Image* imgRank = nullptr;
    engine::Text* textRankValue = nullptr;
    engine::Image* imgRankGauge = nullptr;
    engine::Image* imgRankGaugeLight = nullptr;
    engine::Image* imgRankGaugeMask = nullptr;
    TweenImageFill* tifRankGauge = nullptr;
    TweenImageFill* tifRankGaugeLight = nullptr;
    TweenImageFill* tifRankGaugeMask = nullptr;
    engine::TweenAlpha* taRankGaugeLight = nullptr;
    engine::TweenAlpha* taBarEff = nullptr;
    engine::TweenPosition* tpBarEff = nullptr;
    engine::GameObject* particleRewardGaugeEff = nullptr;
    engine::TweenPosition* tpRewardGaugeEff = nullptr;
    engine::GameObject* particleRankUpGauge = nullptr;
    engine::GameObject* goBlurRankup = nullptr;
    engine::GameObject* goEfRankup = nullptr;
    engine::GameObject* goRankupArrow = nullptr;
    engine::RectTransform* rtEfRankUpArrow = nullptr;
    std::array<engine::RectTransform*, 3> rtImgArrow{};
    engine::GameObject* textRankMax = nullptr;
    engine::Text* textCharacterName = nullptr;
    engine::Animator* animGetCharacter = nullptr;
    engine::GameObject* particleBgEff = nullptr;
    engine::GameObject* goMainCharacterDeco = nullptr;
    engine::GameObject* mainCharacterRenderTexture = nullptr;
    engine::Image* subCharacter = nullptr;
    engine::GameObject* goNormalEffect = nullptr;
    engine::GameObject* goRareEffect = nullptr;
    engine::GameObject* goRareMark = nullptr;

    void SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) override;

    const RewardCharacterRecord& Record() const { return _record; }
    bool IsRankUp() const { return _rankUp; }

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void ShowGaugeDirection(std::int32_t cur, std::int32_t goal, std::int32_t max);
    void OnGaugeFilled();
    void SetFills(float value);
    void PlaceArrows();
    void Fire(const char* trigger);

    RewardCharacterRecord _record;
    bool _rankUp = false;
    int _characterType = 0;
    // A copy starts without the original's subscription.
    struct TweenEnd {
        engine::Subscription subscription;
        TweenEnd() = default;
        TweenEnd(const TweenEnd&) {}
        TweenEnd& operator=(const TweenEnd&) {
            subscription.Dispose();
            return *this;
        }
    };
    TweenEnd _diposeTween;
};

}  // namespace tavor
