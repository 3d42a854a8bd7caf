/*
 * Loads the clear result's pictures, fills in its texts and plays the stars and badges. OnInit
 * takes the arguments and waits for three loads to report; OnShow then poses the figure, calls the
 * virtual ShowFullResult and connects the buttons. ShowFullResult sets the resting layout through
 * ShowBaseResult before it starts the animation task, which reveals what the layout hid. Button
 * presses only pass on to the result panel, and do nothing when that panel is gone.
 */
#include "popups/stage/results/PopupGameResultClear.h"

#include <memory>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "assets/text/TextService.h"
#include "foundation/values/TextFormat.h"
#include "popups/stage/ready/StageReadyViews.h"
#include "stage/result/PuxsPanelResult.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {

namespace {

using namespace result_popups;

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}

void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void PlaceButton(const engine::Ref<engine::Button>& button, engine::Vector3 position) {
    if (engine::Button* b = button.Get()) b->gameObject().transform().localPosition = position;
}

void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    // Walks a copy of the list, so that destroying a child cannot disturb the iteration.
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) engine::Destroy(&child->gameObject());
}

constexpr engine::Vector3 kNextButtonAside{169.6f, 39.49f, 0.0f};
constexpr engine::Vector3 kNextButtonCentre{0.0f, 39.49f, 0.0f};
constexpr std::int32_t kBadgeBlockBegin = 300000;
constexpr std::int32_t kBadgeBlockEnd = 300003;

}  // namespace

void PopupGameResultClear::DeclareRequired(RequiredHooks& hooks) const {
    if (const ResultPopupServices* s = Services()) {
        s->DeclareRequired(hooks);
    } else {
        // With no services there is no object to list its own needs, so the set as a whole is
        // declared as the unmet one.
        hooks.NeedIf("services", false);
    }
}

GlobalPlayInfo* PopupGameResultClear::PlayInfo() const {
    const ResultPopupServices* s = Services();
    return s ? s->playInfo : nullptr;
}

SingleGameInfo* PopupGameResultClear::Progress() const {
    const ResultPopupServices* s = Services();
    return s && s->myInfo ? &s->myInfo->singleGameInfo : nullptr;
}

bool PopupGameResultClear::IsPaidPlay() const {
    const ResultPopupServices* s = Services();
    return s && s->bonusStage && s->bonusStage->StageInfo().IsPaidPlay;
}

// ---- Loading ----

engine::Task PopupGameResultClear::OnInit(const PopupParam& param) {
    if (const Args* args = ParamAs<Args>(param)) {
        _panelResult = args->PanelResult;
        _mapInfo = args->MapInfo;
        _characterCode = args->CharacterCode;
    }
    // Clears old content before the loads start; the overlay is loaded under the background's
    // transform, so clearing later would delete it as well.
    DestroyChildren(background ? &background->transform() : nullptr);
    DestroyChildren(characterHolder.Get());
    const ResultPopupServices* s = Services();
    if (!s || !_mapInfo) co_return;
    // Each load reports once; a failed one reports none and still counts.
    auto reported = std::make_shared<int>(0);
    // Expires with the popup, whose member is the only owner. A load may report after the popup is
    // gone, so each callback checks this before touching the popup or the loaded object. The
    // counter is shared separately and can still be raised then.
    std::weak_ptr<bool> alive = _alive;
    const bool paid = IsPaidPlay();
    if (s->loadBackground) {
        s->loadBackground(*_mapInfo, [this, alive, reported](std::optional<engine::Sprite> sprite) {
            ++*reported;
            if (alive.expired() || !sprite) return;
            if (engine::Image* image = background.Get()) image->sprite = *sprite;
        });
    } else {
        // A load that cannot start counts as reported at once, or the wait for three would never
        // end.
        ++*reported;
    }
    if (s->loadBackgroundOverlay && background) {
        s->loadBackgroundOverlay(*_mapInfo, &background->transform(), [alive, reported](engine::GameObject* overlay) {
            ++*reported;
            if (alive.expired() || !overlay) return;
            if (auto* look = overlay->GetComponent<PopupStageReady_Bg_Overlay_Base>()) look->Init(true);
        });
    } else {
        ++*reported;
    }
    if (s->loadCharacterFigure && characterHolder) {
        s->loadCharacterFigure(*_mapInfo, characterHolder.Get(),
                               [this, alive, reported, paid](CharacterFigure* figure) {
                                   ++*reported;
                                   if (alive.expired() || !figure) return;
                                   figure->gameObject().SetName("CharacterFigure");
                                   _figure = figure;
                                   figure->Init(true);
                                   // A bonus-stage figure also gets its free or paid look, as read
                                   // before the loads began.
                                   if (auto* bonus = dynamic_cast<CharacterFigure_BonusStage*>(figure)) {
                                       bonus->SetUI(paid ? BonusStageSatus::Paid : BonusStageSatus::Free);
                                   }
                               });
    } else {
        ++*reported;
    }
    // Example: with no background hook and no character holder the count is already 2, so only the
    // overlay is waited for.
    auto loaded = engine::WaitUntil([reported] { return *reported >= 3; });
    co_await loaded;
}

