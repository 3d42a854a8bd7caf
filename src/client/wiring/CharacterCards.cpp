/*
 * Builds the character card in code and offers it to the resources as a template, so a card is
 * made each time the template's maker runs. The maker creates an inactive root, hangs the card's
 * parts under it and stores their pointers in the card's fields, then fills the card's doors from
 * the global root's stores and switches it on. The small helpers each make one named child, with
 * or without a component.
 */
#include "client/wiring/CharacterCards.h"

#include <string>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/SpriteResource.h"
#include "engine/GameObject.h"
#include "skills/characters/PuxGameCharacterCard.h"

namespace tavor {
namespace {

// The doctor's look first, the assistant's second (the card's selectors
// pick by the kind of character).
constexpr float kDoctorColor[4] = {1.0f, 0.84f, 0.35f, 1.0f};
constexpr float kAssistantColor[4] = {0.45f, 0.75f, 1.0f, 1.0f};

engine::GameObject* Part(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

template <class T>
T* PartWith(engine::GameObject& parent, const char* name) {
    return Part(parent, name)->AddComponent<T>();
}

// Makes one child holding both an image and the selector that drives it. Sprites and colours are
// parallel lists, doctor at index 0 and assistant at index 1, so a change of order in one needs
// the same change in the other. "RankFrame" gives CharacterCard_RankFrame_Doctor and
// CharacterCard_RankFrame_Assistant, which ties the child's name to its sprite names: renaming the
// child changes the sprites asked for.
ImageSelector* Selector(engine::GameObject& parent, const char* name) {
    engine::GameObject* obj = Part(parent, name);
    auto* image = obj->AddComponent<engine::Image>();
    auto* selector = obj->AddComponent<ImageSelector>();
    selector->targetImage = image;
    const std::string sprite = std::string("CharacterCard_") + name;
    selector->sprites = {engine::Sprite::Create(sprite + "_Doctor"), engine::Sprite::Create(sprite + "_Assistant")};
    selector->colors = {engine::Color(kDoctorColor[0], kDoctorColor[1], kDoctorColor[2], kDoctorColor[3]),
                        engine::Color(kAssistantColor[0], kAssistantColor[1], kAssistantColor[2], kAssistantColor[3])};
    return selector;
}

// Null both when the root has no sprite holder and when the holder lacks the component; the result
// goes on to FromStores unchecked.
SpriteResource* RootSprites(const Global& root) {
    engine::GameObject* holder = root.Resources().sprite.Get();
    return holder ? holder->GetComponent<SpriteResource>() : nullptr;
}

engine::GameObject* MakeCharacterCard(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(CharacterCardTemplate, parent);
    // Made inactive so the doors are in place before the card starts.
    root->SetActive(false);
    auto* card = root->AddComponent<PuxGameCharacterCard>();
    card->aniShaking = root->AddComponent<engine::Animation>();
    card->aniShaking->AddClip({PuxGameCharacterCard::ANIMATIONNAME_SHAKING01, 0.5, true});
    card->aniShaking->AddClip({PuxGameCharacterCard::ANIMATIONNAME_SHAKING02, 0.5, true});
    card->aniShaking->AddClip({PuxGameCharacterCard::ANIMATIONNAME_SELECT, 0.3, false});
    card->btnCard = root->AddComponent<engine::Button>();
    card->emptyObj = Part(*root, "EmptyFrame");
    card->efFocusObj = Part(*root, "FocusEffect");
    card->efCancelObj = Part(*root, "CancelEffect");
    card->basicCardObj = Part(*root, "BasicCard");
    card->disableCardObj = Part(*root, "DisableCard");
    card->equipCardObj = Part(*root, "EquipCard");
    card->imgBasicFrame = Selector(*root, "BasicFrame");
    card->imgPatternFrame = Selector(*root, "PatternFrame");
    card->imgDisableFrame = Selector(*root, "DisableFrame");
    card->txtBasicName = PartWith<engine::Text>(*root, "BasicName");
    card->txtEquipMainCharacterName = PartWith<engine::Text>(*root, "EquipMainName");
    card->txtEquipSubCharacterName = PartWith<engine::Text>(*root, "EquipSubName");
    card->imgCharacterPortrait = PartWith<engine::Image>(*root, "Portrait");
    card->lockObj = Part(*root, "Lock");
    card->imgMainRankFrame = Selector(*root, "RankFrame");
    card->txtMainRankLevel = PartWith<engine::Text>(*root, "RankLevel");
    card->rankGaugeObj = Part(*root, "RankGauge");
    card->imgRankGaugeColor = Selector(*root, "RankGaugeColor");
    card->imgRankGauge = PartWith<engine::Image>(*root, "RankGaugeFill");
    card->txtRankGauge = PartWith<engine::Text>(*root, "RankGaugeText");
    card->txtRankGauge->fontSize = 22;
    card->costumeBedge = Part(*root, "CostumeBadge");
    const Global& global = Global::Inst();
    // The stores are read when a card is made, not when the template is registered. If the player
    // data is null or of another type, the cast gives null and the card is still returned, with no
    // doors set here.
    if (const auto* player = dynamic_cast<const GlobalMyInfo*>(global.MyInfo())) {
        card->SetDoors(PuxGameCharacterCard::FromStores(*player, global.Master(), RootSprites(global)));
    }
    root->SetActive(true);
    return root;
}

}  // namespace

// The first registration under this name is kept, so calling again changes nothing.
void RegisterCharacterCardTemplate(engine::Resources& resources) {
    if (!resources.HasTemplate(CharacterCardTemplate)) resources.RegisterTemplate(CharacterCardTemplate, MakeCharacterCard);
}

}  // namespace tavor
