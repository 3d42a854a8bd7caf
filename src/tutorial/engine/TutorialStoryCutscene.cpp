/*
 * Takes a story from its bundle settings to the unloading of its scene. BuildCutscene turns the
 * JSON into a component on a template node, PlaceStoryCutscene copies that template under the
 * canvas, and Init resets the run and sets the timer for the first cut. From there taps and timers
 * both go through NextCut, which returns false when no cut is left, and End closes the run once.
 * The counter cutIdx links these steps: it is the index of the next cut to show and, once a cut is
 * up, the number of its text.
 */
#include "tutorial/engine/TutorialStoryCutscene.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/BundleComponents.h"
#include "assets/sound/SoundKeys.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

namespace {

// A reference that gives no object is passed over, so callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

void ClickSound() { SoundManager::PlayEffect(SOUND_COMMON::Click_1); }

// Depth-first search that tests the node itself before its children; with several tagged objects
// the first in that order wins.
engine::GameObject* FindTagged(engine::Transform& node, std::string_view tag) {
    if (node.gameObject().CompareTag(tag)) return &node.gameObject();
    for (engine::Transform* child : node.children()) {
        if (engine::GameObject* found = FindTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

// The references taken here still point into the source's objects until OnCopied remaps them. The
// counter, keys, timers and end flag are left to their initialisers.
TutorialStoryCutscene::TutorialStoryCutscene(const TutorialStoryCutscene& other)
    : Component(other),
      tapButton(other.tapButton),
      skipButton(other.skipButton),
      scriptAnim(other.scriptAnim),
      scriptText(other.scriptText),
      cutScenes(other.cutScenes),
      fadeCamera(other.fadeCamera),
      _anim_balloon_show(other._anim_balloon_show),
      _anim_balloon_hide(other._anim_balloon_hide) {}

// Each reference copied by the constructor has its line here; one left out would keep pointing at
// the source's object instead of the copy's.
void TutorialStoryCutscene::OnCopied(const engine::CopyMap& map) {
    tapButton = Remap(map, tapButton);
    skipButton = Remap(map, skipButton);
    scriptAnim = Remap(map, scriptAnim);
    scriptText = Remap(map, scriptText);
    RemapAll(map, cutScenes);
    fadeCamera = Remap(map, fadeCamera);
}

void TutorialStoryCutscene::Awake() {
    if (engine::Button* skip = skipButton.Get()) {
        skip->onClick
            .Subscribe([this] {
                End();
                ClickSound();
            })
            .AddTo(lifetime());
    }
    if (engine::Button* tap = tapButton.Get()) {
        tap->onClick
            .Subscribe([this] {
                // A tap after the last cut finds NextCut false and ends the story. Further taps
                // land in End again, where onEnd stops them.
                if (!NextCut()) End();
                ClickSound();
            })
            .AddTo(lifetime());
    }
    // The object stays hidden until Init switches it on, so Awake has to have run before Init
    // does.
    gameObject().SetActive(false);
}

void TutorialStoryCutscene::Init(const TutorialInfo& tutorialInfo, bool onSkip) {
    gameObject().SetActive(true);
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->Mute(false);
        sound->PlaySound(SOUND_CUTSCENE::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    }
    // A story can be started again on the same object: counter, keys, text, balloon and cuts all
    // go back to the state before the first cut.
    cutIdx = 0;
    msgKey.clear();
    _entryKey.reset();
    // Kept aside rather than put in msgKey at once: ShowFirstCut hands it over, and until then
    // Label gives an empty string.
    if (!tutorialInfo.detailList.empty()) _entryKey = tutorialInfo.detailList.front().tutorialmsgkey();
    Show(engine::Ref<engine::GameObject>(skipButton ? &skipButton->gameObject() : nullptr), onSkip);
    if (engine::Text* text = scriptText.Get()) text->text.clear();
    if (engine::Animator* anim = scriptAnim.Get()) anim->gameObject().SetActive(false);
    for (const auto& cut : cutScenes) Show(cut, false);
    // Without cuts no timer is set; a tap then makes NextCut return false and ends the story.
    if (!cutScenes.empty()) WaitFor(kFirstCutSeconds, [this] { ShowFirstCut(); });
    onEnd = false;
    // A fade camera named in the settings takes precedence. Otherwise the canvas's children are
    // searched first, then its parents; with none found the story runs without fades.
    if (!fadeCamera) {
        if (engine::GameObject* canvas = FindCutsceneCanvas()) {
            FadeCamera* found = canvas->GetComponentInChildren<FadeCamera>(true);
            if (found == nullptr) found = canvas->GetComponentInParent<FadeCamera>();
            fadeCamera = engine::Ref<FadeCamera>(found);
        }
    }
    if (FadeCamera* fade = fadeCamera.Get()) fade->FadeIn(kFadeSeconds);
}

std::string TutorialStoryCutscene::Label() const {
    // The cut's counter has been raised by the time its text is looked up, so numbers start at 1:
    // the key "story" gives "story_1" for cutScenes[0] and "story_2" for cutScenes[1].
    return msgKey.empty() ? std::string() : msgKey + "_" + std::to_string(cutIdx);
}

void TutorialStoryCutscene::ShowBalloon() {
    if (engine::Animator* anim = scriptAnim.Get()) {
        anim->Play(_anim_balloon_show);
        anim->gameObject().SetActive(true);
    }
    if (engine::Text* text = scriptText.Get()) {
        const std::string label = Label();
        // With no label the lookup is skipped and the balloon text becomes empty, so no earlier
        // text stays on.
        const std::string message =
            label.empty() ? std::string() : Localization::Inst().GetText(MS_FILE_TYPE::Tutorial_Explain, label).Text();
        text->text = Localization::ConvertToRichText(message, text->fontSize);
    }
}

void TutorialStoryCutscene::ShowFirstCut() {
    if (cutScenes.empty() || cutIdx >= static_cast<std::int32_t>(cutScenes.size())) return;
    Show(cutScenes[static_cast<std::size_t>(cutIdx)], true);
    ++cutIdx;
    if (autoTapTimerDisposer.valid()) StopTask(autoTapTimerDisposer);
    // The result is dropped on purpose: with a single cut NextCut returns false here and the
    // picture stays until a tap, while with more cuts it shows the second one.
    if (cutIdx == 1) autoTapTimerDisposer = WaitFor(kAutoTapSeconds, [this] { (void)NextCut(); });
    if (scriptText && _entryKey) msgKey = *_entryKey;
    ShowBalloon();
}

void TutorialStoryCutscene::CancelTimers() {
    // Both handles are emptied after the stop, so a later call does not stop the same task twice.
    if (autoTapTimerDisposer.valid()) StopTask(autoTapTimerDisposer);
    if (scriptTimerDisposer.valid()) StopTask(scriptTimerDisposer);
    autoTapTimerDisposer = {};
    scriptTimerDisposer = {};
}

bool TutorialStoryCutscene::NextCut() {
    // Runs before anything else so that a tap cannot leave the previous cut's timers pending; they
    // would skip a cut early or open the balloon too soon.
    CancelTimers();
    const auto count = static_cast<std::int32_t>(cutScenes.size());
    if (count == 0 || cutIdx >= count) return false;
    // Earlier cuts are not switched off, so the pictures pile up and each new one joins those
    // already active.
    Show(cutScenes[static_cast<std::size_t>(cutIdx)], true);
    ++cutIdx;
    // With three cuts, showing index 1 raises cutIdx to 2 and sets the timer; showing index 2
    // raises it to 3, no timer is set, and the last picture waits for a tap.
    if (cutIdx < count) {
        autoTapTimerDisposer = WaitFor(kAutoTapSeconds, [this] {
            if (!NextCut()) End();
        });
    }
    // The old balloon plays its hide animation during this wait; ShowBalloon then brings in the
    // text for the new cutIdx.
    scriptTimerDisposer = WaitFor(kBalloonSeconds, [this] { ShowBalloon(); });
    if (engine::Animator* anim = scriptAnim.Get()) anim->Play(_anim_balloon_hide);
    return true;
}

void TutorialStoryCutscene::End() {
    ClickSound();
    if (onEnd) return;
    // Set before the closing work, so that skip and tap together cannot start two fades or two
    // unloads.
    onEnd = true;
    CancelTimers();
    if (FadeCamera* fade = fadeCamera.Get()) fade->FadeOut(kFadeSeconds);
    WaitFor(kUnloadSeconds, [] {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(SOUND_DATA_TYPE::BGM);
        TutorialManager* manager = TutorialManager::GetInstance();
        // The blocker covers the time of the unload and is lowered in the callback of UnloadScene.
        if (manager != nullptr) manager->SetBlock(true);
        Global* root = Global::GetInstance();
        if (root == nullptr) {
            // Without the root no unload starts and no callback will come, so the blocker has to
            // be lowered here.
            if (manager != nullptr) manager->SetBlock(false);
            return;
        }
        root->Scene().UnloadScene(SCENE_TYPE::Cutscene, [] {
            // The manager is looked up again because it can be gone by the time the scene has
            // unloaded.
            if (TutorialManager* live = TutorialManager::GetInstance()) live->SetBlock(false);
        });
    });
}

engine::TaskHandle TutorialStoryCutscene::WaitFor(double time, std::function<void()> action) {
    // Time and action are parameters, not captures: parameters are kept in the coroutine's frame,
    // while captures would live in this local lambda, which is destroyed when WaitFor returns.
    auto run = [](double seconds, std::function<void()> then) -> engine::Task {
        co_await engine::WaitForSeconds(seconds);
        if (then) then();
    };
    return StartTask(run(time, std::move(action)));
}

// ---- Placement ----

engine::GameObject* FindCutsceneCanvas() {
    for (engine::Scene* scene : engine::Engine::Instance().scenes().loadedScenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (engine::GameObject* found = FindTagged(root->transform(), TutorialStoryCutscene::kCanvasTag)) {
                return found;
            }
        }
    }
    return nullptr;
}

TutorialStoryCutscene* PlaceStoryCutscene(TutorialManager& manager, const engine::GameObject* asset,
                                          const TutorialInfo& entry) {
    engine::GameObject* canvas = FindCutsceneCanvas();
    TutorialStoryCutscene* placed = nullptr;
    if (asset != nullptr && canvas != nullptr) {
        engine::GameObject* copy = engine::Engine::Instance().Instantiate(*asset, &canvas->transform());
        placed = copy != nullptr ? copy->GetComponent<TutorialStoryCutscene>() : nullptr;
        if (placed != nullptr) {
            // The manager knows the cut-scene before Init starts its sound and timers.
            manager.SetCurStoryCutscene(placed);
            placed->Init(entry, entry.clearCount != 1);
            engine::Transform& t = copy->transform();
            t.localPosition = {0, 0, 0};
            t.localScale = {1, 1, 1};
            t.localEulerAngles = {0, 0, 0};
            if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
                // Anchors at the parent's corners with a zero sizeDelta make the rectangle fill
                // the canvas, whatever its size.
                rect->anchorMin = {0, 0};
                rect->anchorMax = {1, 1};
                rect->anchoredPosition = {0, 0};
                rect->sizeDelta = {0, 0};
            }
        } else if (copy != nullptr) {
            // The asset has no cut-scene component on its root, so the copy is of no use; placed
            // stays null and the scene is unloaded below.
            engine::Destroy(copy);
        }
    }
    if (placed == nullptr) {
        // Nothing to show and nothing that would end the scene: it goes now.
        if (Global* root = Global::GetInstance()) root->Scene().UnloadScene(SCENE_TYPE::Cutscene, {});
    }
    manager.SetBlock(false);
    return placed;
}

// ---- The bundle's builder ----

namespace {

using nlohmann::json;

// Returns the text of a problem, or nullopt when all is well. A missing key counts as well and
// leaves the reference empty; a node without the wanted component gets one added.
template <class C>
std::optional<std::string> ReadPart(engine::GameObject& root, const json& doc, const char* key, engine::Ref<C>& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return std::nullopt;
    if (!it->is_string()) return std::string("\"") + key + "\" is not a node path";
    engine::Transform* node = root.transform().Find(it->get<std::string>());
    if (node == nullptr) return std::string("\"") + key + "\" names no node";
    C* part = node->gameObject().GetComponent<C>();
    if (part == nullptr) part = node->gameObject().AddComponent<C>();
    out = engine::Ref<C>(part);
    return std::nullopt;
}

std::optional<std::string> BuildCutscene(engine::GameObject& node, std::string_view settings, AssetBundle&) {
    // Exceptions are switched off for the parse, so malformed text comes back as a discarded value
    // and is reported like any other problem.
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    constexpr const char* kMembers[] = {"type", "tapButton", "skipButton", "scriptAnim", "scriptText", "fadeCamera",
                                        "cutScenes"};
    // A misspelt member is refused instead of being ignored; "type" is accepted but not read here.
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* m : kMembers) known = known || key == m;
        if (!known) return "unknown member \"" + key + "\"";
    }
    engine::Ref<engine::Button> tap;
    engine::Ref<engine::Button> skip;
    engine::Ref<engine::Text> text;
    engine::Ref<FadeCamera> fade;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::GameObject>> cuts;
    if (auto p = ReadPart(node, doc, "tapButton", tap)) return p;
    if (auto p = ReadPart(node, doc, "skipButton", skip)) return p;
    if (auto p = ReadPart(node, doc, "scriptText", text)) return p;
    if (auto p = ReadPart(node, doc, "fadeCamera", fade)) return p;
    if (const auto it = doc.find("scriptAnim"); it != doc.end()) {
        if (!it->is_string()) return "\"scriptAnim\" is not a node path";
        engine::Transform* at = node.transform().Find(it->get<std::string>());
        // Unlike the parts read by ReadPart, the animator must already be on the node; none is
        // added.
        engine::Animator* found = at != nullptr ? at->gameObject().GetComponent<engine::Animator>() : nullptr;
        if (found == nullptr) return "\"scriptAnim\" names no node with an animator";
        anim = engine::Ref<engine::Animator>(found);
    }
    if (const auto it = doc.find("cutScenes"); it != doc.end()) {
        if (!it->is_array()) return "\"cutScenes\" is not a list of node paths";
        // The order of the list is the order in which the cuts are shown. An entry that is not a
        // string is reported as a missing node too.
        for (const json& path : *it) {
            engine::Transform* cut = path.is_string() ? node.transform().Find(path.get<std::string>()) : nullptr;
            if (cut == nullptr) return "\"cutScenes\" names a missing node";
            cuts.emplace_back(&cut->gameObject());
        }
    }
    // Added only after every path has been resolved, so a refused description leaves no
    // half-filled cut-scene on the node.
    auto* cutscene = node.AddComponent<TutorialStoryCutscene>();
    cutscene->tapButton = tap;
    cutscene->skipButton = skip;
    cutscene->scriptAnim = anim;
    cutscene->scriptText = text;
    cutscene->fadeCamera = fade;
    cutscene->cutScenes = std::move(cuts);
    return std::nullopt;
}

}  // namespace

void RegisterStoryCutsceneBundleComponent() { RegisterBundleComponent("TutorialStoryCutscene", BuildCutscene); }

}  // namespace tavor
