/*
 * Fills and shows a detail panel for one character. ShowCharacterInfo drives it all: it lights the
 * frame of the mode, makes or reuses the enlarged card, places the highlight copy when a tapped
 * card is given, then sets the stat and skill parts. Closing only deactivates the panel, so its
 * cards stay for the next show. cardDoors and skillText have to be set before that call, since
 * both are read during it.
 */
#include "skills/characters/PuxGameCharacterCardInfo.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

const std::array<engine::Color, 3> PuxGameCharacterCardInfo::_skillTextColor = {
    engine::Color32(12, 46, 73, 255), engine::Color32(120, 85, 32, 255), engine::Color32(152, 30, 30, 255)};
const std::array<engine::Color, 3> PuxGameCharacterCardInfo::_skillBackGroundColor = {
    engine::Color32(11, 113, 225, 255), engine::Color32(255, 192, 24, 255), engine::Color32(248, 108, 109, 255)};

namespace {

// The mode's index in the per-mode tables, or -1 outside them.
int ModeIndex(proto::GameMode mode, std::size_t size) {
    // The tables start at the mode with value 1: with three entries, value 1 gives 0, value 3
    // gives 2, and 0 or 4 gives -1.
    const int index = static_cast<int>(mode) - 1;
    return index >= 0 && static_cast<std::size_t>(index) < size ? index : -1;
}

}  // namespace

void PuxGameCharacterCardInfo::Start() {
    if (btnCloseInfo) btnCloseInfo->onClick.Subscribe([this] { gameObject().SetActive(false); }).AddTo(lifetime());
}

PuxGameCharacterCard* PuxGameCharacterCardInfo::MakeCard(engine::Transform* parent) {
    PuxGameCharacterCard* original = characterCardTemplate.Get();
    if (!original) return nullptr;
    PuxGameCharacterCard* card = engine::Instantiate(*original, parent);
    if (!card) return nullptr;
    card->transform().localPosition = {0, 0, 0};
    card->transform().localScale = {kCardScale, kCardScale, kCardScale};
    return card;
}

void PuxGameCharacterCardInfo::Fill(PuxGameCharacterCard& card, proto::CharacterCode code) {
    // The doors go in first because SetCharacterCard reads the player's record through them.
    card.SetDoors(cardDoors);
    card.SetCharacterCard(code, false, proto::GAME_MODE_NONE, nullptr, true);
}

void PuxGameCharacterCardInfo::ShowCharacterInfo(proto::GameMode mode, proto::CharacterCode code,
                                                 const engine::Transform* tapped) {
    // Hidden up front, so that a show without a tapped card does not keep the highlight of the
    // previous one.
    if (_infoHighliteCard) SetObjectActive(&_infoHighliteCard->gameObject(), false);
    gameObject().SetActive(true);
    for (std::size_t i = 1; i <= frame.size(); ++i) {
        SetObjectActive(frame[i - 1], static_cast<int>(mode) == static_cast<int>(i));
    }
    if (!_infoCharacterCard) _infoCharacterCard = MakeCard(trInfoCharacterPos.Get());
    if (_infoCharacterCard) Fill(*_infoCharacterCard, code);
    if (tapped) {
        if (!_infoHighliteCard) _infoHighliteCard = MakeCard(trInfoHighLiteCharacterPos.Get());
        if (_infoHighliteCard) {
            Fill(*_infoHighliteCard, code);
            SetObjectActive(&_infoHighliteCard->gameObject(), true);
            // Replaces the zero local position from MakeCard; a reused highlight moves to the
            // newly tapped card the same way.
            _infoHighliteCard->transform().SetPosition(tapped->position());
        }
    }
    SetStatInfo(mode, code);
    SetSkillInfo(mode, code);
}

void PuxGameCharacterCardInfo::SetStatInfo(proto::GameMode mode, proto::CharacterCode code) {
    (void)mode;
    (void)code;
    SetObjectActive(objStat, false);
}

void PuxGameCharacterCardInfo::SetSkillInfo(proto::GameMode mode, proto::CharacterCode code) {
    // Only Single and Multi have a look; any other mode leaves the skill part as it is.
    const int colorIndex = ModeIndex(mode, _skillTextColor.size());
    if (colorIndex < 0) return;
    // Looked up separately because sprSkill may hold fewer entries than the colour tables: with
    // one sprite, mode value 2 has colour index 1 but icon index -1, and the icon stays as it was
    // while the colours change.
    const int iconIndex = ModeIndex(mode, sprSkill.size());
    if (imgSkillIcon && iconIndex >= 0) {
        const engine::Sprite& icon = sprSkill[static_cast<std::size_t>(iconIndex)];
        imgSkillIcon->sprite = icon;
        if (auto* rect = imgSkillIcon->gameObject().GetComponent<engine::RectTransform>()) {
            rect->sizeDelta = {icon.rect().width, icon.rect().height};
        }
    }
    if (imgSkillBackGround) {
        imgSkillBackGround->sprite = sprMainSkillBackGround;
        imgSkillBackGround->color = _skillBackGroundColor[static_cast<std::size_t>(colorIndex)];
    }
    if (textSkill) {
        textSkill->color = _skillTextColor[static_cast<std::size_t>(colorIndex)];
        textSkill->text = skillText ? skillText(mode, code, textSkill->fontSize) : std::string();
    }
}

}  // namespace tavor
