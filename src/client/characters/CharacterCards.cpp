/*
 * Assembles the character card in code and registers that factory under the card's template name,
 * from which the buddy screen makes its slot cards and its list pattern. The factory builds the
 * parts on an inactive root, connects the card to the player's data if there is any, and then
 * activates it. Frames that look different for doctors and assistants go through a common helper
 * that keeps both pictures and both colors in one fixed order.
 */
#include "client/characters/CharacterCards.h"

#include <string>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/SpriteResource.h"
#include "client/PopupTemplateParts.h"
#include "client/RootParts.h"
#include "engine/GameObject.h"
#include "skills/characters/PuxGameCharacterCard.h"

namespace tavor {
namespace {

// The doctor's look first, the assistant's second (the card's selectors
// pick by the kind of character).
constexpr float kDoctorColor[4] = {1.0f, 0.84f, 0.35f, 1.0f};
constexpr float kAssistantColor[4] = {0.45f, 0.75f, 1.0f, 1.0f};

// Returns the component instead of its object, because the card's fields point straight at the
// texts and images.
template <class T>
T* CardPartWith(engine::GameObject& parent, const char* name) {
    return popup_parts::Child(parent, name)->AddComponent<T>();
}

// Makes an image with two looks, index 0 for the doctor and index 1 for the assistant; sprites and
// colors must keep that same order. The child's name is also part of the picture names:
// "RankFrame" loads "CharacterCard_RankFrame_Doctor" and "CharacterCard_RankFrame_Assistant".
// Renaming a child therefore changes which pictures are requested.
ImageSelector* Selector(engine::GameObject& parent, const char* name) {
    engine::GameObject* obj = popup_parts::Child(parent, name);
    auto* image = obj->AddComponent<engine::Image>();
    auto* selector = obj->AddComponent<ImageSelector>();
    selector->targetImage = image;
    const std::string sprite = std::string("CharacterCard_") + name;
    selector->sprites = {engine::Sprite::Create(sprite + "_Doctor"), engine::Sprite::Create(sprite + "_Assistant")};
    selector->colors = {engine::Color(kDoctorColor[0], kDoctorColor[1], kDoctorColor[2], kDoctorColor[3]),
                        engine::Color(kAssistantColor[0], kAssistantColor[1], kAssistantColor[2], kAssistantColor[3])};
    return selector;
}

// Null when the root holds no sprite object or that object has no SpriteResource; the result is
// passed on to the card's doors as it is.
SpriteResource* RootSprites(const Global& root) {
    engine::GameObject* holder = root.Resources().sprite.Get();
    return holder ? holder->GetComponent<SpriteResource>() : nullptr;
}

// The engine calls this with nothing but a parent, so the player and master data come from the
// global root. The doors are read once, while the card is made.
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
    card->emptyObj = popup_parts::Child(*root, "EmptyFrame");
    card->efFocusObj = popup_parts::Child(*root, "FocusEffect");
    card->efCancelObj = popup_parts::Child(*root, "CancelEffect");
    card->basicCardObj = popup_parts::Child(*root, "BasicCard");
    card->disableCardObj = popup_parts::Child(*root, "DisableCard");
    card->equipCardObj = popup_parts::Child(*root, "EquipCard");
    card->imgBasicFrame = Selector(*root, "BasicFrame");
    card->imgPatternFrame = Selector(*root, "PatternFrame");
    card->imgDisableFrame = Selector(*root, "DisableFrame");
    card->txtBasicName = CardPartWith<engine::Text>(*root, "BasicName");
    card->txtEquipMainCharacterName = CardPartWith<engine::Text>(*root, "EquipMainName");
    card->txtEquipSubCharacterName = CardPartWith<engine::Text>(*root, "EquipSubName");
    card->imgCharacterPortrait = CardPartWith<engine::Image>(*root, "Portrait");
    card->lockObj = popup_parts::Child(*root, "Lock");
    card->imgMainRankFrame = Selector(*root, "RankFrame");
    card->txtMainRankLevel = CardPartWith<engine::Text>(*root, "RankLevel");
    card->rankGaugeObj = popup_parts::Child(*root, "RankGauge");
    card->imgRankGaugeColor = Selector(*root, "RankGaugeColor");
    card->imgRankGauge = CardPartWith<engine::Image>(*root, "RankGaugeFill");
    card->txtRankGauge = CardPartWith<engine::Text>(*root, "RankGaugeText");
    card->txtRankGauge->fontSize = 22;
    card->costumeBedge = popup_parts::Child(*root, "CostumeBadge");
    Global& global = Global::Inst();
    // Without player data the card is still finished and activated, but no doors are set here. A
    // card made that early needs SetDoors from its user before it can show the player's records.
    if (const GlobalMyInfo* player = root_parts::MyInfo(global)) {
        card->SetDoors(PuxGameCharacterCard::FromStores(*player, global.Master(), RootSprites(global)));
    }
    root->SetActive(true);
    return root;
}

}  // namespace

// The check lets several registrations ask for the card in any order: RegisterBuddyPopupTemplate
// and RegisterCharacterTemplates both call this, and the first one to arrive registers the
// factory.
void RegisterCharacterCardTemplate(engine::Resources& resources) {
    if (!resources.HasTemplate(CharacterCardTemplate)) resources.RegisterTemplate(CharacterCardTemplate, MakeCharacterCard);
}

}  // namespace tavor
