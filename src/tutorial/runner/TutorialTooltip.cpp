/*
 * Shows a timed tooltip and prepares the text for it. RefreshText builds the text in the trigger's
 * Awake and on each language change, and a tap only passes the stored result to Show. The
 * trigger's type, event key and tooltip must therefore be set before its Awake, or RefreshText
 * called again.
 */
#include "tutorial/runner/TutorialTooltip.h"

#include <string_view>

#include "app/master/TutorialTable.h"
#include "assets/text/TextService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

void TutorialTooltip::Awake() {
    button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (engine::Button* b = button.Get()) b->onClick.Subscribe([this] { Hide(); }).AddTo(lifetime());
    Hide();
}

void TutorialTooltip::Show(double time, const std::string& desc) {
    // Ends the earlier countdown first. With 1.5 s each, a second Show one second after the first
    // hides at 2.5 s, not at 1.5 s.
    _timer.Dispose();
    _timer = engine::Timer(engine::Engine::Instance().tasks(), time, [this] { Hide(); });
    // An empty description keeps the text already there.
    if (engine::Text* text = descText.Get(); text && !desc.empty()) text->text = desc;
    gameObject().SetActive(true);
}

void TutorialTooltip::Hide() {
    _timer.Dispose();
    gameObject().SetActive(false);
}

void TutorialTooltipTrigger::Awake() {
    if (const auto texts = TextService()) {
        lifetime().Add(texts->AddLanguageChangeListener([this] { RefreshText(); }));
    }
    RefreshText();
    button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (engine::Button* b = button.Get()) {
        b->onClick
            .Subscribe([this] {
                if (TutorialTooltip* t = tooltip.Get()) t->Show(kShowSeconds, desc);
            })
            .AddTo(lifetime());
    }
}

void TutorialTooltipTrigger::RefreshText() {
    std::string_view key;
    switch (tooltipType) {
        case TooltipTypes::ContentsOpen: key = "Tooltip_Msg_Stage"; break;
        case TooltipTypes::UnholdSubCharacter: key = "Tooltip_Msg_SubCharacter"; break;
        // An unknown type leaves desc unchanged, as does a missing entry or tooltip below.
        default: return;
    }
    const auto eventId = static_cast<std::int32_t>(tutorialEventKey);
    const TutorialInfo* entry = nullptr;
    if (_services.getTutorialInfo) {
        entry = _services.getTutorialInfo(eventId);
    } else if (const TutorialManager* manager = TutorialManager::GetInstance()) {
        entry = manager->GetTutorialInfo(eventId);
    }
    TutorialTooltip* shown = tooltip.Get();
    if (!entry || !shown) return;
    // A missing begin condition counts as main index 0, which sends the walk below to the previous
    // entry. Indexes 0, 0 and 3 along the chain give 3; if no entry has one, the text shows 0.
    auto mainIndex = [](const TutorialInfo& e) { return e.beginStageCondition ? e.beginStageCondition->mainIndex : 0; };
    // A predecessor chain cannot loop back (each entry names an earlier
    // one), but a bound keeps a damaged table from hanging the screen.
    for (int steps = 0; mainIndex(*entry) == 0 && entry->prevTutorialInfo && steps < 1000; ++steps) {
        entry = entry->prevTutorialInfo;
    }
    const auto texts = TextService();
    const int fontSize = shown->descText ? shown->descText->fontSize : 14;
    std::string text =
        texts ? texts->GetRichText("Tutorial_Explain", key, fontSize) : std::string(key);
    const std::string number = std::to_string(mainIndex(*entry));
    // Replaces every placeholder and resumes behind the inserted number. With "12" put in at
    // position 6, the search goes on from position 8.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
        text.replace(at, 3, number);
    }
    desc = std::move(text);
}

}  // namespace tavor
