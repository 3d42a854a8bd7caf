#pragma once
// A result card of the main character: the Main model at the full-result
// place jumping, the rank frame, stroke and font of the character's grade
// (0 for ranks up to 2, 1 for 3 and 4, 2 from 5), the rank number, the
// experience gauge with the gain, and the level-up effects. Nothing of the
// stage calls it; scene data does.
//
// Threading: main thread only. The delayed effects are tasks of the card:
// hiding it ends them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "User.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "stage/figures/CharacterFigure.h"
#include "stage/widgets/GaugeAnimation.h"

namespace tavor {

class PuxsGameResultCharacterCard final : public engine::Component {
public:
    static constexpr const char* kRankUpState = "AN_Level_Up";
    static constexpr const char* kRankIdleState = "AN_Level_Up_Idle";
    static constexpr double kLevelUpEffectDelay = 1.7;
    static constexpr double kLevelUpJumpDelay = 1.5;

    std::vector<engine::Font> rankFont;
    std::vector<engine::Sprite> sprRankFrame;
    std::vector<engine::Sprite> sprRankStroke;
    engine::Ref<engine::RawImage> mainCharacterTexture;
    engine::Ref<engine::Image> imgFootHold;
    engine::Ref<engine::Image> imgRankFrame;
    engine::Ref<engine::Image> imgRankStroke;
    engine::Ref<engine::Text> textRank;
    engine::Ref<engine::Text> textLv;
    engine::Ref<GaugeAnimation> expGaugeAnim;
    engine::Ref<engine::GameObject> expMaxImg;
    engine::Ref<engine::TweenScale> twScale;
    engine::Ref<engine::GameObject> levelUpEffect;
    engine::Ref<engine::GameObject> gaugeFullEffect;
    bool isLevelup = false;

    // The same services as the figures: the character manager and the
    // player's character data.
    void SetServices(CharacterFigureServices services) { _services = std::move(services); }

    void SetResultCharacter(proto::CharacterCode characterCode, std::int32_t getExp);
    void PlayGuageAnimation(float waitTime);
    void OnLevelUp();
    void OnLevelUp(const proto::CharacterData& newCharacterInfo);

    const proto::CharacterData& CharacterData() const { return _characterData; }
    std::int32_t Grade() const { return _grade; }
    std::int32_t RemainingGainExp() const { return _remainingGainExp; }

protected:
    void Start() override;

private:
    engine::Task CoLevelUpEffect(double delay);
    engine::Task CoJumpLater(double delay);
    static void Restart(engine::GameObject* effect);

    CharacterFigureServices _services;
    proto::CharacterData _characterData;
    std::int32_t _grade = 0;
    std::int32_t _remainingGainExp = 0;
    int _animHash_RankUp = 0;
    int _animHash_RankIdle = 0;
};

}  // namespace tavor
