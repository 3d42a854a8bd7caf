/*
 * Builds the object tree of the last bonus in code and stores references to its parts in the
 * PuxsGameLastBonus component. BuildLastBonus makes the background, the rows, the gain effect and
 * the fireworks in turn, with helpers for the repeated pieces. The clips carry names and lengths,
 * and the component reads the start clip's length back to time its sequence. The gain effect and
 * firework pictures start inactive and are left for the component to control.
 */
#include "stage/result/LastBonusTemplate.h"

#include <array>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageShared.h"
#include "stage/score/PuxsGameScoreBase.h"

namespace tavor {

namespace {

using BonusTypes = PuxsGameLastBonusList::BonusTypes;

// Indexed by row number, so the order has to match BonusTypes; the array size is tied to kRows.
constexpr std::array<const char*, PuxsGameLastBonus::kRows> kRowNames{
    "List_RemainingPill", "List_RemainingTime", "List_SubCharacter1", "List_SubCharacter2", "List_Item"};
constexpr float kRowTop = 220.0f;
// Rows go downwards from kRowTop: rows 0 to 4 sit at 220, 110, 0, -110 and -220, centred on the
// list.
constexpr float kRowStep = 110.0f;
constexpr float kPanelX = -120.0f;

using stage_shared::Child;

engine::Text* CountTextChild(const std::string& name, engine::Transform& parent, engine::Vector3 place) {
    engine::GameObject* obj = Child(name, parent);
    obj->transform().localPosition = place;
    auto* text = obj->AddComponent<engine::Text>();
    text->text = "0";
    return text;
}

engine::Animator* BuildBackground(engine::Transform& root) {
    engine::GameObject* obj = Child("LastBonusBG", root);
    auto controller = std::make_shared<engine::AnimatorController>();
    // The component looks this clip up by kStartClip through the controller and waits for its
    // length, so changing the seconds here also moves the first row's appearance.
    controller->AddClip({PuxsGameLastBonus::kStartClip, LastBonusTemplate::kStartClipSeconds, false});
    controller->AddState(0, {PuxsGameLastBonus::kStartClip, PuxsGameLastBonus::kStartClip});
    auto* animator = obj->AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    return animator;
}

PuxsGameLastBonusList* BuildRow(int index, engine::Transform& parent) {
    engine::GameObject* obj = Child(kRowNames[static_cast<std::size_t>(index)], parent);
    obj->transform().localPosition = {0.0f, kRowTop - kRowStep * static_cast<float>(index), 0.0f};
    auto* animation = obj->AddComponent<engine::Animation>();
    animation->SetClip({LastBonusTemplate::kRowShowClip, LastBonusTemplate::kRowShowSeconds, false});
    // The clips are registered under the names in _countAniName, so the row component and its
    // animation share one set of names.
    for (std::string_view name : PuxsGameLastBonusList::_countAniName) {
        animation->AddClip({std::string(name), LastBonusTemplate::kRowCountSeconds, false});
    }
    auto* row = obj->AddComponent<PuxsGameLastBonusList>();

    engine::GameObject* panel = Child("Panel", obj->transform());
    panel->transform().localPosition = {kPanelX, 0.0f, 0.0f};
    // The panel is also where the row's score trail starts, so moving it moves the trail's origin.
    row->trPanel = &panel->transform();
    engine::GameObject* iconRoot = Child("IconRoot", panel->transform());
    iconRoot->transform().localPosition = {-140.0f, 0.0f, 0.0f};
    engine::GameObject* icon = Child("Icon", iconRoot->transform());
    icon->GetComponent<engine::RectTransform>()->sizeDelta = {100.0f, 100.0f};
    row->iconImg = icon->AddComponent<engine::Image>();
    row->scoreText = CountTextChild("TextScore", panel->transform(), {180.0f, 0.0f, 0.0f});
    row->countText = CountTextChild("TextCount", panel->transform(), {-40.0f, 0.0f, 0.0f});
    return row;
}

}  // namespace

PuxsGameLastBonus* BuildLastBonus(engine::GameObject& obj) {
    // The RectTransform is put in place before the bonus component and the children are added.
    if (!obj.GetComponent<engine::RectTransform>()) obj.AddComponent<engine::RectTransform>();
    auto* bonus = obj.GetComponent<PuxsGameLastBonus>();
    if (!bonus) bonus = obj.AddComponent<PuxsGameLastBonus>();
    engine::Transform& root = obj.transform();

    bonus->animLastBonus = BuildBackground(root);

    engine::GameObject* list = Child("List", root);
    // Emptied first so that an existing component ends up with exactly kRows references, with the
    // list index equal to the row number.
    bonus->bonusList.clear();
    for (int i = 0; i < PuxsGameLastBonus::kRows; ++i) bonus->bonusList.emplace_back(BuildRow(i, list->transform()));

    engine::GameObject* gain = Child("LastBonusGainEffect", root);
    const engine::Vector2 gainPos = PuxsGameScoreBase::lastBonusGainEffectPos;
    // Both positions are set from the same point, as ShowLastBonus does when its service supplies
    // a new one.
    gain->GetComponent<engine::RectTransform>()->anchoredPosition = gainPos;
    gain->transform().localPosition = {gainPos.x, gainPos.y, 0.0f};
    // Stays off until a trail lands; OnTrailLanded then switches it on.
    gain->SetActive(false);
    bonus->lastBonusGainEffect = gain;

    engine::GameObject* fireworks = Child("Firework", root);
    auto* animation = fireworks->AddComponent<engine::Animation>();
    // Keeps the looping fireworks clip from starting by itself when the object becomes active.
    animation->playAutomatically = false;
    animation->SetClip({LastBonusTemplate::kFireworkClip, LastBonusTemplate::kFireworkSeconds, true});
    bonus->fireworkAni = animation;
    bonus->objFirework.clear();
    for (int i = 0; i < LastBonusTemplate::kFireworks; ++i) {
        engine::GameObject* picture = Child("Firework_" + std::to_string(i + 1), fireworks->transform());
        picture->AddComponent<engine::Image>();
        picture->SetActive(false);
        bonus->objFirework.emplace_back(picture);
    }
    return bonus;
}

}  // namespace tavor
