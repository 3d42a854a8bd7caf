#pragma once
// The clear results (argument: PopupGameResultClearArgs):
// - `PopupGameResultClear`: background, overlay and character figure loaded
//   for the map (a missing one leaves its part empty), the stage name,
//   score, coins and heart, then the result animation: on a `Clear` end one
//   star per goal score the total reaches, 0.2 s apart, then 0.3 s, the
//   star particle and 0.2 s more; then, when badges were gained, 1 s and
//   the badge-gain popup for types 300001 and 300002. The popup's share of
//   the stack's blocker is held while the animation runs. Its buttons hand
//   over to the result panel: exit (lobby), retry, next.
// - `PopupGameResultClear_AstrineEventWorld`: the same without the event
//   stage's head-up swap and star sprites.
// - `PopupGameResultClear_BonusStage` (its own header): the bonus stage's
//   counting result.
//
// Not copyable: its templates are factories.
//
// Threading: main thread only. The loads and the animation are tasks of
// this popup and end with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "stage/figures/CharacterFigure.h"
#include "stage/result/PuxsPanelResultDoors.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PuxsPanelResult;

class PopupGameResultClear : public PopupBase, public HookOwner {
public:
    using Args = PopupGameResultClearArgs;

    static constexpr double kStarStep = 0.2;
    static constexpr double kAfterStars = 0.3;
    static constexpr double kAfterParticle = 0.2;
    static constexpr double kBadgeDelay = 1.0;
    static constexpr const char* kMessageFile = "Scene_Game_Single";

    struct Star {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::GameObject> animationObject;
        engine::Ref<engine::Animator> animator;  // trigger "GetStar"
    };

    PopupGameResultClear() = default;
    PopupGameResultClear(const PopupGameResultClear&) = delete;
    PopupGameResultClear& operator=(const PopupGameResultClear&) = delete;

    std::string HookOwnerName() const override { return PopupName(); }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- View (any may be absent) ----
    engine::Ref<engine::Image> background;
    std::vector<Star> stars;
    engine::Ref<engine::GameObject> starParticle;
    engine::Sprite defaultStar;
    engine::Sprite eventStageStar;
    engine::Ref<engine::GameObject> defaultStageHud;
    engine::Ref<engine::GameObject> eventStage1RoundHud;
    engine::Ref<engine::Text> stageText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> heartText;
    engine::Ref<engine::GameObject> heartGroup;
    engine::Ref<engine::Transform> characterHolder;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;

    // ---- Hooks ----
    engine::Task OnInit(const PopupParam& param) override;
    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    virtual void ShowFullResult();
    virtual engine::Task CoStartResultAnimation();
    virtual void RefreshUI() {}

    void OnRetryButtonClicked();
    void OnNextButtonClicked();
    void SetNextButtonOnCenter();

    CharacterFigure* Figure() const { return _figure.Get(); }
    bool IsAnimating() const { return _animating; }

protected:
    const ResultPopupServices* Services() const { return ResultPopupLinks::Get(); }
    GlobalPlayInfo* PlayInfo() const;
    SingleGameInfo* Progress() const;
    bool IsPaidPlay() const;
    // Steps 1 to 7 of the full result: stars hidden, texts, heart, buttons.
    void ShowBaseResult();
    void StartResultAnimation();
    PuxsPanelResult* Panel() const { return _panelResult.Get(); }

    engine::Ref<PuxsPanelResult> _panelResult;
    std::shared_ptr<const MapInfo> _mapInfo;
    proto::CharacterCode _characterCode = proto::CHARACTER_CODE_NONE;

private:
    engine::Task CoBadges();
    void BindButton(const engine::Ref<engine::Button>& button, void (PopupGameResultClear::*handler)());

    engine::Ref<CharacterFigure> _figure;
    std::vector<engine::Subscription> _buttons;
    bool _animating = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupGameResultClear_AstrineEventWorld : public PopupGameResultClear {
public:
    void ShowFullResult() override;
};

}  // namespace tavor
