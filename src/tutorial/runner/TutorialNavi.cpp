/*
 * Drives the page dots and the arrow buttons of a paged popup. OnAwake binds the popup and the
 * taps and should come before Init, because the next button is reached through the popup. Init
 * provides enough dots for the page count and ends in ActiveIndex, which lights one dot and sets
 * the buttons. The current page is not stored here: taps go to the popup, and a page change shows
 * up only through another ActiveIndex call.
 */
#include "tutorial/runner/TutorialNavi.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

namespace {

// Compares with the object's own flag, so a hidden parent does not matter; null is ignored.
void ShowIfDifferent(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void ShowIfDifferent(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) ShowIfDifferent(&b->gameObject(), shown);
}

}  // namespace

bool TutorialNaviCircle::On() const { return on && on->activeSelf(); }

void TutorialNaviCircle::SetOn(bool lit) { ShowIfDifferent(on.Get(), lit); }

void TutorialNaviCircle::Init() {
    gameObject().SetActive(true);
    // Every dot starts unlit; ActiveIndex lights the current one afterwards.
    SetOn(false);
}

void TutorialNaviCircle::Hide() { gameObject().SetActive(false); }

// `circleTemplate` is not remapped: it lies outside the scenes, so the copy shares it.
void TutorialNavi::OnCopied(const engine::CopyMap& map) {
    left = Remap(map, left);
    right = Remap(map, right);
    circleTr = Remap(map, circleTr);
    RemapAll(map, gameModeUI);
    RemapAll(map, listCircle);
}

void TutorialNavi::OnAwake(TutorialNaviPopup* popup) {
    _popup = popup;
    // Dropping the old subscriptions first keeps a second call from handling each tap twice.
    _buttons.clear();
    if (engine::Button* b = left.Get()) {
        _buttons.push_back(b->onClick.Subscribe([this] {
            if (_popup) _popup->OnClickLeft();
        }));
    }
    if (engine::Button* b = right.Get()) {
        _buttons.push_back(b->onClick.Subscribe([this] {
            if (_popup) _popup->OnClickRight();
        }));
    }
    const proto::GameMode mode = _services.currentGameMode ? _services.currentGameMode() : proto::GAME_MODE_NONE;
    for (const auto& element : gameModeUI) {
        if (element) element->SetGameMode(mode);
    }
}

void TutorialNavi::Init(int count, int startIndex) {
    pageCount = count;
    if (engine::GameObject* tmpl = circleTemplate.Get()) {
        engine::Engine& engine = engine::Engine::Instance();
        // Dots are added but never removed: with 3 present and a count of 5, two more are created.
        while (static_cast<int>(listCircle.size()) < count) {
            engine::GameObject* dot = engine.Instantiate(*tmpl, circleTr.Get());
            auto* circle = dot ? dot->GetComponent<TutorialNaviCircle>() : nullptr;
            // Without this exit a template lacking the component would loop forever, since the
            // list would not grow.
            if (!circle) break;
            listCircle.emplace_back(circle);
        }
    }
    // A single page shows no dots. With 5 dots and a count of 3, dots 0 to 2 are reset and 3 and 4
    // are hidden for later reuse.
    const int shown = count < 2 ? 0 : count;
    for (int i = 0; i < static_cast<int>(listCircle.size()); ++i) {
        TutorialNaviCircle* dot = listCircle[static_cast<std::size_t>(i)].Get();
        if (!dot) continue;
        if (i < shown) {
            dot->Init();
        } else {
            dot->Hide();
        }
    }
    ActiveIndex(startIndex);
}

// With 3 pages, index 0 shows right and next, index 1 shows left, right and next, and index 2
// shows left alone. An index outside the pages lights no dot.
void TutorialNavi::ActiveIndex(int index) {
    for (int i = 0; i < pageCount && i < static_cast<int>(listCircle.size()); ++i) {
        if (TutorialNaviCircle* dot = listCircle[static_cast<std::size_t>(i)].Get()) dot->SetOn(i == index);
    }
    if (pageCount == 1) {
        ShowIfDifferent(left, false);
        ShowIfDifferent(right, false);
        ShowNextButton(false);
        return;
    }
    if (index == 0) {
        ShowIfDifferent(left, false);
    } else {
        ShowIfDifferent(left, true);
        if (index + 1 == pageCount) {
            ShowIfDifferent(right, false);
            ShowNextButton(false);
            return;
        }
    }
    ShowIfDifferent(right, true);
    ShowNextButton(true);
}

void TutorialNavi::ShowNextButton(bool next) {
    if (_popup) ShowIfDifferent(_popup->NextButton(), next);
}

}  // namespace tavor
