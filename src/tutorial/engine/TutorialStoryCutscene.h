#pragma once
// A story cut-scene: full-screen pictures (the cuts) shown one after the
// other, with a speech balloon whose texts come from the entry's lines. The
// first cut comes 1 s after `Init`; each cut but the last moves on by itself
// after 5 s; the balloon text of a cut shows 250 ms into it; the last cut
// waits for a tap. The skip button, shown on later viewings, ends it; the end
// fades out over 1 s and unloads the cut-scene scene 1 s later.
//
// The component sits on the root of a cut-scene asset of the bundle
// "tutorial"; `PlaceStoryCutscene` puts a copy under the cut-scene canvas
// (the object tagged "Cutscene_Canvas") when the cut-scene scene has loaded.
//
// Threading: main thread only. The timers are tasks of this component.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/screen/FadeCamera.h"

namespace tavor {

class TutorialManager;

class TutorialStoryCutscene final : public engine::Component {
public:
    static constexpr double kFirstCutSeconds = 1.0;
    static constexpr double kAutoTapSeconds = 5.0;
    static constexpr double kBalloonSeconds = 0.25;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr double kUnloadSeconds = 1.0;
    static constexpr const char* kBundle = "tutorial";
    static constexpr const char* kCanvasTag = "Cutscene_Canvas";

    TutorialStoryCutscene() = default;
    // A copy takes the layout, not the run.
    TutorialStoryCutscene(const TutorialStoryCutscene& other);

    engine::Ref<engine::Button> tapButton;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Animator> scriptAnim;
    engine::Ref<engine::Text> scriptText;
    std::vector<engine::Ref<engine::GameObject>> cutScenes;
    engine::Ref<FadeCamera> fadeCamera;
    std::string _anim_balloon_show = "StoryCut_Animation_Balloon_start";
    std::string _anim_balloon_hide = "StoryCut_Animation_Balloon_hide";

    engine::Button* GetTapButton() const { return tapButton.Get(); }
    std::int32_t CutIdx() const { return cutIdx; }
    const std::string& MsgKey() const { return msgKey; }
    bool OnEnd() const { return onEnd; }

    void Init(const TutorialInfo& tutorialInfo, bool onSkip);
    bool NextCut();
    void End();
    engine::TaskHandle WaitFor(double time, std::function<void()> action);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowFirstCut();
    void ShowBalloon();
    void CancelTimers();
    std::string Label() const;

    std::int32_t cutIdx = 0;
    std::string msgKey;
    // The key of the entry's first line, when it has lines.
    std::optional<std::string> _entryKey;
    engine::TaskHandle autoTapTimerDisposer;
    engine::TaskHandle scriptTimerDisposer;
    bool onEnd = false;
};

// The placement when the cut-scene scene has loaded: a copy of `asset` under
// the canvas, made the manager's current cut-scene and started (skip shown
// unless the entry's `clearCount` is 1). Without an asset nothing is shown,
// so the scene is unloaded at once. The manager's blocker hides in every
// case. The copy, or null.
TutorialStoryCutscene* PlaceStoryCutscene(TutorialManager& manager, const engine::GameObject* asset,
                                          const TutorialInfo& entry);

// The object tagged "Cutscene_Canvas" in the loaded scenes, or null.
engine::GameObject* FindCutsceneCanvas();

// The builder of "TutorialStoryCutscene" template components: {"tapButton",
// "skipButton", "scriptAnim", "scriptText", "fadeCamera": node paths below
// the node; "cutScenes": a list of node paths}. Each member may be left out.
void RegisterStoryCutsceneBundleComponent();

}  // namespace tavor