// ---- Showing ----

void PopupGameResultClear::OnShow(const PopupParam& param) {
    if (const Args* args = ParamAs<Args>(param)) _characterCode = args->CharacterCode;
    // The figure is null when its load failed or never started, and the popup then shows without
    // one.
    if (CharacterFigure* figure = _figure.Get()) {
        figure->SetCharacter(_characterCode, CharacterFigure::Location::PuxsFullResult,
                             CharacterFigure::CharacterState::JUMP);
    }
    ShowFullResult();
    BindButton(retryButton, &PopupGameResultClear::OnRetryButtonClicked);
    BindButton(nextButton, &PopupGameResultClear::OnNextButtonClicked);
}

void PopupGameResultClear::BindButton(const engine::Ref<engine::Button>& button,
                                      void (PopupGameResultClear::*handler)()) {
    if (engine::Button* b = button.Get())
        _buttons.push_back(b->onClick.Subscribe([this, handler] { (this->*handler)(); }));
}

void PopupGameResultClear::ShowBaseResult() {
    SetActive(starParticle, false);
    // Everything the animation reveals starts hidden, with the animators off until their star is
    // earned.
    for (const Star& star : stars) {
        if (engine::Image* image = star.image.Get()) image->gameObject().SetActive(false);
        SetActive(star.animationObject, false);
        if (engine::Animator* a = star.animator.Get()) a->SetEnabled(false);
    }
    const GlobalPlayInfo* play = PlayInfo();
    SingleGameInfo* progress = Progress();
    if (engine::Text* text = stageText.Get()) {
        auto texts = TextService();
        // Without the text service the key itself serves as the format, so the label shows the
        // key.
        const std::string format = texts
                                       ? texts->GetRichText("Scene_Game_Single", "Single_Stage_Result", text->fontSize)
                                       : std::string("Single_Stage_Result");
        text->text = FormatText(format, _mapInfo ? SingleGameInfo::GetStageName(*_mapInfo) : std::string());
    }
    if (engine::Text* text = coinText.Get()) {
        text->text = FormatText("{0:#,##0}", play ? play->gameClearGainTotalMoney : 0);
    }
    if (play && play->UserSkillRewardCoin > 0) PlaySound(KeyText(SOUND_GAME_PUX::Skill_Supporter_Active));
    bool heart = false;
    if (progress) {
        // An event stage skips the unlimited-heart test, so there the heart depends on
        // clearedNewStage alone. Elsewhere a new clear shows it only if the highest stage is not a
        // heart-unlimited one.
        const bool eventStage = _mapInfo && _mapInfo->IsEventStage();
        const bool unlimited = !eventStage && progress->IsHeartUnlimitedStage(progress->highestStage.get());
        heart = !unlimited && progress->clearedNewStage;
    }
    SetActive(heartGroup, heart);
    if (heart) {
        if (engine::Text* text = heartText.Get()) text->text.assign(1, '1');
    }
    if (engine::Text* text = scoreText.Get()) {
        text->text = NumberExtensions::ToLocalizedString(play ? static_cast<int>(play->User[0].totalScore.Value()) : 0);
    }
    // Restores the two-button layout, so centring the next button must come after this method.
    SetButtonShown(retryButton, true);
    PlaceButton(nextButton, kNextButtonAside);
}

void PopupGameResultClear::ShowFullResult() {
    ShowBaseResult();
    SetActive(defaultStageHud, true);
    SetActive(eventStage1RoundHud, false);
    const bool eventStage = _mapInfo && _mapInfo->IsEventStage();
    const ResultPopupServices* s = Services();
    SingleGameInfo* progress = Progress();
    // Round one swaps the HUD, which also keeps stars from lighting, since the animation tests
    // whether an existing default HUD is active. Either this case or a non-empty reward list
    // removes the retry button.
    if (eventStage && s && s->isEventRoundOne && s->isEventRoundOne()) {
        SetActive(defaultStageHud, false);
        SetActive(eventStage1RoundHud, true);
        SetNextButtonOnCenter();
    } else if (progress && !progress->rewardsList.empty()) {
        SetNextButtonOnCenter();
    }
    for (const Star& star : stars) {
        // The images are still hidden here, so the right sprite is in place before the animation
        // shows them.
        if (engine::Image* image = star.image.Get()) image->sprite = eventStage ? eventStageStar : defaultStar;
    }
    StartResultAnimation();
}

