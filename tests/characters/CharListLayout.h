/*
 * Builds a character list by hand for tests, so that no scene or asset is needed. The card and the
 * line are templates: they are filled in completely, switched off and handed to the list, which
 * makes its visible lines from them. The caller adds the services and starts the list.
 */
#pragma once
// A character list laid out on `holder` for tests: the recycling list, a
// card template and a line of four places with its title, whose text is
// styled per game mode (`kTitleColors`, by mode).
#include "characters/list/CharListScrollerController.h"
#include "engine/Engine.h"

namespace tavor::test {

// Indexed directly by the game mode's value, so the order of the entries has to follow the enum.
inline const std::vector<engine::Color> kTitleColors = {engine::Color::white(), engine::Color(0, 0, 1, 1),
                                                        engine::Color(1, 0.5f, 0, 1)};

inline CharListScrollerController* LayCharacterList(engine::GameObject& holder) {
    auto child = [](engine::GameObject& parent, const char* name) {
        return engine::GameObject::Create(name, &parent.transform());
    };
    auto* list = holder.AddComponent<CharListScrollerController>();
    list->scroller = child(holder, "Scroller")->AddComponent<RecyclingList>();
    // High enough to show every line at once: at 355 a line, 14 lines fit. Tests can then ask for
    // any line's view without scrolling.
    list->scroller->viewportSize = 5000.0f;
    engine::GameObject* card = child(holder, "Card");
    card->AddComponent<engine::RectTransform>();
    card->AddComponent<PuxGameCharacterCard>();
    card->SetActive(false);
    engine::GameObject* lineObj = child(holder, "Line");
    auto* line = lineObj->AddComponent<CharacterListSlotView>();
    engine::GameObject* title = child(*lineObj, "Title");
    line->separate = child(*title, "Rule");
    line->separateText = child(*title, "Text")->AddComponent<engine::Text>();
    // Placed on the text's own object, so each copied line has a look that colours its own title.
    auto* titleLook = line->separateText->gameObject().AddComponent<GameModeText>();
    titleLook->colorData = kTitleColors;
    line->gameModeUIBases.push_back(titleLook);
    for (int i = 0; i < kCharCellsPerRow; ++i) {
        engine::GameObject* placeObj = child(*lineObj, "Place");
        placeObj->AddComponent<engine::RectTransform>();
        auto* place = placeObj->AddComponent<CharacterListSlot>();
        // All places share one card template, and a place makes its card only when it first needs
        // it.
        place->cardTemplate = card;
        place->selectBtn = placeObj->AddComponent<engine::Button>();
        line->slots.push_back(place);
    }
    lineObj->SetActive(false);
    list->lineTemplate = line;
    return list;
}

}  // namespace tavor::test
