/*
 * Builds the object tree that the buddy popup tests run against, by hand instead of from a scene
 * file. Lay hangs every part below the popup's own object, fills the public fields the popup
 * reads, and points the list, slot and mode parts back at the popup so that their events can reach
 * it. The small helpers create named children, so each object has a parent from the moment it
 * exists.
 */
#pragma once
// The buddy screen laid out as its scene file would: back and scout buttons,
// the character list, the equip slots with one doctor card and two assistant
// cards and their effects, the mode toggles, the background and the bottom
// menu.
#include "characters/CharListLayout.h"
#include "characters/buddy/BuddyPopup.h"
#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace tavor::test {

inline engine::GameObject* BuddyChild(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

// The button sits on the card's own object, while the empty, focus, cancel and equipped markers
// are separate children that can be switched one by one. Tests read those markers through
// activeSelf.
inline PuxGameCharacterCard* MakeCard(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = BuddyChild(parent, name);
    go->AddComponent<engine::RectTransform>();
    auto* card = go->AddComponent<PuxGameCharacterCard>();
    card->btnCard = go->AddComponent<engine::Button>();
    card->emptyObj = BuddyChild(*go, "Empty");
    card->efFocusObj = BuddyChild(*go, "Focus");
    card->efCancelObj = BuddyChild(*go, "Cancel");
    card->equipCardObj = BuddyChild(*go, "Equipped");
    return card;
}

// Created switched off, so a test that finds an effect active knows that the popup's code turned
// it on.
inline engine::GameObject* Effect(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = BuddyChild(parent, name);
    go->AddComponent<engine::ParticleSystem>();
    go->SetActive(false);
    return go;
}

inline void Lay(BuddyPopup& p) {
    engine::GameObject& go = p.gameObject();
    p._btnBack = BuddyChild(go, "Back")->AddComponent<engine::Button>();
    p._btnScout = BuddyChild(go, "Scout")->AddComponent<engine::Button>();

    engine::GameObject* listObj = BuddyChild(go, "CharacterList");
    p.characterList = listObj->AddComponent<BuddyCharacterList>();
    p.characterList->buddyPopup = &p;
    p.characterList->charListScrollerController = LayCharacterList(*listObj);

    engine::GameObject* slotObj = BuddyChild(go, "EquipSlot");
    p.characterSlot = slotObj->AddComponent<BuddyCharacterSlot>();
    p.characterSlot->buddyPopup = &p;
    p.characterSlot->equipMainCard = {MakeCard(*slotObj, "MainCard")};
    // Order matters: the first card shows SLOT_TYPE_2 and the second SLOT_TYPE_3, because the
    // doctor's card takes SLOT_TYPE_1.
    p.characterSlot->equipSubCard = {MakeCard(*slotObj, "SubCard0"), MakeCard(*slotObj, "SubCard1")};
    p.characterSlot->efMainCharacterChange = Effect(*slotObj, "EfMain");
    p.characterSlot->efSubCharacterChange = Effect(*slotObj, "EfSub");
    p.characterSlot->efCharacterUnequip = Effect(*slotObj, "EfUnequip");
    p.characterSlot->efCharacterListDimBG = BuddyChild(*slotObj, "Dim");

    engine::GameObject* modeObj = BuddyChild(go, "SelectMode");
    p.selectMode = modeObj->AddComponent<BuddySelectMode>();
    p.selectMode->buddyPopup = &p;
    p.selectMode->adventure = BuddyChild(*modeObj, "Adventure")->AddComponent<engine::Toggle>();
    p.selectMode->multi = BuddyChild(*modeObj, "Multi")->AddComponent<engine::Toggle>();

    engine::GameObject* bgObj = BuddyChild(go, "SceneBG");
    p.sceneBG = bgObj->AddComponent<BuddySceneBG>();
    p.sceneBG->positionStageBg = &BuddyChild(*bgObj, "StagePos")->transform();
    p.sceneBG->positionMultiBg = &BuddyChild(*bgObj, "MultiPos")->transform();
    // Pushed in league order, since the grade picks by position: grade 3 gives a copy of League3.
    // They stay inactive because they are templates and only their copies are shown.
    for (const char* name : {"League1", "League2", "League3"}) {
        engine::GameObject* bg = BuddyChild(*bgObj, name);
        bg->SetActive(false);
        p.sceneBG->multiBgTemplates.push_back(bg);
    }
    p.menuBottom = BuddyChild(go, "MenuBottom")->AddComponent<BuddyMenuBottom>();
}

}  // namespace tavor::test
