#pragma once
// A detail panel: one character's card enlarged, optionally a highlight copy
// over a tapped card, and the character's skill text for a game mode
// (Single or Multi). Its two cards are made from the card template on first
// use and reused.
//
// Threading: main thread only.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "skills/characters/PuxGameCharacterCard.h"

namespace tavor {

class PuxGameCharacterCardInfo : public MonoBehaviourUI {
public:
    static constexpr float kCardScale = 0.9f;
    // By game mode − 1.
    static const std::array<engine::Color, 3> _skillTextColor;
    static const std::array<engine::Color, 3> _skillBackGroundColor;

    // The skill text of a character for a mode at a font size.
    using SkillText = std::function<std::string(proto::GameMode, proto::CharacterCode, int fontSize)>;

    // Doors handed to the panel's cards, and the skill text (unset: empty).
    PuxGameCharacterCard::Doors cardDoors;
    SkillText skillText;

    // tapped: the tapped card's transform, or null.
    void ShowCharacterInfo(proto::GameMode mode, proto::CharacterCode code, const engine::Transform* tapped);
    void SetStatInfo(proto::GameMode mode, proto::CharacterCode code);
    void SetSkillInfo(proto::GameMode mode, proto::CharacterCode code);

    PuxGameCharacterCard* InfoCard() const { return _infoCharacterCard.Get(); }
    PuxGameCharacterCard* HighliteCard() const { return _infoHighliteCard.Get(); }

    std::vector<engine::Sprite> sprSkill;
    engine::Sprite sprMainSkillBackGround;
    std::vector<engine::Ref<engine::GameObject>> frame;
    engine::Ref<PuxGameCharacterCard> characterCardTemplate;
    engine::Ref<engine::Button> btnCloseInfo;
    engine::Ref<engine::Transform> trInfoCharacterPos;
    engine::Ref<engine::Transform> trInfoHighLiteCharacterPos;
    engine::Ref<engine::Image> imgSkillIcon;
    engine::Ref<engine::Image> imgSkillBackGround;
    engine::Ref<engine::Text> textSkill;
    engine::Ref<engine::GameObject> objStat;

protected:
    void Start() override;

private:
    PuxGameCharacterCard* MakeCard(engine::Transform* parent);
    void Fill(PuxGameCharacterCard& card, proto::CharacterCode code);

    engine::Ref<PuxGameCharacterCard> _infoCharacterCard;
    engine::Ref<PuxGameCharacterCard> _infoHighliteCard;
};

}  // namespace tavor