void PopupGameResultClear::SetNextButtonOnCenter() {
    SetButtonShown(retryButton, false);
    PlaceButton(nextButton, kNextButtonCentre);
}

void PopupGameResultClear::StartResultAnimation() {
    // An inactive popup starts no animation and so does not take the blocker.
    if (!gameObject().activeInHierarchy()) return;
    StartTask(CoStartResultAnimation());
}

// ---- The result animation ----

engine::Task PopupGameResultClear::CoStartResultAnimation() {
    // The flag and the blocker cover the badge step too and are released only after it.
    _animating = true;
    ShowBlocker();
    const GlobalPlayInfo* play = PlayInfo();
    // Any other end type, or a missing map, goes straight to the badges.
    if (play && play->gameEndType.Value() == proto::GAME_END_TYPE_CLEAR && _mapInfo) {
        const std::vector<std::int32_t>& goals = _mapInfo->rule.goalScore;
        const std::int32_t total = play->User[0].totalScore.Value();
        for (std::size_t i = 0; i < goals.size(); ++i) {
            const Star* star = i < stars.size() ? &stars[i] : nullptr;
            if (star) {
                if (engine::Image* image = star->image.Get()) image->gameObject().SetActive(false);
            }
            // An absent default HUD permits stars; one that is present must be active itself.
            const bool hudAllows = !defaultStageHud || IsShown(defaultStageHud);
            // With goals 1000, 2000 and 3000 and a total of 2500, two stars light 0.2 s apart and
            // the third is passed without a pause, so 0.9 s go by before the badges.
            if (!hudAllows || total < goals[i]) continue;
            if (star) {
                if (engine::Image* image = star->image.Get()) image->gameObject().SetActive(true);
                SetActive(star->animationObject, true);
                if (engine::Animator* a = star->animator.Get()) {
                    a->SetEnabled(true);
                    a->SetTrigger("GetStar");
                }
            }
            // Sound and pause also run for a reached goal that has no star entry.
            PlaySound(KeyText(SOUND_GAME_PUXS::Result_Star));
            co_await engine::WaitForSeconds(kStarStep);
        }
        co_await engine::WaitForSeconds(kAfterStars);
        SetActive(starParticle, true);
        co_await engine::WaitForSeconds(kAfterParticle);
    }
    engine::Task badges = CoBadges();
    co_await badges;
    HideBlocker();
    _animating = false;
}

engine::Task PopupGameResultClear::CoBadges() {
    const ResultPopupServices* s = Services();
    // Leaves before the delay, so a result without badges ends at once.
    if (!s || !s->myInfo || s->myInfo->gainBadgeList.empty()) co_return;
    co_await engine::WaitForSeconds(kBadgeDelay);
    const auto filter = BadgeGainHelper::BadgeFilter::Create(static_cast<proto::BadgeType>(kBadgeBlockBegin),
                                                             static_cast<proto::BadgeType>(kBadgeBlockEnd));
    engine::Task gain = BadgeGainHelper::ProcessBadgeGain(BadgeGainHelper::EGainRoot::ETC,
                                                          BadgeGainHelper::BadgeReason::G_GAME_PLAY, {}, {filter});
    co_await gain;
}

// ---- Buttons ----

void PopupGameResultClear::OnExitButtonClicked() {
    if (PuxsPanelResult* panel = Panel()) panel->OnClick_Lobby();
}

void PopupGameResultClear::OnRetryButtonClicked() {
    if (PuxsPanelResult* panel = Panel()) panel->OnClick_Retry();
}

void PopupGameResultClear::OnNextButtonClicked() {
    if (PuxsPanelResult* panel = Panel()) panel->OnClick_Next();
}

// ---- The event world's clear ----

void PopupGameResultClear_AstrineEventWorld::ShowFullResult() {
    // Star sprites and HUD objects are left as the template sets them, so a default HUD that is
    // inactive there lights no stars.
    ShowBaseResult();
    SingleGameInfo* progress = Progress();
    if (progress && !progress->rewardsList.empty()) SetNextButtonOnCenter();
    StartResultAnimation();
}

}  // namespace tavor
